/*
 * A tick-list dialog for choosing emitents. The caller fills it with setRows, the user ticks rows
 * in an in-memory list shown in a read-only grid, and checkedIds reads back the web ids of the
 * ticked rows. Ticks are kept as 1 or 0 in the choice column. A click on that column or Space
 * toggles the current row, and the three toolbar actions change every row through SetAll.
 * ActionsUpdate enables the three actions only while the list has rows.
 */
#include "TfrmEmitentSelection.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "EmitentRules.h"
#include "MemDataset.h"
#include "ui_TfrmEmitentSelection.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

// Turns the Latin-1 column-name constants into QString for the dataset and grid calls.
QString name(const char* field)
{
    return QString::fromLatin1(field);
}

// Passed to SetAll as a plain int; the action lambdas below are its only callers in this file.
enum Mode
{
    CheckAll,
    UncheckAll,
    Invert
};

} // namespace

const QList<framework::ActionRow<TfrmEmitentSelection>>& TfrmEmitentSelection::ActionRows()
{
    // Built once on first use and shared by create, applyTexts and ActionsUpdate, so the order and
    // names here decide both the toolbar and which actions get enabled.
    static const QList<framework::ActionRow<TfrmEmitentSelection>> rows = {
        {Cmd::acCheckAll,
         u"rstrCheckAll",
         {},
         "edit-select-all",
         {},
         [](TfrmEmitentSelection& w) { w.SetAll(CheckAll); }},
        {Cmd::acUnCheckAll,
         u"rstrUnCheckAll",
         {},
         "edit-select-none",
         {},
         [](TfrmEmitentSelection& w) { w.SetAll(UncheckAll); }},
        {Cmd::acInvertCheck,
         u"rstrInvertCheck",
         {},
         "edit-select-invert",
         {},
         [](TfrmEmitentSelection& w) { w.SetAll(Invert); }},
    };
    return rows;
}

TfrmEmitentSelection::TfrmEmitentSelection(QWidget* owner)
    : TTevBaseForm(owner), ui(std::make_unique<Ui::TfrmEmitentSelection>())
{
    ui->setupUi(this);
    mActions.create(this, ActionRows());
    mActions.addTo(ui->tbSelection, {Cmd::acCheckAll, Cmd::acUnCheckAll, Cmd::acInvertCheck});

    // The dataset is parented to the dialog and lives only as long as the dialog does.
    mList = new db::MemDataset(this);
    mList->setObjectName(QStringLiteral("mdEmitents"));
    mList->setColumns({{name(kChoice), db::DataType::Integer},
                       {name(kNumber), db::DataType::Integer},
                       {name(kFilial), db::DataType::Integer},
                       {name(kName), db::DataType::String, 255},
                       {name(kId), db::DataType::Integer}});
    mList->setTakesLocalEdits(true);
    DBGrid* grid = ui->grdEmitents;
    grid->setOptions(DBGrid::readOnlyOptions());
    grid->setDataset(mList);

    btnOk()->setObjectName(QStringLiteral("btnOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    ensureCreated();
    // Only a click in the column bound to the choice field toggles; the name comparison ignores
    // case, and a column with no field does nothing.
    grid->setCellClickHook([this](int, int column) {
        const db::Field* field = ui->grdEmitents->columnField(column);
        if (field && field->name().compare(name(kChoice), Qt::CaseInsensitive) == 0)
            ToggleCurrent();
    });
    // Returns true only for Space after toggling; every other key gets false and is left to the
    // grid.
    grid->setKeyDownHook([this](QKeyEvent* event) {
        if (event->key() != Qt::Key_Space)
            return false;
        ToggleCurrent();
        return true;
    });
}

TfrmEmitentSelection::~TfrmEmitentSelection() = default;

DBGrid* TfrmEmitentSelection::grid() const
{
    return ui->grdEmitents;
}

QPushButton* TfrmEmitentSelection::btnOk() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

void TfrmEmitentSelection::SetupCaptions()
{
    setWindowTitle(lang::tr(u"rstrEmitents"));
    mActions.applyTexts();
    ui->grdEmitents->setHint(lang::tr(u"rstrEmitents"));
    ui->grdEmitents->setColumns({{name(kChoice), lang::tr(u"vrstrSelect"), 70, true},
                                 {name(kNumber), lang::tr(u"rstrNum"), 70, true},
                                 {name(kFilial), lang::tr(u"rstrBranch"), 70, true},
                                 {name(kName), lang::tr(u"rstrEmitent"), 300, true}});
    btnOk()->setText(lang::tr(u"rstrOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCanceling"));
}

void TfrmEmitentSelection::ActionsUpdate()
{
    // One flag for all three actions: they have nothing to act on while the list is closed or
    // empty.
    const bool rows = mList->isOpen() && !mList->isEmpty();
    for (const auto& row : ActionRows())
        action(row.name)->setEnabled(rows);
}

// Rebuilds the list from scratch, so earlier ticks are lost and every row starts unticked with
// choice 0.
void TfrmEmitentSelection::setRows(const QList<Row>& rows)
{
    mList->close();
    mList->clearRows();
    for (const Row& r : rows)
        mList->appendRow({0, r.emitentNumber, r.filialNumber, r.name, r.emitentIdWeb});
    mList->open();
    // Re-runs ActionsUpdate so the select-all actions follow whether the new list has rows.
    requestActionsUpdate();
}

QList<int> TfrmEmitentSelection::checkedIds() const
{
    QList<int> ids;
    // A closed list gives an empty result, not an error.
    if (!mList->isOpen())
        return ids;
    const int choice = mList->fieldIndex(name(kChoice));
    const int id = mList->fieldIndex(name(kId));
    for (int row = 0; row < mList->recordCount(); ++row)
        if (mList->value(row, choice).toInt() == 1)
            ids.append(mList->value(row, id).toInt());
    return ids;
}

void TfrmEmitentSelection::ToggleCurrent()
{
    // Does nothing without a current row; otherwise 1 becomes 0 and any other value becomes 1.
    if (!mList->isOpen() || mList->isEmpty() || mList->currentRow() < 0)
        return;
    const int row = mList->currentRow();
    const int choice = mList->fieldIndex(name(kChoice));
    mList->setValueAt(row, choice, mList->value(row, choice).toInt() == 1 ? 0 : 1);
}

// For Invert, each row is flipped on its own: ticks 1,0,1 become 0,1,0. Any mode value other than
// CheckAll or UncheckAll acts as Invert.
void TfrmEmitentSelection::SetAll(int mode)
{
    if (!mList->isOpen() || mList->isEmpty())
        return;
    const int choice = mList->fieldIndex(name(kChoice));
    const int current = mList->currentRow();
    for (int row = 0; row < mList->recordCount(); ++row) {
        const int was = mList->value(row, choice).toInt();
        mList->setValueAt(row, choice, mode == CheckAll ? 1 : mode == UncheckAll ? 0 : (was == 1 ? 0 : 1));
    }
    // Puts the cursor back on the row it was on before the loop.
    mList->setCurrentRow(current);
}
