/*
 * An editor for the upload order of emitents, kept in an UnloadOrderModel read from the
 * oqOrderUnload query. A single in-memory list mirrors the model in order. Up and down move the
 * current row by its index in the model and rebuild the list on the row's new index. Apply writes
 * every value from the model in one transaction, and Cancel closes the window without asking.
 */
#include "TfrmOrderUnload.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "EmitentTexts.h"
#include "EmitentTransaction.h"
#include "ErrorText.h"
#include "MemDataset.h"
#include "MessageDialogs.h"
#include "Package.h"
#include "PortalCodec.h"
#include "Query.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "ui_TfrmOrderUnload.h"

#include <QPushButton>

namespace {

// Turns the Latin-1 column-name constants into QString for the dataset and query lookups.
QString name(const char* field)
{
    return QString::fromLatin1(field);
}

} // namespace

const QList<framework::ActionRow<TfrmOrderUnload>>& TfrmOrderUnload::ActionRows()
{
    // Built once on first use; only the two move actions exist, and ActionsUpdate enables them by
    // these names.
    static const QList<framework::ActionRow<TfrmOrderUnload>> rows = {
        {Cmd::actUp,
         u"rstrUpOrderUpdate",
         {},
         "go-up",
         QKeySequence(Qt::CTRL | Qt::Key_Up),
         &TfrmOrderUnload::actUpExecute},
        {Cmd::actDown,
         u"rstrDownOrderUpdate",
         {},
         "go-down",
         QKeySequence(Qt::CTRL | Qt::Key_Down),
         &TfrmOrderUnload::actDownExecute},
    };
    return rows;
}

TfrmOrderUnload::TfrmOrderUnload(TdmMain& dm, QWidget* owner)
    : TTevBaseForm(owner), ui(std::make_unique<Ui::TfrmOrderUnload>()), mDm(dm)
{
    ui->setupUi(this);
    mActions.create(this, ActionRows());
    mActions.addTo(ui->tbOrder, {Cmd::actUp, Cmd::actDown});

    mList = new db::MemDataset(this);
    mList->setObjectName(QStringLiteral("mdOrderUnload"));
    mList->setColumns({{name(kName), db::DataType::String, 255},
                       {name(kNumber), db::DataType::Integer},
                       {name(kFilial), db::DataType::Integer},
                       {name(kId), db::DataType::Integer}});
    DBGrid* grid = ui->grdOrderUnload;
    grid->setOptions(DBGrid::readOnlyOptions() | GridOption::RowSelect);
    grid->setDataset(mList);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The grid's context menu offers the same two move actions as the toolbar.
    mActions.addTo(grid, {Cmd::actUp, Cmd::actDown});

    btnApply()->setObjectName(QStringLiteral("btnApply"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    // The new order is written before the window closes.
    connect(btnApply(), &QPushButton::clicked, this, &TfrmOrderUnload::btnApplyClick);
    // Cancel goes straight to QDialog::reject, so unapplied moves are dropped without a prompt.
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    load();
    ensureCreated();
}

TfrmOrderUnload::~TfrmOrderUnload() = default;

DBGrid* TfrmOrderUnload::grid() const
{
    return ui->grdOrderUnload;
}

QPushButton* TfrmOrderUnload::btnApply() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

void TfrmOrderUnload::SetupCaptions()
{
    setWindowTitle(lang::tr(u"rstrOrderUpdate"));
    mActions.applyTexts();
    ui->grdOrderUnload->setHint(lang::tr(u"rstrOrderUpdate"));
    ui->grdOrderUnload->setColumns({{name(kName), lang::tr(u"rstrName"), 330, true},
                                    {name(kNumber), lang::tr(u"rstrEmitentNumber"), 100, true},
                                    {name(kFilial), lang::tr(u"rstrBranchNumber"), 100, true}});
    btnApply()->setText(lang::tr(u"rstrApply"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
}

void TfrmOrderUnload::load()
{
    db::Query* q = mDm.queries().oqOrderUnload;
    q->close();
    q->open();
    QList<UnloadOrderModel::Row> rows;
    // Apart from the ORDER_UNLOAD order field, query fields are looked up under the same names as
    // the local list columns. Names are decoded before they enter the model.
    const int order = q->fieldIndex(QStringLiteral("ORDER_UNLOAD"));
    const int number = q->fieldIndex(name(kNumber));
    const int filial = q->fieldIndex(name(kFilial));
    const int emitentName = q->fieldIndex(name(kName));
    const int id = q->fieldIndex(name(kId));
    for (int row = 0; row < q->recordCount(); ++row)
        rows.append({q->value(row, number), q->value(row, filial),
                     DecodeUnicodeEscapes(q->value(row, emitentName).toString()), q->value(row, id).toInt(),
                     q->value(row, order).toInt()});
    q->close();
    mModel.load(rows);
    // Starts with the cursor on the first row.
    showRows(0);
}

// Rebuilds the list in model order and puts the cursor on index. An index outside 0..count-1
// leaves the cursor wherever opening the list puts it.
void TfrmOrderUnload::showRows(int index)
{
    mList->close();
    mList->clearRows();
    for (int i = 0; i < mModel.count(); ++i) {
        const UnloadOrderModel::Row& r = mModel.at(i);
        mList->appendRow({r.name, r.emitentNumber, r.filialNumber, r.emitentIdWeb});
    }
    mList->open();
    if (index >= 0 && index < mModel.count())
        mList->setCurrentRow(index);
    requestActionsUpdate();
}

// Finds the row in the model by its web id rather than by grid position; -1 when the list is
// empty.
int TfrmOrderUnload::currentIndex() const
{
    if (!mList->isOpen() || mList->isEmpty())
        return -1;
    return mModel.indexOf(int(mList->asInteger(name(kId))));
}

void TfrmOrderUnload::ActionsUpdate()
{
    // -1 is passed to the model unchanged, so the model decides what happens when there is no
    // current row.
    const int index = currentIndex();
    action(Cmd::actUp)->setEnabled(mModel.canUp(index));
    action(Cmd::actDown)->setEnabled(mModel.canDown(index));
}

void TfrmOrderUnload::actUpExecute()
{
    const int index = currentIndex();
    // The index the model returns becomes the cursor row, so the moved emitent stays selected.
    if (mModel.canUp(index))
        showRows(mModel.up(index));
}

void TfrmOrderUnload::actDownExecute()
{
    const int index = currentIndex();
    if (mModel.canDown(index))
        showRows(mModel.down(index));
}

void TfrmOrderUnload::btnApplyClick()
{
    // The writes are taken from the model as it stands; the list itself is never read for this.
    const QList<OrderWrite> calls = mModel.writes();
    try {
        // All set_order_update calls share one transaction; if any call throws, the transaction is
        // rolled back, the error is shown, and the dialog stays open with the edited order.
        emitentsettings::inOneTransaction(*mDm.session(), [&] {
            for (const OrderWrite& call : calls)
                mDm.queries().TEV_UTILS->execProc(QStringLiteral("set_order_update"),
                                                  {call.emitentNumber, call.filialNumber, call.value});
        });
    } catch (const std::exception& e) {
        lang::ShowMsgBox(this, emitenttext::writeFailed(ErrorText(e)), 1);
        return;
    }
    accept();
}
