/*
 * Drives the clients list of the work area: two radio groups build the filter of the shared
 * clients query, a grid shows that query with a tick column, and the description line follows the
 * current row. The number of ticked clients lives in mSelectedCount. Each tick command sets it
 * from what ClientTicks returns, and selectedCountChanged fires only when the number really
 * changes. Commands that write to the database remember the current client id, refresh the query,
 * reset the count to zero and locate that id again. Dataset signals are passed on as
 * clientChanged, so the owner can follow the current row.
 */
#include "ClientsListPane.h"

#include "Catalogue.h"
#include "ClientTicks.h"
#include "ClientsFilter.h"
#include "ClientsQuery.h"
#include "DBGrid.h"
#include "ErrorText.h"
#include "MessageDialogs.h"
#include "Package.h"
#include "Query.h"
#include "Session.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "TfmEditClientGroup.h"
#include "TfrmClientEdit.h"
#include "TfrmLimitsEdit.h"
#include "Transaction.h"
#include "ui_ClientsListPane.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QToolBar>

namespace {

// The description is one line here; the portal keeps it with its line breaks.
QString oneLine(const QString& text)
{
    // Replaces CRLF first so that a pair becomes one space, not two. For example, "a\r\nb" gives
    // "a b". Lone \n and \r are replaced afterwards.
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

} // namespace

// The button ids are the ClientsFilter constants, so checkedId() hands back filter values
// directly. Both groups lead to rgSrcClick, so a change in either one rebuilds the whole filter.
// setChecked does not emit idClicked, so no filter is built here.
ClientsListPane::ClientsListPane(TdmMain& dm, db::Query* clients, QWidget* parent)
    : QWidget(parent), mDm(dm), ui(std::make_unique<Ui::ClientsListPane>()), mClients(clients)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("pnlClientsList"));

    mSourceGroup = new QButtonGroup(this);
    mSourceGroup->addButton(ui->rbSrcOC, ClientsFilter::SourceOC);
    mSourceGroup->addButton(ui->rbSrcLC, ClientsFilter::SourceLC);
    mSourceGroup->addButton(ui->rbSrcOCandLC, ClientsFilter::SourceOCandLC);
    ui->rbSrcOC->setChecked(true);
    mTypeGroup = new QButtonGroup(this);
    mTypeGroup->addButton(ui->rbTypeFirms, ClientsFilter::TypeFirms);
    mTypeGroup->addButton(ui->rbTypePrivate, ClientsFilter::TypePrivate);
    mTypeGroup->addButton(ui->rbTypeAll, ClientsFilter::TypeAll);
    ui->rbTypeAll->setChecked(true);
    connect(mSourceGroup, &QButtonGroup::idClicked, this, &ClientsListPane::rgSrcClick);
    connect(mTypeGroup, &QButtonGroup::idClicked, this, &ClientsListPane::rgSrcClick);

    mTools = new QToolBar(this);
    mTools->setObjectName(QStringLiteral("tbClients"));
    mTools->setIconSize(QSize(16, 16));
    mTools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ui->layClientsTools->addWidget(mTools);

    setupGrid();

    // Every change that can move the current row (open, scroll, reset, close) reaches the owner as
    // the same clientChanged signal.
    for (auto signal : {&db::Dataset::afterOpen, &db::Dataset::afterScroll, &db::Dataset::rowsReset,
                        &db::Dataset::afterClose})
        connect(mClients, signal, this, &ClientsListPane::clientChanged);
    // Ticks live only as long as the fetched rows.
    connect(mClients, &db::Dataset::afterOpen, this, [this] { setSelectedCount(0); });
}

ClientsListPane::~ClientsListPane() = default;

DBGrid* ClientsListPane::grid() const
{
    return ui->grdClients;
}

QWidget* ClientsListPane::filterBar() const
{
    return ui->pnlFilters;
}

QString ClientsListPane::descriptionText() const
{
    return ui->edtDescription->text();
}

bool ClientsListPane::hasCurrentClient() const
{
    // An open, non-empty dataset can still have no current row, so the row index is checked too.
    return mClients->isOpen() && !mClients->isEmpty() && mClients->currentRow() >= 0;
}

QVariant ClientsListPane::currentClientId() const
{
    if (!hasCurrentClient())
        return {};
    return mClients->value(ClientsQuery::kIdField);
}

void ClientsListPane::setupGrid()
{
    DBGrid* clients = ui->grdClients;
    clients->setObjectName(QStringLiteral("grdClients"));
    // Read-only with whole-row selection; ticks change only through the click and key hooks below.
    clients->setOptions(DBGrid::readOnlyOptions() | GridOption::RowSelect);
    QList<DBGrid::Column> columns;
    // Grid columns follow Columns() in order, so grid column i is Columns()[i]; a column of width
    // 0, such as the description, starts hidden.
    for (const ClientsQuery::Column& c : ClientsQuery::Columns())
        columns.append({QString::fromLatin1(c.field), QString(), c.width, c.width > 0});
    clients->setColumns(columns);
    clients->setDataset(mClients);
    // A click on the tick column toggles the row's tick; a click on any other column only moves
    // the current row.
    clients->setCellClickHook([this](int, int column) {
        const db::Field* f = ui->grdClients->columnField(column);
        if (f && f->name() == QLatin1String(ClientsQuery::kTickField))
            ToggleCurrentTick();
    });
    // The hook returns true when it has used the key, so the grid skips its own handling.
    clients->setKeyDownHook([this](QKeyEvent* event) { return gridKeyDown(event); });
    connect(clients, &QAbstractItemView::doubleClicked, this, &ClientsListPane::editRequested);
}

// Returning true swallows the key: Ctrl+Delete is eaten so the grid cannot delete a row, Enter
// asks for an edit, and plain Space toggles the tick. Space with any modifier falls through to the
// grid.
bool ClientsListPane::gridKeyDown(QKeyEvent* event)
{
    // Nothing is deleted from the list.
    if (event->key() == Qt::Key_Delete && event->modifiers().testFlag(Qt::ControlModifier))
        return true;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit editRequested();
        return true;
    }
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        ToggleCurrentTick();
        return true;
    }
    return false;
}

// Clears the line when there is no current client; the cursor goes back to 0 so the start of a
// long text is what shows.
void ClientsListPane::showDescription()
{
    ui->edtDescription->setText(
        hasCurrentClient() ? oneLine(mClients->asString(ClientsQuery::kDescriptionField)) : QString());
    ui->edtDescription->setCursorPosition(0);
}

// ---------------------------------------------------------------------------------------------
// Filters

int ClientsListPane::sourceIndex() const
{
    return mSourceGroup->checkedId();
}

int ClientsListPane::clientTypeIndex() const
{
    return mTypeGroup->checkedId();
}

// click() emits idClicked, unlike setChecked, so the filter is rebuilt through rgSrcClick. An
// index with no button does nothing.
void ClientsListPane::clickSource(int index)
{
    if (QAbstractButton* b = mSourceGroup->button(index))
        b->click();
}

void ClientsListPane::clickClientType(int index)
{
    if (QAbstractButton* b = mTypeGroup->button(index))
        b->click();
}

// The filter text always joins the current source and type choices. Column visibility depends only
// on the source, and the tick count is taken again because the new filter may hide or show ticked
// rows.
void ClientsListPane::rgSrcClick()
{
    mClients->setFiltered(false);
    mClients->setFilter(QString());
    mClients->setFilter(ClientsFilter::FilterText(sourceIndex(), clientTypeIndex()));
    mClients->setFiltered(true);
    applyColumnVisibility();
    // The count is of the ticked clients the list shows: a filter can hide every one of them.
    setSelectedCount(ClientTicks::CountTicked(*mClients));
}

// Only the three create-permission text columns are touched. All other columns keep their state.
// Both the dataset field and the grid column at the same index are switched, which relies on the
// grid being built from Columns() in the same order.
void ClientsListPane::applyColumnVisibility()
{
    const ClientsFilter::ColumnVisibility v = ClientsFilter::ColumnsFor(sourceIndex());
    const QList<ClientsQuery::Column>& columns = ClientsQuery::Columns();
    for (int i = 0; i < columns.size(); ++i) {
        const QString field = QString::fromLatin1(columns[i].field);
        bool visible;
        if (field == QLatin1String(ClientsQuery::kCreateDRTextField))
            visible = v.createDR;
        else if (field == QLatin1String(ClientsQuery::kCreateDDTextField))
            visible = v.createDD;
        else if (field == QLatin1String(ClientsQuery::kCreateOILTextField))
            visible = v.createOIL;
        else
            continue;
        mClients->defineField(field).setVisible(visible);
        ui->grdClients->setColumnVisible(i, visible);
    }
}

// The filter is lifted while scanning so that rows hidden by the current source choice count too.
// The scan stops at the first row whose flag is 1. The filter is put back before clickSource, so
// the rebuild in rgSrcClick starts from the filtered state. A closed query does nothing.
void ClientsListPane::ShowBothSourcesWhenLnr()
{
    if (!mClients->isOpen())
        return;
    const bool filtered = mClients->isFiltered();
    if (filtered)
        mClients->setFiltered(false);
    const int column = mClients->fieldByName(ClientsQuery::kLnrField).index();
    bool lnr = false;
    for (int row = 0; row < mClients->recordCount() && !lnr; ++row)
        lnr = mClients->value(row, column).toInt() == 1;
    if (filtered)
        mClients->setFiltered(true);
    if (lnr)
        clickSource(ClientsFilter::SourceOCandLC);
}

// ---------------------------------------------------------------------------------------------
// Ticks

void ClientsListPane::setSelectedCount(int count)
{
    // No signal when the count is unchanged, so listeners run only on real changes.
    if (count == mSelectedCount)
        return;
    mSelectedCount = count;
    emit selectedCountChanged(count);
}

void ClientsListPane::SetTick(int row, int value)
{
    ClientTicks::SetTick(*mClients, row, value);
}

void ClientsListPane::ToggleCurrentTick()
{
    if (!hasCurrentClient())
        return;
    // The count moves by what ToggleTick returns instead of counting all rows again.
    setSelectedCount(mSelectedCount + ClientTicks::ToggleTick(*mClients, mClients->currentRow()));
}

void ClientsListPane::acSelectAllExecute()
{
    // The select-all, select-none and invert helpers return the new total, which replaces the
    // count.
    setSelectedCount(ClientTicks::SelectAll(*mClients));
}

void ClientsListPane::acSelectNoneExecute()
{
    setSelectedCount(ClientTicks::SelectNone(*mClients));
}

void ClientsListPane::acInvertSelectionExecute()
{
    setSelectedCount(ClientTicks::InvertSelection(*mClients));
}

TInvitationList ClientsListPane::InvitationClients()
{
    return BuildInvitationList(*mClients);
}

// ---------------------------------------------------------------------------------------------
// Commands

void ClientsListPane::acSendInvitationsExecute()
{
    // The list is built before the composer check, from the ticks as they are now; without a
    // composer the command does nothing.
    const TInvitationList clients = InvitationClients();
    // The main window hands the composer over when it builds the work area.
    if (!mComposer)
        return;
    const QVariant id = currentClientId();
    mComposer(window(), clients);
    // After the composer the query is read again and the ticks are gone with the old rows, so the
    // count drops to 0 and the former current client is found by id.
    mClients->refresh();
    setSelectedCount(0);
    if (!id.isNull())
        mClients->locate(ClientsQuery::kIdField, id);
}

void ClientsListPane::actEditClientExecute()
{
    if (!hasCurrentClient())
        return;
    const QVariant id = currentClientId();
    // A cancelled or failed edit (false) leaves the list, its ticks and its position untouched.
    if (!TfrmClientEdit::Execute(mDm, *mClients, window()))
        return;
    mClients->refresh();
    setSelectedCount(0);
    mClients->locate(ClientsQuery::kIdField, id);
}

void ClientsListPane::acEditClientKindExecute()
{
    // An empty optional means the dialog was dismissed, and nothing is written.
    const std::optional<ClientPermissions::GroupChoice> choice = TfmEditClientGroup::Execute(window());
    if (choice)
        ApplyGroupEdit(*choice);
}

void ClientsListPane::ApplyGroupEdit(const ClientPermissions::GroupChoice& choice)
{
    using namespace ClientPermissions;
    // Settings are read through the session configuration, once for the whole batch.
    const Settings settings = readSettings([this](const QString& key) { return mDm.GetConfigValue(key); });
    // The ticked clients the list shows, read before any call: nothing of the list moves per row.
    QList<GroupClient> clients;
    if (mClients->isOpen()) {
        // Field indexes are looked up once, outside the row loop.
        const int tick = mClients->fieldIndex(QString::fromLatin1(ClientsQuery::kTickField));
        const int id = mClients->fieldIndex(QString::fromLatin1(ClientsQuery::kIdField));
        const int lnr = mClients->fieldIndex(QString::fromLatin1(ClientsQuery::kLnrField));
        const int bonus = mClients->fieldIndex(QStringLiteral("CLIENTISBONUS"));
        const int email = mClients->fieldIndex(QStringLiteral("WBC_EMAIL"));
        for (int row = 0; row < mClients->recordCount(); ++row)
            if (mClients->value(row, tick).toInt() == 1)
                clients.append({mClients->value(row, id).toInt(), mClients->value(row, lnr).toInt() == 1,
                                mClients->value(row, bonus).toInt() == 1,
                                mClients->value(row, email).toString()});
    }
    // Taken before refresh so the same client can be found again afterwards.
    const QVariant current = currentClientId();
    db::Session* session = mDm.session();
    db::Package* pkg = mDm.queries().TEV_UTILS;
    QString error;
    // One transaction: a client that fails part-way leaves every client as it was.
    try {
        db::inTransaction(*session, [&] {
            for (const GroupClient& client : clients)
                pkg->execProc(QStringLiteral("update_client_from_group"),
                              groupParams(choice, settings, client));
        });
    } catch (const std::exception& e) {
        // The error is kept instead of thrown so the list is still read again and relocated; the
        // message comes last, over the refreshed list.
        error = ErrorText(e);
    }
    mClients->refresh();
    setSelectedCount(0);
    if (!current.isNull())
        mClients->locate(ClientsQuery::kIdField, current);
    if (!error.isNull())
        lang::ShowMsgBox(window(), error, 2);
}

void ClientsListPane::actEditMaxLimitsExecute()
{
    const QVariant id = currentClientId();
    // Without a current client the limits editor is not opened.
    if (!id.isNull())
        TfrmLimitsEdit::ShowClientLimits(mDm, id.toInt(), window());
}

// ---------------------------------------------------------------------------------------------
// Texts

void ClientsListPane::applyTexts()
{
    // The grid gets its caption as a hint and an empty tool tip.
    ui->grdClients->setHint(lang::tr(u"rstrClients"));
    ui->grdClients->setToolTip(QString());
    ui->edtDescription->setToolTip(lang::tr(u"rstrDescr"));
    ui->edtDescription->setAccessibleName(lang::tr(u"rstrDescr"));
    ui->rgSrc->setTitle(lang::tr(u"rstrSrc"));
    ui->rbSrcOC->setText(lang::tr(u"rstrOC"));
    ui->rbSrcLC->setText(lang::tr(u"rstrLC"));
    ui->rbSrcOCandLC->setText(lang::tr(u"rstrOCandLC"));
    ui->rgClientsType->setTitle(lang::tr(u"rstrClientsType"));
    ui->rbTypeFirms->setText(lang::tr(u"rstrFirms"));
    ui->rbTypePrivate->setText(lang::tr(u"rstrPrivate"));
    ui->rbTypeAll->setText(lang::tr(u"rstrAll"));
}
