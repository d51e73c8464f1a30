/*
 * Runs the dialog that lists, for one owner emitent, the acquirers whose new service points become
 * visible automatically. It works on the query TdmMain shares as oqEmitentPos. Show opens that
 * query with the owner's id before the dialog exists, and done closes it again. A click in the
 * visibility column, the space key and the three bulk actions all go through write, which calls
 * TdmMain, reports any failure and re-reads the query on the same row number.
 */
#include "TfrmSelectEmitentPos.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "EmitentTexts.h"
#include "ErrorText.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "Package.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "ui_TfrmSelectEmitentPos.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

const QString kVisible = QStringLiteral("ISVISIBLE");
const QString kOwnerParam = QStringLiteral("P_EMITENT_ID_WEB_OWNER");

} // namespace

const QList<framework::ActionRow<TfrmSelectEmitentPos>>& TfrmSelectEmitentPos::ActionRows()
{
    // Built once and used twice: the constructor creates the actions from it, and ActionsUpdate
    // enables or disables all three together.
    static const QList<framework::ActionRow<TfrmSelectEmitentPos>> rows = {
        {Cmd::acCheckAll,
         u"rstrCheckAll",
         {},
         "edit-select-all",
         {},
         [](TfrmSelectEmitentPos& w) { w.SetAll(Bulk::CheckAll); }},
        {Cmd::acUnCheckAll,
         u"rstrUnCheckAll",
         {},
         "edit-select-none",
         {},
         [](TfrmSelectEmitentPos& w) { w.SetAll(Bulk::UncheckAll); }},
        {Cmd::acInvertCheck,
         u"rstrInvertCheck",
         {},
         "edit-select-invert",
         {},
         [](TfrmSelectEmitentPos& w) { w.SetAll(Bulk::Invert); }},
    };
    return rows;
}

TfrmSelectEmitentPos::TfrmSelectEmitentPos(TdmMain& dm, QWidget* owner)
    : TfmMainTEV(owner), ui(std::make_unique<Ui::TfrmSelectEmitentPos>()), mDm(dm)
{
    ui->setupUi(this);
    mActions.create(this, ActionRows());
    mActions.addTo(ui->tbVisibility, {Cmd::acCheckAll, Cmd::acUnCheckAll, Cmd::acInvertCheck});

    DBGrid* grid = ui->grdEmitentPos;
    grid->setOptions(DBGrid::readOnlyOptions());
    grid->setDataset(list());
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    gridActions().addTo(grid, {TfmMainTEV::Cmd::acFind, TfmMainTEV::Cmd::acReport});
    ui->navEmitentPos->setDataset(list());
    QPushButton* closeButton = ui->buttons->button(QDialogButtonBox::Close);
    closeButton->setObjectName(QStringLiteral("btnClose"));
    // Every change is written at once: closing is the normal end, not a cancel.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    ensureCreated();
    // Only a click in the ISVISIBLE column toggles, with the name matched regardless of case. A
    // column with no field does nothing.
    grid->setCellClickHook([this](int, int column) {
        const db::Field* field = ui->grdEmitentPos->columnField(column);
        if (field && field->name().compare(kVisible, Qt::CaseInsensitive) == 0)
            ToggleVisibility();
    });
    // Returning true marks the space key as handled, so the grid does not act on it as well. Every
    // other key is passed on.
    grid->setKeyDownHook([this](QKeyEvent* event) {
        if (event->key() != Qt::Key_Space)
            return false;
        ToggleVisibility();
        return true;
    });
}

TfrmSelectEmitentPos::~TfrmSelectEmitentPos() = default;

DBGrid* TfrmSelectEmitentPos::grid() const
{
    return ui->grdEmitentPos;
}

db::Query* TfrmSelectEmitentPos::list() const
{
    return mDm.queries().oqEmitentPos;
}

void TfrmSelectEmitentPos::SetupCaptions()
{
    TfmMainTEV::SetupCaptions();
    setWindowTitle(lang::tr(u"vrstrEmitentPosCaption"));
    mActions.applyTexts();
    ui->grdEmitentPos->setHint(lang::tr(u"vrstrEmitentPosCaption"));
    ui->grdEmitentPos->setColumns(
        {{kVisible, lang::tr(u"rstrVisibility"), 80, true},
         {QStringLiteral("EMITENT_NAME_ANSI"), lang::tr(u"vrstrEmitentPos"), 440, true}});
    ui->buttons->button(QDialogButtonBox::Close)->setText(lang::tr(u"rstrClose"));
}

void TfrmSelectEmitentPos::ActionsUpdate()
{
    // The three bulk actions need at least one row, so they stay disabled on a closed or empty
    // list.
    const bool rows = list()->isOpen() && !list()->isEmpty();
    for (const auto& row : ActionRows())
        action(row.name)->setEnabled(rows);
}

void TfrmSelectEmitentPos::done(int result)
{
    // The grid and navigator are detached before the shared query, owned by TdmMain, is closed.
    ui->grdEmitentPos->setDataset(nullptr);
    ui->navEmitentPos->setDataset(nullptr);
    list()->close();
    TfmMainTEV::done(result);
}

void TfrmSelectEmitentPos::write(const std::function<void()>& calls)
{
    db::Query* q = list();
    // The row number is kept, not a key, so the same position is selected again after the refresh.
    const int recNo = q->recNo();
    try {
        calls();
    } catch (const std::exception& e) {
        // A failed write is only reported. The refresh below still runs, so the grid shows what is
        // stored.
        lang::ShowMsgBox(this, emitenttext::writeFailed(ErrorText(e)), 1);
    }
    // What is stored now, on the same row number.
    q->refresh();
    q->setRecNo(recNo);
}

void TfrmSelectEmitentPos::ToggleVisibility()
{
    db::Query* q = list();
    // A current row is required, because the toggle acts on the acquirer under the cursor.
    if (!q->isOpen() || q->isEmpty() || q->currentRow() < 0)
        return;
    // Passes 2, the same code that SetAll passes for Bulk::Invert.
    write([&] { mDm.SetAcquirerVisibility(2); });
}

void TfrmSelectEmitentPos::SetAll(Bulk mode)
{
    db::Query* q = list();
    if (!q->isOpen() || q->isEmpty())
        return;
    write([&] {
        // CheckAll gives 1, UncheckAll gives 0 and Invert gives 2.
        mDm.SetEveryAcquirerVisibility(mode == Bulk::CheckAll ? 1 : mode == Bulk::UncheckAll ? 0 : 2);
    });
}

void TfrmSelectEmitentPos::Show(TdmMain& dm, int ownerEmitentId, QWidget* owner)
{
    db::Query* q = dm.queries().oqEmitentPos;
    // Closed first, so the new owner parameter takes effect when the query opens.
    q->close();
    q->setParam(kOwnerParam, ownerEmitentId);
    q->open();
    // For an owner with no acquirers, the query is closed again and a warning is shown; no dialog
    // is created, so done never runs.
    if (q->isEmpty()) {
        q->close();
        lang::ShowMsgBoxCaption(owner, lang::tr(u"vrstrNoDataToShow"), lang::tr(u"rstrWarning"), 0);
        return;
    }
    TfrmSelectEmitentPos dialog(dm, owner);
    framework::execModal(dialog);
}
