/*
 * Lists the portal's emitents from the shared query oqEmitentSelect and edits them. The actions in
 * ActionRows open per-emitent dialogs for exchange parameters, billing, limits and position
 * visibility; for any account but TEV_MANAGER they also open the order windows. Three flag columns
 * change on a click, and the export flag also on Space; each change goes through writeFlag, which
 * writes, re-reads the list and returns to the same record number. The editing dialogs get a
 * writer that skips unchanged values, runs a stored procedure in one transaction and marks the
 * write. After an accepted dialog that wrote, reread refreshes the list and locates the emitent by
 * its id.
 */
#include "TfrmEmitentSelect.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "EmitentTexts.h"
#include "EmitentTransaction.h"
#include "ErrorText.h"
#include "GridCellPainting.h"
#include "IDBGrid.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "Package.h"
#include "PortalCodec.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "Session.h"
#include "SharedQueries.h"
#include "StoredProc.h"
#include "TdmMain.h"
#include "TfrmEditBillingSettings.h"
#include "TfrmEditEmitChangeParams.h"
#include "TfrmLimitsEdit.h"
#include "TfrmOrderDownload.h"
#include "TfrmOrderUnload.h"
#include "TfrmSelectEmitentPos.h"
#include "ui_TfrmEmitentSelect.h"

#include <QKeyEvent>
#include <QPushButton>

using emitentrules::BillingValues;
using emitentrules::ExchangeParams;

namespace {

QString name(const char* field)
{
    // Turns a field-name constant into a QString, so it can be compared with the grid's field
    // names.
    return QString::fromLatin1(field);
}

int flagValue(const QVariant& v)
{
    // A NULL flag column counts as 0, that is, off.
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

const QList<framework::ActionRow<TfrmEmitentSelect>>& TfrmEmitentSelect::ActionRows()
{
    // Built on first use and shared by every window. Each row ties a command name to its caption
    // texts, theme icon and handler.
    static const QList<framework::ActionRow<TfrmEmitentSelect>> rows = {
        {Cmd::acEmitentEditParams,
         u"rstrChangeSettingsChange",
         {},
         "document-edit",
         {},
         &TfrmEmitentSelect::acEmitentEditParamsExecute},
        {Cmd::actEmitentPosVisible,
         u"vrstrEmitentPosCaption",
         u"vrstrEmitentPosCaption",
         "view-visible",
         {},
         &TfrmEmitentSelect::actEmitentPosVisibleExecute},
        {Cmd::actBillingSettingsEdit,
         u"vrstrEditBillingSettings",
         {},
         "accessories-calculator",
         {},
         &TfrmEmitentSelect::actBillingSettingsEditExecute},
        {Cmd::actEditLimits,
         u"vrstrEditMaxLimits",
         {},
         "document-properties",
         {},
         &TfrmEmitentSelect::actEditLimitsExecute},
        {Cmd::actOrderUpdate, u"rstrOrderUpdate", {}, "go-up", {}, &TfrmEmitentSelect::actOrderUpdateExecute},
        {Cmd::acOrderDownload,
         u"rstrOrderDownload",
         {},
         "go-down",
         {},
         &TfrmEmitentSelect::acOrderDownloadExecute},
    };
    return rows;
}

TfrmEmitentSelect::TfrmEmitentSelect(TdmMain& dm, QWidget* owner)
    : TfmMainTEV(owner), ui(std::make_unique<Ui::TfrmEmitentSelect>()), mDm(dm)
{
    ui->setupUi(this);
    // The role goes with the account the session signed in with.
    mManager = mDm.session()->username().compare(QStringLiteral("TEV_MANAGER"), Qt::CaseInsensitive) == 0;
    mActions.create(this, ActionRows());
    using Sep = framework::ActionTable;

    // The dialogs of the current emitent above the list, the windows of all emitents below it.
    mActions.addTo(ui->tbEmitents,
                   {Cmd::acEmitentEditParams, Cmd::actBillingSettingsEdit, Cmd::actEditLimits});
    mActions.addTo(ui->tbEmitentsLower,
                   {Cmd::actEmitentPosVisible, Sep::kSeparator, Cmd::actOrderUpdate, Cmd::acOrderDownload});

    DBGrid* grid = ui->grdEmitents;
    // The grid is read-only: the flags change only through the click and key hooks below, never by
    // cell editing.
    grid->setOptions(DBGrid::readOnlyOptions());
    grid->setDataset(list());
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    mActions.addTo(grid, {Cmd::acEmitentEditParams, Cmd::actBillingSettingsEdit, Cmd::actEmitentPosVisible,
                          Cmd::actEditLimits, Sep::kSeparator, Cmd::actOrderUpdate, Cmd::acOrderDownload,
                          Sep::kSeparator});
    // The base window's find and report commands follow the emitent commands and the trailing
    // separator in the context menu.
    gridActions().addTo(grid, {TfmMainTEV::Cmd::acFind, TfmMainTEV::Cmd::acReport});

    ui->DBNavigator1->setDataset(list());
    QPushButton* closeButton = ui->buttons->button(QDialogButtonBox::Close);
    closeButton->setObjectName(QStringLiteral("btnClose"));
    // Every change is written at once: closing is the normal end, not a cancel.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    // Sorting and filtering are not offered: the list keeps the portal's order.
    for (QAction* a : {acSort(), acFilter()}) {
        // Hidden and disabled here. ActionsUpdate disables them again on every update.
        a->setVisible(false);
        a->setEnabled(false);
    }
    // Hidden for the manager account; ActionsUpdate keeps both visibility and enabling in step
    // with this.
    for (const char* order : {Cmd::actOrderUpdate, Cmd::acOrderDownload})
        action(order)->setVisible(!mManager);

    ensureCreated();
    // A single click in a flag column writes at once; clicks in other columns do nothing.
    grid->setCellClickHook([this](int, int column) {
        const db::Field* field = ui->grdEmitents->columnField(column);
        // Columns without a bound field give no field and are ignored.
        if (!field)
            return;
        if (field->name().compare(name(F::kUnload), Qt::CaseInsensitive) == 0)
            SwapUnload();
        else if (field->name().compare(name(F::kVisible), Qt::CaseInsensitive) == 0)
            SwapNewPosVisibility();
        else if (field->name().compare(name(F::kHideDiscount), Qt::CaseInsensitive) == 0)
            ToggleHideDiscount();
    });
    // Space swaps the export flag whichever column is current.
    grid->setKeyDownHook([this](QKeyEvent* event) {
        // Returning false leaves every other key to the grid; true consumes Space.
        if (event->key() != Qt::Key_Space)
            return false;
        SwapUnload();
        return true;
    });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const db::Field* field = ui->grdEmitents->columnField(index.column());
        const QString n = field ? field->name().toUpper() : QString();
        // Without this check, a double click on a flag would toggle it and also open the exchange
        // dialog.
        if (n == name(F::kUnload) || n == name(F::kVisible) || n == name(F::kHideDiscount))
            return; // the click has changed the flag already
        action(Cmd::acEmitentEditParams)->trigger();
    });
}

TfrmEmitentSelect::~TfrmEmitentSelect() = default;

DBGrid* TfrmEmitentSelect::grid() const
{
    return ui->grdEmitents;
}

db::Query* TfrmEmitentSelect::list() const
{
    return mDm.queries().oqEmitentSelect;
}

bool TfrmEmitentSelect::hasRows() const
{
    // Closed or empty: all per-emitent actions and flag writes are guarded by this.
    return list()->isOpen() && !list()->isEmpty();
}

void TfrmEmitentSelect::SetupCaptions()
{
    // The base captions are set first, then the window's own texts override the title.
    TfmMainTEV::SetupCaptions();
    setWindowTitle(lang::tr(u"vrstrEmitentSettings"));
    mActions.applyTexts();
    ui->grdEmitents->setHint(lang::tr(u"rstrEmitent"));
    ui->grdEmitents->setToolTip(lang::tr(u"rstrEmitent"));
    ui->grdEmitents->setColumns(
        {{name(F::kUnload), lang::tr(u"rstrUnLoad"), 80, true},
         {name(F::kVisible), lang::tr(u"vrstrEmitentNewPosVisible"), 150, true},
         {name(F::kHideDiscount), lang::tr(u"vrstrEmitentShowDiscount"), 130, true},
         {QStringLiteral("EMITENT_NUMBER"), lang::tr(u"rstrNum"), 60, true},
         {QStringLiteral("FILIAL_NUMBER"), lang::tr(u"rstrBranch"), 60, true},
         {QStringLiteral("EMITENT_NAME_ANSI"), lang::tr(u"rstrName"), 250, true},
         {QStringLiteral("TYPE_CHANGE_STR"), lang::tr(u"rstrTypeChange"), 125, true},
         {QStringLiteral("SHARING_FOLDER"), lang::tr(u"rstrExchangeFolder"), 200, true},
         {QStringLiteral("E_MAIL"), lang::tr(u"rstrEmailAddr"), 200, true},
         {QStringLiteral("ORDER_UNLOAD"), lang::tr(u"rstrOrderUpdate"), 110, true}});
    ui->buttons->button(QDialogButtonBox::Close)->setText(lang::tr(u"rstrClose"));
}

void TfrmEmitentSelect::ActionsUpdate()
{
    const bool rows = hasRows();
    action(Cmd::acEmitentEditParams)->setEnabled(rows);
    action(Cmd::actBillingSettingsEdit)->setEnabled(rows);
    action(Cmd::actEditLimits)->setEnabled(rows);
    // The positions window is offered only when the current emitent's visibility flag is 1.
    action(Cmd::actEmitentPosVisible)->setEnabled(rows && list()->asInteger(name(F::kVisible)) == 1);
    for (const char* order : {Cmd::actOrderUpdate, Cmd::acOrderDownload}) {
        action(order)->setVisible(!mManager);
        action(order)->setEnabled(!mManager);
    }
    acSort()->setEnabled(false);
    acFilter()->setEnabled(false);
}

bool TfrmEmitentSelect::DrawGridCell(DBGrid& grid, const DrawCellContext& cell)
{
    // The export and discount flags are check boxes too (the visibility flag is one already).
    if (&grid == ui->grdEmitents && cell.field && cell.painter) {
        const QString n = cell.field->name().toUpper();
        if (n == name(F::kUnload) || n == name(F::kHideDiscount)) {
            db::Dataset* ds = grid.dataset();
            // A closed or empty dataset paints an unmarked, disabled box.
            const bool empty = !ds || !ds->isOpen() || ds->isEmpty();
            // The box is marked only for a row in range whose value is exactly 1; a value of 2 or
            // NULL paints unmarked.
            const bool marked = !empty && cell.row >= 0 && cell.row < ds->recordCount() &&
                                ds->value(cell.row, cell.field->index()).toInt() == 1;
            GridCellPainting::paintCheckBox(cell.painter, &grid, cell.rect, marked, !empty);
            return true;
        }
    }
    return TfmMainTEV::DrawGridCell(grid, cell);
}

void TfrmEmitentSelect::writeFlag(const std::function<void()>& calls)
{
    db::Query* q = list();
    // Saved before the write, so the grid returns to the same row position after the refresh.
    const int recNo = q->recNo();
    QString error;
    // The error is caught and held, so that the list is re-read even after a failed write.
    try {
        calls();
    } catch (const std::exception& e) {
        error = ErrorText(e);
    }
    // If the write succeeded but the re-read fails, that exception propagates. If both fail, the
    // re-read failure is dropped and only the write error is shown.
    try {
        q->refresh();
        q->setRecNo(recNo);
    } catch (...) {
        // A lost connection fails the re-read too: one message says it.
        if (error.isNull())
            throw;
    }
    if (!error.isNull())
        lang::ShowMsgBox(this, emitenttext::writeFailed(error), 1);
}

void TfrmEmitentSelect::reread(const QVariant& emitentId)
{
    db::Query* q = list();
    // Unlike writeFlag, the list is positioned by emitent id, not by record number, after a
    // dialog's write.
    q->refresh();
    q->locate(name(F::kId), emitentId);
}

void TfrmEmitentSelect::SwapUnload()
{
    if (!hasRows())
        return;
    const QVariant id = list()->value(name(F::kId));
    // The new flag is derived from the current one, with NULL read as 0.
    const int value = emitentrules::SwapFlag(flagValue(list()->value(name(F::kUnload))));
    writeFlag([&] {
        emitentsettings::inOneTransaction(*mDm.session(), [&] {
            // The procedure gets the emitent id and the new flag inside one transaction.
            mDm.queries().TEV_UTILS->execProc(QStringLiteral("change_emit_unload"), {id, value});
        });
    });
}

void TfrmEmitentSelect::SwapNewPosVisibility()
{
    // Unlike the export flag, this call passes no emitent id; it goes to the data module as it
    // stands.
    if (hasRows())
        writeFlag([&] { mDm.SetNewPosVisibility(2); });
}

void TfrmEmitentSelect::ToggleHideDiscount()
{
    if (hasRows())
        writeFlag([&] { mDm.SwapHideDiscount(); });
}

ExchangeParams TfrmEmitentSelect::currentExchangeParams() const
{
    // Reads every exchange column of the current row, including the HTTP ones the dialog does not
    // show, so the writer sends them back unchanged.
    const db::Query* q = list();
    ExchangeParams p;
    p.typeChange = flagValue(q->value(QStringLiteral("TYPE_CHANGE")));
    p.sharingFolder = q->asString(QStringLiteral("SHARING_FOLDER"));
    p.email = q->asString(QStringLiteral("E_MAIL"));
    p.useHttp = flagValue(q->value(QStringLiteral("USE_HTTP")));
    p.httpServer = q->asString(QStringLiteral("HTTP_SERVER"));
    // The ports are kept as raw values rather than converted to numbers.
    p.httpPort = q->value(QStringLiteral("HTTP_PORT"));
    p.useHttpProxy = flagValue(q->value(QStringLiteral("USE_HTTP_PROXY")));
    p.httpProxyServer = q->asString(QStringLiteral("HTTP_PROXY_SERVER"));
    p.httpProxyPort = q->value(QStringLiteral("HTTP_PROXY_PORT"));
    p.useHttpProxyAuth = flagValue(q->value(QStringLiteral("USE_HTTP_PROXY_AUTH")));
    p.httpProxyUser = q->asString(QStringLiteral("HTTP_PROXY_USER"));
    p.httpProxyPswd = q->asString(QStringLiteral("HTTP_PROXY_PSWD"));
    return p;
}

void TfrmEmitentSelect::acEmitentEditParamsExecute()
{
    if (!hasRows())
        return;
    db::Query* q = list();
    const QVariant id = q->value(name(F::kId));
    const ExchangeParams stored = currentExchangeParams();
    // The dialog lives on the stack. The writer captures id, stored and written by reference,
    // which is valid because execModal returns before this function does.
    TfrmEditEmitChangeParams dialog(this);
    dialog.setEmitentName(DecodeUnicodeEscapes(q->asString(name(F::kName))));
    dialog.setParams(stored);
    bool written = false;
    dialog.setWriter([&](const ExchangeParams& p) {
        // Unchanged values skip both the procedure call and the re-read; because params() returns
        // an untouched address as stored, this comparison can hold.
        if (p == stored)
            return; // nothing changed: no call
        db::StoredProc* sp = mDm.queries().ospUpdateEmitentParams;
        emitentsettings::inOneTransaction(*mDm.session(), [&] {
            sp->setParam(QStringLiteral("P_EMITENT_ID"), id);
            sp->setParam(QStringLiteral("P_EMIT_TYPE_CHANGE"), p.typeChange);
            sp->setParam(QStringLiteral("P_SHARING_FOLDER"), p.sharingFolder);
            sp->setParam(QStringLiteral("P_EMIT_EMAIL"), p.email);
            sp->setParam(QStringLiteral("P_USE_HTTP"), p.useHttp);
            sp->setParam(QStringLiteral("P_HTTP_SERVER"), p.httpServer);
            sp->setParam(QStringLiteral("P_HTTP_PORT"), p.httpPort);
            sp->setParam(QStringLiteral("P_USE_HTTP_PROXY"), p.useHttpProxy);
            sp->setParam(QStringLiteral("P_HTTP_PROXY_SERVER"), p.httpProxyServer);
            sp->setParam(QStringLiteral("P_HTTP_PROXY_PORT"), p.httpProxyPort);
            sp->setParam(QStringLiteral("P_USE_HTTP_PROXY_AUTH"), p.useHttpProxyAuth);
            sp->setParam(QStringLiteral("P_HTTP_PROXY_USER"), p.httpProxyUser);
            sp->setParam(QStringLiteral("P_HTTP_PROXY_PSWD"), p.httpProxyPswd);
            sp->execProc();
        });
        // Set only after the transaction returns. A throw propagates to the dialog, which shows
        // the message and stays open.
        written = true;
    });
    // The list is refreshed only after an accepted dialog that actually wrote something.
    if (framework::execModal(dialog) == QDialog::Accepted && written)
        reread(id);
}

void TfrmEmitentSelect::actBillingSettingsEditExecute()
{
    if (!hasRows())
        return;
    db::Query* q = list();
    const QVariant id = q->value(name(F::kId));
    // Captured before the dialog opens. The stored service name stays encoded: the dialog shows it
    // decoded, and the writer encodes it again.
    const bool storedUse = flagValue(q->value(QStringLiteral("USE_BILLING"))) == 1;
    const QString storedPrefix = q->asString(QStringLiteral("BILLING_PREFIX"));
    const QString storedName = q->asString(QStringLiteral("BILLING_SERVICE_NAME"));
    const QVariant storedVat = q->value(QStringLiteral("BILLING_VAT"));
    TfrmEditBillingSettings dialog(this);
    dialog.setEmitentName(DecodeUnicodeEscapes(q->asString(name(F::kName))));
    dialog.setValues(
        {storedUse, storedPrefix, DecodeUnicodeEscapes(storedName), emitentrules::VatText(storedVat)});
    bool written = false;
    dialog.setWriter([&](const BillingValues& v) {
        // The comparison uses the stored raw values, so an unchanged dialog writes nothing.
        if (!emitentrules::BillingChanged(v, storedUse, storedPrefix, storedName, storedVat))
            return;
        db::StoredProc* sp = mDm.queries().ospUpdBillingParams;
        emitentsettings::inOneTransaction(*mDm.session(), [&] {
            sp->setParam(QStringLiteral("P_EMITENT_WEB_ID"), id);
            sp->setParam(QStringLiteral("P_USE_BILLING"), v.useBilling ? 1 : 0);
            sp->setParam(QStringLiteral("P_PREFIX"), v.prefix);
            sp->setParam(QStringLiteral("P_SERVICE_NAME"), EncodeUnicodeEscapes(v.serviceName));
            // A VAT text that ParseVat cannot read is written as 0.0.
            sp->setParam(QStringLiteral("P_VAT"), emitentrules::ParseVat(v.vat).value_or(0.0));
            sp->execProc();
        });
        written = true;
    });
    if (framework::execModal(dialog) == QDialog::Accepted && written)
        reread(id);
}

void TfrmEmitentSelect::actEmitentPosVisibleExecute()
{
    if (!hasRows())
        return;
    // The positions window gets the current emitent's id as an int.
    TfrmSelectEmitentPos::Show(mDm, int(list()->asInteger(name(F::kId))), this);
}

void TfrmEmitentSelect::actEditLimitsExecute()
{
    if (!hasRows())
        return;
    TfrmLimitsEdit::ShowEmitentLimits(mDm, int(list()->asInteger(name(F::kId))), this);
}

void TfrmEmitentSelect::actOrderUpdateExecute()
{
    // Guards the handler too, for a trigger that bypasses the hidden action.
    if (mManager)
        return;
    // With no rows the id is null; the list is still refreshed after an accepted window.
    const QVariant id = hasRows() ? list()->value(name(F::kId)) : QVariant();
    TfrmOrderUnload window(mDm, this);
    if (framework::execModal(window) == QDialog::Accepted)
        reread(id);
}

void TfrmEmitentSelect::acOrderDownloadExecute()
{
    if (mManager)
        return;
    const QVariant id = hasRows() ? list()->value(name(F::kId)) : QVariant();
    // Works like the order update: the window covers all emitents, and only the cursor is restored
    // afterwards.
    TfrmOrderDownload window(mDm, this);
    if (framework::execModal(window) == QDialog::Accepted)
        reread(id);
}
