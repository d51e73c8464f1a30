/*
 * The service-point list window: a read-only grid over the main module's POS query, with actions
 * to edit one point and to set, invert or clear the visibility or update flag. A flag change is
 * first posted to the query and then sent through TEV_UTILS' UPDATE_POS inside
 * reference::InOneTransaction. If anything throws, the list is refreshed to the stored values and
 * the exception is rethrown. FormShow reopens the list only when the emitent query has rows. done
 * commits the session and closes the list. ActionsUpdate enables every action only while the list
 * has rows.
 */
#include "TfmPOSes.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "ModalRunner.h"
#include "Package.h"
#include "PortalCodec.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "ReferenceQueries.h"
#include "ReferenceSupport.h"
#include "Session.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "TfmPOSUpd.h"
#include "ui_TfmPOSes.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QToolBar>

using P = ReferenceQueries::POSes;
using reference::BulkFlag;

namespace {

// Turns a Latin-1 field-name constant from ReferenceQueries::POSes into a QString for the query
// calls.
QString name(const char* field)
{
    return QString::fromLatin1(field);
}

} // namespace

const QList<framework::ActionRow<TfmPOSes>>& TfmPOSes::ActionRows()
{
    // Each row gives the action name, its caption key, its icon name and a handler. The six bulk
    // rows all call SetAllFlags with the visibility or update field and a BulkFlag mode.
    static const QList<framework::ActionRow<TfmPOSes>> rows = {
        {Cmd::acUpdPOS, u"rstrChangePOS", {}, "document-edit", {}, &TfmPOSes::acUpdPOSExecute},
        {Cmd::acCheckAll,
         u"rstrCheckAll",
         {},
         "edit-select-all",
         {},
         [](TfmPOSes& w) { w.SetAllFlags(name(P::kVisible), BulkFlag::CheckAll); }},
        {Cmd::acInvertCheck,
         u"rstrInvertCheck",
         {},
         "edit-select-invert",
         {},
         [](TfmPOSes& w) { w.SetAllFlags(name(P::kVisible), BulkFlag::Invert); }},
        {Cmd::acUnCheckAll,
         u"rstrUnCheckAll",
         {},
         "edit-select-none",
         {},
         [](TfmPOSes& w) { w.SetAllFlags(name(P::kVisible), BulkFlag::UncheckAll); }},
        {Cmd::actSelectAllUpdate,
         u"vrstrSelectAllUpdate",
         {},
         nullptr,
         {},
         [](TfmPOSes& w) { w.SetAllFlags(name(P::kUpdate), BulkFlag::CheckAll); }},
        {Cmd::actInvertSelectUpdate,
         u"vrstrInvertSelectUpdate",
         {},
         nullptr,
         {},
         [](TfmPOSes& w) { w.SetAllFlags(name(P::kUpdate), BulkFlag::Invert); }},
        {Cmd::actUnSelectAllUpdate,
         u"vrstrUnSelectAllUpdate",
         {},
         nullptr,
         {},
         [](TfmPOSes& w) { w.SetAllFlags(name(P::kUpdate), BulkFlag::UncheckAll); }},
    };
    return rows;
}

TfmPOSes::TfmPOSes(TdmMain& dm, QWidget* owner)
    : TfmMainTEV(owner), mDm(dm), ui(std::make_unique<Ui::TfmPOSes>())
{
    setObjectName(QStringLiteral("fmPOSes"));
    // The actions are created before setupUi so that addTo can place them on the toolbars and in
    // the grid's context menu.
    mActions.create(this, ActionRows());

    ui->setupUi(this);
    mActions.addTo(ui->tbPOSes, {Cmd::acUpdPOS, framework::ActionTable::kSeparator, Cmd::acCheckAll,
                                 Cmd::acInvertCheck, Cmd::acUnCheckAll});
    mActions.addTo(ui->tbPOSesUpdate,
                   {Cmd::actSelectAllUpdate, Cmd::actInvertSelectUpdate, Cmd::actUnSelectAllUpdate});
    DBGrid* grid = ui->grdPOSes;
    grid->setOptions(DBGrid::readOnlyOptions());
    // The grid and the navigator share list(), so they move over the same current record.
    grid->setDataset(list());
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    mActions.addTo(grid, {Cmd::acUpdPOS, framework::ActionTable::kSeparator});
    gridActions().addTo(grid, {TfmMainTEV::Cmd::acFind, TfmMainTEV::Cmd::acSort, TfmMainTEV::Cmd::acFilter});
    ui->DBNavigator1->setDataset(list());
    resize(900, 560);

    ensureCreated();
    // A click in the visibility or update column swaps that flag on the current record. Field
    // names are compared case-insensitively, and other columns and cells with no field do nothing.
    ui->grdPOSes->setCellClickHook([this](int, int column) {
        const db::Field* field = ui->grdPOSes->columnField(column);
        if (!field)
            return;
        if (field->name().compare(name(P::kVisible), Qt::CaseInsensitive) == 0)
            SwapVisibility();
        else if (field->name().compare(name(P::kUpdate), Qt::CaseInsensitive) == 0)
            SwapUpdate();
    });
    // Space swaps visibility whichever column is current.
    ui->grdPOSes->setKeyDownHook([this](QKeyEvent* event) {
        // Other keys return false, so the grid handles them as usual. Returning true after the
        // swap stops Space from reaching the grid.
        if (event->key() != Qt::Key_Space)
            return false;
        SwapVisibility();
        return true;
    });
    // A double click runs the edit action, which itself does nothing on a closed or empty list.
    connect(ui->grdPOSes, &QAbstractItemView::doubleClicked, this,
            [this] { action(Cmd::acUpdPOS)->trigger(); });
}

TfmPOSes::~TfmPOSes() = default;

DBGrid* TfmPOSes::grid() const
{
    return ui->grdPOSes;
}

RecordNavigator* TfmPOSes::navigator() const
{
    return ui->DBNavigator1;
}

db::Query* TfmPOSes::list() const
{
    return mDm.queries().oquPOSes;
}

void TfmPOSes::SetupCaptions()
{
    TfmMainTEV::SetupCaptions();
    setWindowTitle(lang::tr(u"rstrPOSes"));
    mActions.applyTexts();
    ui->grdPOSes->setHint(lang::tr(u"rstrPOSes"));
    ui->grdPOSes->setColumns({{name(P::kCaption), lang::tr(u"rstrPOSfull"), 330, true},
                              {name(P::kAddressShown), lang::tr(u"rstrAddress"), 330, true},
                              {name(P::kVisible), lang::tr(u"rstrVisibility"), 80, true},
                              {name(P::kUpdate), lang::tr(u"rstrRefreshing"), 80, true}});
}

void TfmPOSes::FormShow()
{
    db::Query* emitents = mDm.queries().oqEmitentSelect;
    // The list is rebuilt only when the emitent query is open and has rows. Otherwise it stays as
    // it was.
    if (emitents->isOpen() && !emitents->isEmpty()) {
        db::Query* q = list();
        // The refresh SQL is set before close and open, so the reopened query uses it.
        q->setRefreshSql(QString::fromLatin1(P::kRefreshSql));
        q->close();
        q->open();
    }
    ui->grdPOSes->setFocus();
}

void TfmPOSes::done(int result)
{
    // Whatever the connection holds is committed; the list is closed until the main window
    // reopens it with the emitent's data.
    if (mDm.session()->connected())
        mDm.session()->commit();
    // The list is closed after the commit, whatever result the window closes with.
    list()->close();
    TfmMainTEV::done(result);
}

void TfmPOSes::ActionsUpdate()
{
    // All seven actions share one condition. Row-level checks such as listEditable run inside the
    // handlers.
    const bool rows = list()->isOpen() && !list()->isEmpty();
    for (const framework::ActionRow<TfmPOSes>& row : ActionRows())
        action(row.name)->setEnabled(rows);
}

bool TfmPOSes::listEditable() const
{
    db::Query* q = list();
    // A swap needs an open, non-empty list that takes local edits and has a current row. Otherwise
    // the swap and bulk handlers return without doing anything.
    return q->isOpen() && !q->isEmpty() && q->takesLocalEdits() && q->currentRow() >= 0;
}

void TfmPOSes::SwapVisibility()
{
    swapFlag(name(P::kVisible));
}

void TfmPOSes::SwapUpdate()
{
    swapFlag(name(P::kUpdate));
}

void TfmPOSes::updatePos(const QVariant& id, const QVariant& posName, const QVariant& address, int visible,
                         int update)
{
    // UPDATE_POS always receives all five values: id, name, address, visible and update, in that
    // order.
    mDm.queries().TEV_UTILS->execProc(QStringLiteral("UPDATE_POS"), {id, posName, address, visible, update});
}

void TfmPOSes::swapFlag(const QString& field)
{
    if (!listEditable())
        return;
    db::Query* q = list();
    db::Session& session = *mDm.session();
    // The id is kept before the refresh so the same record can be found again afterwards.
    const QVariant id = q->value(name(P::kId));
    try {
        // Name and address as stored now: the exchange may have changed them since the list opened.
        q->refreshRecord();
        // If the row is gone or the list is now empty, nothing is edited or sent.
        if (q->isEmpty() || !q->locate(name(P::kId), id))
            return; // deleted meanwhile
        // reference::SwapFlag computes the new value from the flag as stored after the refresh.
        const int value = reference::SwapFlag(int(q->asInteger(field)));
        // The local edit is posted before the call, so updatePos reads the new flag from the query
        // together with the stored name and address.
        q->edit();
        q->setValue(field, value);
        q->post();
        reference::InOneTransaction(session, [&] {
            updatePos(id, q->value(name(P::kName)), q->value(name(P::kAddress)),
                      int(q->asInteger(name(P::kVisible))), int(q->asInteger(name(P::kUpdate))));
        });
    } catch (...) {
        // The list shows what is stored again.
        try {
            // Recovery refreshes the row only if it can still be found. Errors during recovery are
            // swallowed, so the original exception is the one rethrown.
            if (q->isOpen() && q->locate(name(P::kId), id))
                q->refreshRecord();
        } catch (...) {
        }
        throw;
    }
}

void TfmPOSes::SetAllFlags(const QString& field, BulkFlag mode)
{
    if (!listEditable())
        return;
    db::Query* q = list();
    db::Session& session = *mDm.session();
    const QVariant id = q->value(name(P::kId));
    try {
        // Names and addresses as stored now (see swapFlag); the walk then redraws nothing.
        q->refresh();
        {
            // Signals stay blocked while the walk runs. Views get no per-row updates, and
            // rowsReset afterwards redraws once.
            const QSignalBlocker quiet(q);
            // Column indexes are looked up once, outside the loop over rows.
            const int flag = q->fieldIndex(field);
            const int idCol = q->fieldIndex(name(P::kId));
            const int nameCol = q->fieldIndex(name(P::kName));
            const int addressCol = q->fieldIndex(name(P::kAddress));
            const int visibleCol = q->fieldIndex(name(P::kVisible));
            const int updateCol = q->fieldIndex(name(P::kUpdate));
            reference::InOneTransaction(session, [&] {
                // Each row gets its new flag from reference::BulkFlagValue(mode, current value).
                // All five of that row's values are then sent, and the whole walk runs inside one
                // InOneTransaction call.
                for (int row = 0; row < q->recordCount(); ++row) {
                    q->setValueAt(row, flag, reference::BulkFlagValue(mode, q->value(row, flag).toInt()));
                    updatePos(q->value(row, idCol), q->value(row, nameCol), q->value(row, addressCol),
                              q->value(row, visibleCol).toInt(), q->value(row, updateCol).toInt());
                }
            });
        }
        emit q->rowsReset();
        // Returns to the record that was current before the walk.
        q->locate(name(P::kId), id);
    } catch (...) {
        try {
            // On failure the list is reloaded, so it shows what is stored again, and the previous
            // record is found.
            q->refresh();
            q->locate(name(P::kId), id);
        } catch (...) {
        }
        throw;
    }
}

void TfmPOSes::acUpdPOSExecute()
{
    db::Query* q = list();
    if (!q->isOpen() || q->isEmpty())
        return;
    TfmPOSUpd dialog(this);
    // The name and address are decoded for editing and encoded again when stored. A flag counts as
    // checked only when its value is exactly 1.
    dialog.setValues(q->asString(name(P::kEmitentNumber)), q->asString(name(P::kFilialNumber)),
                     q->asString(name(P::kPosNumber)), DecodeUnicodeEscapes(q->asString(name(P::kName))),
                     DecodeUnicodeEscapes(q->asString(name(P::kAddress))),
                     q->asInteger(name(P::kVisible)) == 1, q->asInteger(name(P::kUpdate)) == 1);
    // A cancelled dialog writes nothing and leaves the list as it was.
    if (framework::execModal(dialog) != QDialog::Accepted)
        return;
    const QVariant id = q->value(name(P::kId));
    reference::InOneTransaction(*mDm.session(), [&] {
        // The check boxes are stored as 1 or 0.
        updatePos(id, EncodeUnicodeEscapes(dialog.posName()), EncodeUnicodeEscapes(dialog.posAddress()),
                  dialog.isVisibleOnWeb() ? 1 : 0, dialog.updatesFromCentre() ? 1 : 0);
    });
    // A refresh and a locate by id show the stored values on the same record.
    q->refresh();
    q->locate(name(P::kId), id);
}
