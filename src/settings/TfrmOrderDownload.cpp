/*
 * An editor for download priority levels, kept in a DownloadOrderModel copied from the
 * oqOrderDownload query. Two in-memory lists mirror the model: the levels, and the emitents of the
 * selected level mLevel. Every action changes the model and takes the level it returns, then calls
 * showLevels, which rebuilds both lists. The afterScroll handler keeps mLevel in step with the row
 * the user picks, and mFilling mutes it during rebuilds. Apply writes the model in one
 * transaction; cancel asks for confirmation when the model has unapplied changes.
 */
#include "TfrmOrderDownload.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "EmitentTexts.h"
#include "EmitentTransaction.h"
#include "ErrorText.h"
#include "MemDataset.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "Package.h"
#include "PortalCodec.h"
#include "Query.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "TfrmEmitentSelection.h"
#include "ui_TfrmOrderDownload.h"

#include <QPushButton>
#include <QSplitter>

namespace {

// Turns the Latin-1 column-name constants into QString for the dataset and grid calls.
QString name(const char* field)
{
    return QString::fromLatin1(field);
}

} // namespace

const QList<framework::ActionRow<TfrmOrderDownload>>& TfrmOrderDownload::ActionRows()
{
    // Built once on first use. ActionsUpdate enables each row by name, so the names here must
    // match those it uses.
    static const QList<framework::ActionRow<TfrmOrderDownload>> rows = {
        {Cmd::actUp,
         u"rstrUpOrderUpdate",
         {},
         "go-up",
         QKeySequence(Qt::CTRL | Qt::Key_Up),
         &TfrmOrderDownload::actUpExecute},
        {Cmd::actDown,
         u"rstrDownOrderUpdate",
         {},
         "go-down",
         QKeySequence(Qt::CTRL | Qt::Key_Down),
         &TfrmOrderDownload::actDownExecute},
        {Cmd::actAddPriority,
         u"vrstrAddPriority",
         {},
         "list-add",
         {},
         &TfrmOrderDownload::actAddPriorityExecute},
        {Cmd::actDelPriority,
         u"vrstrDelPriority",
         {},
         "list-remove",
         {},
         &TfrmOrderDownload::actDelPriorityExecute},
        {Cmd::actAddEmitent,
         u"vrstrAddEmitent",
         {},
         "contact-new",
         {},
         &TfrmOrderDownload::actAddEmitentExecute},
        {Cmd::actDeleteEmitent,
         u"vrstrDeleteEmitent",
         {},
         "edit-delete",
         {},
         &TfrmOrderDownload::actDeleteEmitentExecute},
    };
    return rows;
}

TfrmOrderDownload::TfrmOrderDownload(TdmMain& dm, QWidget* owner)
    : TTevBaseForm(owner), ui(std::make_unique<Ui::TfrmOrderDownload>()), mDm(dm)
{
    ui->setupUi(this);
    mActions.create(this, ActionRows());
    mActions.addTo(ui->tbOrder, {Cmd::actUp, Cmd::actDown, framework::ActionTable::kSeparator,
                                 Cmd::actAddPriority, Cmd::actDelPriority, framework::ActionTable::kSeparator,
                                 Cmd::actAddEmitent, Cmd::actDeleteEmitent});

    mLevels = new db::MemDataset(this);
    mLevels->setObjectName(QStringLiteral("mdLevels"));
    mLevels->setColumns(
        {{name(kGroupOrder), db::DataType::Integer}, {name(kOrderStr), db::DataType::String, 60}});
    mEmitents = new db::MemDataset(this);
    mEmitents->setObjectName(QStringLiteral("mdEmitents"));
    mEmitents->setColumns({{name(kNumber), db::DataType::Integer},
                           {name(kFilial), db::DataType::Integer},
                           {name(kName), db::DataType::String, 255},
                           {name(kId), db::DataType::Integer}});

    // Both grids are read-only with whole-row selection; each gets its own context menu with only
    // the actions that apply to its list.
    const GridOptions options = DBGrid::readOnlyOptions() | GridOption::RowSelect;
    DBGrid* levelGrid = ui->grdLevels;
    levelGrid->setOptions(options);
    levelGrid->setDataset(mLevels);
    levelGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    mActions.addTo(levelGrid, {Cmd::actUp, Cmd::actDown, framework::ActionTable::kSeparator,
                               Cmd::actAddPriority, Cmd::actDelPriority});
    DBGrid* emitentGrid = ui->grdEmitents;
    emitentGrid->setOptions(options);
    emitentGrid->setDataset(mEmitents);
    emitentGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    mActions.addTo(emitentGrid, {Cmd::actAddEmitent, Cmd::actDeleteEmitent});
    // The second pane, the emitent list, takes extra width when the window grows; 230 and 520 are
    // the starting pixel widths of the two panes.
    ui->splLists->setStretchFactor(1, 1);
    ui->splLists->setSizes({230, 520});

    btnApply()->setObjectName(QStringLiteral("btnApply"));
    btnCancel()->setObjectName(QStringLiteral("btnCancel"));
    // The levels are written before the window closes; closing unapplied asks first.
    connect(btnApply(), &QPushButton::clicked, this, &TfrmOrderDownload::btnApplyClick);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &TfrmOrderDownload::reject);
    // Reacts only to real moves by the user: it is muted while showLevels rebuilds the list, and
    // it reloads the emitents only when the level actually changes.
    connect(mLevels, &db::Dataset::afterScroll, this, [this] {
        if (mFilling || !mLevels->isOpen() || mLevels->isEmpty())
            return;
        // Level numbers are stored 1-based in the level column, so the value read here can go
        // straight into mLevel.
        const int level = int(mLevels->asInteger(name(kGroupOrder)));
        if (level != mLevel) {
            mLevel = level;
            showEmitents();
        }
    });

    // The model is filled, and the first level shown, while the dialog is being built.
    load();
    ensureCreated();
}

TfrmOrderDownload::~TfrmOrderDownload() = default;

DBGrid* TfrmOrderDownload::levelGrid() const
{
    return ui->grdLevels;
}

DBGrid* TfrmOrderDownload::emitentGrid() const
{
    return ui->grdEmitents;
}

QPushButton* TfrmOrderDownload::btnApply() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

QPushButton* TfrmOrderDownload::btnCancel() const
{
    return ui->buttons->button(QDialogButtonBox::Cancel);
}

void TfrmOrderDownload::SetupCaptions()
{
    setWindowTitle(lang::tr(u"rstrOrderDownload"));
    mActions.applyTexts();
    ui->grdLevels->setHint(lang::tr(u"vrstrDownloadPriority"));
    ui->grdLevels->setColumns({{name(kOrderStr), lang::tr(u"vrstrDownloadPriority"), 200, true}});
    ui->grdEmitents->setHint(lang::tr(u"rstrEmitents"));
    ui->grdEmitents->setColumns({{name(kNumber), lang::tr(u"rstrEmitentNumber"), 90, true},
                                 {name(kFilial), lang::tr(u"rstrBranchNumber"), 90, true},
                                 {name(kName), lang::tr(u"rstrName"), 300, true}});
    btnApply()->setText(lang::tr(u"rstrApply"));
    btnCancel()->setText(lang::tr(u"rstrCancel"));
    // The level texts are built with the translated no-priority text, so the list has to be
    // rebuilt when the language changes.
    if (mLevels->isOpen())
        showLevels(); // the no-priority text follows the language
}

// Reads every query row into the model. The ORDER_DOWNLOAD value becomes the level, and a non-zero
// HAS_ORDER becomes hasOrder. Names are decoded with DecodeUnicodeEscapes before they are stored.
void TfrmOrderDownload::load()
{
    db::Query* q = mDm.queries().oqOrderDownload;
    q->close();
    q->open();
    QList<DownloadOrderModel::Emitent> rows;
    const int order = q->fieldIndex(QStringLiteral("ORDER_DOWNLOAD"));
    const int number = q->fieldIndex(QStringLiteral("EMITENT_NUMBER"));
    const int filial = q->fieldIndex(QStringLiteral("FILIAL_NUMBER"));
    const int emitentName = q->fieldIndex(QStringLiteral("EMITENT_NAME"));
    const int id = q->fieldIndex(QStringLiteral("EMITENT_ID_WEB"));
    const int hasOrder = q->fieldIndex(QStringLiteral("HAS_ORDER"));
    for (int row = 0; row < q->recordCount(); ++row) {
        DownloadOrderModel::Emitent e;
        e.emitentNumber = q->value(row, number);
        e.filialNumber = q->value(row, filial);
        e.name = DecodeUnicodeEscapes(q->value(row, emitentName).toString());
        e.emitentIdWeb = q->value(row, id).toInt();
        e.level = q->value(row, order).toInt();
        e.hasOrder = q->value(row, hasOrder).toInt() != 0;
        rows.append(e);
    }
    // The query is closed once the model holds the rows, so later edits touch only the model.
    q->close();
    mModel.load(rows);
    mLevel = 1;
    showLevels();
}

// mFilling stays set while the level list is cleared and refilled, so the afterScroll handler does
// not change mLevel or reload the emitents in the middle of the rebuild.
void TfrmOrderDownload::showLevels()
{
    mFilling = true;
    mLevels->close();
    mLevels->clearRows();
    for (int level = 1; level <= mModel.levelCount(); ++level)
        mLevels->appendRow({level, mModel.levelText(level, lang::tr(u"vrstrNoPriority"))});
    mLevels->open();
    // Clamps a level left out of range, for example by a deleted priority: with 3 levels, 5
    // becomes 3. Row numbers are 0-based, so level 3 is row 2.
    mLevel = qBound(1, mLevel, mModel.levelCount());
    mLevels->setCurrentRow(mLevel - 1);
    mFilling = false;
    // Called directly because the afterScroll handler was muted during the rebuild.
    showEmitents();
}

void TfrmOrderDownload::showEmitents()
{
    // Remembers the web id of the current emitent so the cursor can go back to it after the
    // rebuild; 0 means there was no current row, and then no locate is done.
    const int keep = mEmitents->isOpen() && !mEmitents->isEmpty() ? int(mEmitents->asInteger(name(kId))) : 0;
    mEmitents->close();
    mEmitents->clearRows();
    for (const DownloadOrderModel::Emitent& e : mModel.emitentsOf(mLevel))
        mEmitents->appendRow({e.emitentNumber, e.filialNumber, e.name, e.emitentIdWeb});
    mEmitents->open();
    if (keep)
        mEmitents->locate(name(kId), keep);
    requestActionsUpdate();
}

// Out-of-range levels are ignored and leave the current level as it is.
void TfrmOrderDownload::selectLevel(int level)
{
    if (level < 1 || level > mModel.levelCount())
        return;
    mLevel = level;
    showLevels();
}

void TfrmOrderDownload::ActionsUpdate()
{
    action(Cmd::actUp)->setEnabled(mModel.canUp(mLevel));
    action(Cmd::actDown)->setEnabled(mModel.canDown(mLevel));
    // Adding a priority needs no selection, so it is always enabled.
    action(Cmd::actAddPriority)->setEnabled(true);
    action(Cmd::actDelPriority)->setEnabled(mModel.canDeletePriority(mLevel));
    action(Cmd::actAddEmitent)->setEnabled(mModel.canAddEmitent(mLevel));
    // Deleting also needs a current emitent row, since the id is taken from that row.
    action(Cmd::actDeleteEmitent)
        ->setEnabled(mModel.canDeleteEmitent(mLevel) && mEmitents->isOpen() && !mEmitents->isEmpty());
}

void TfrmOrderDownload::actUpExecute()
{
    if (!mModel.canUp(mLevel))
        return;
    // The model returns the level number the moved level now has, so the selection follows the
    // level.
    mLevel = mModel.up(mLevel);
    showLevels();
}

void TfrmOrderDownload::actDownExecute()
{
    if (!mModel.canDown(mLevel))
        return;
    mLevel = mModel.down(mLevel);
    showLevels();
}

// The new level returned by the model becomes the selected one.
void TfrmOrderDownload::actAddPriorityExecute()
{
    mLevel = mModel.addPriority();
    showLevels();
}

void TfrmOrderDownload::actDelPriorityExecute()
{
    if (!mModel.canDeletePriority(mLevel))
        return;
    // The model returns the level to select after the deletion; showLevels clamps it to the
    // remaining range.
    mLevel = mModel.deletePriority(mLevel);
    showLevels();
}

void TfrmOrderDownload::actAddEmitentExecute()
{
    if (!mModel.canAddEmitent(mLevel))
        return;
    QList<TfrmEmitentSelection::Row> rows;
    // The picker offers only the emitents of the model's last level, the one the header describes
    // as holding the emitents without priority.
    for (const DownloadOrderModel::Emitent& e : mModel.emitentsOf(mModel.lastLevel()))
        rows.append({e.emitentIdWeb, e.emitentNumber, e.filialNumber, e.name});
    TfrmEmitentSelection picker(this);
    picker.setRows(rows);
    // Cancelling the picker leaves the model unchanged.
    if (framework::execModal(picker) != QDialog::Accepted)
        return;
    // The ticked web ids go to the selected level, and the model returns the level to show next.
    mLevel = mModel.addEmitents(mLevel, picker.checkedIds());
    showLevels();
}

void TfrmOrderDownload::actDeleteEmitentExecute()
{
    // Repeats the ActionsUpdate checks because the method is public and can be called directly.
    if (!mModel.canDeleteEmitent(mLevel) || !mEmitents->isOpen() || mEmitents->isEmpty())
        return;
    mLevel = mModel.deleteEmitent(mLevel, int(mEmitents->asInteger(name(kId))));
    showLevels();
}

void TfrmOrderDownload::btnApplyClick()
{
    // Empty priority levels are dropped from what is written; the window keeps its levels until
    // the write has succeeded.
    DownloadOrderModel applied = mModel;
    // Only the copy loses its empty levels, so the window still shows them if the write fails.
    applied.dropEmptyLevels();
    const QList<OrderWrite> calls = applied.writes();
    try {
        // All set_order_download calls run in one transaction; if any call throws, the transaction
        // is rolled back, the error is shown, and the dialog stays open.
        emitentsettings::inOneTransaction(*mDm.session(), [&] {
            for (const OrderWrite& call : calls)
                mDm.queries().TEV_UTILS->execProc(QStringLiteral("set_order_download"),
                                                  {call.emitentNumber, call.filialNumber, call.value});
        });
    } catch (const std::exception& e) {
        lang::ShowMsgBox(this, emitenttext::writeFailed(ErrorText(e)), 1);
        return;
    }
    // Marks the write as done so reject no longer asks for confirmation.
    mApplied = true;
    accept();
}

void TfrmOrderDownload::reject()
{
    // Asks only when nothing has been applied and the model reports a change; any answer other
    // than Yes keeps the window open.
    if (!mApplied && mModel.changed() &&
        lang::MessageDlgLang(lang::tr(u"vrstrOdrDownloadConfMsg"), lang::MsgDlgType::Warning,
                             lang::mbYes | lang::mbNo) != lang::mrYes)
        return;
    TTevBaseForm::reject();
}
