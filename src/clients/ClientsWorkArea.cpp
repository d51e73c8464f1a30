/*
 * Builds the clients work area. It owns the clients query, the emitent bar, the list pane and a
 * detail pane that shows the logins, journal or describes dataset. Which one shows is chosen by a
 * button group mirrored in checkable actions. OpenEmitentData reopens the clients and shared
 * emitent queries. The shown detail dataset is reopened only when the current client id differs
 * from mPaneClientId, and mOpening stops that while queries are being reopened. ActionRows binds
 * each command to the pane method it runs, UpdateActions sets enabled and visible states, and
 * window shortcuts move focus and cycle panes.
 */
#include "ClientsWorkArea.h"

#include "Catalogue.h"
#include "ClientsListPane.h"
#include "ClientsQuery.h"
#include "DBGrid.h"
#include "DescribesPane.h"
#include "DetailPane.h"
#include "EmitentBar.h"
#include "JournalPane.h"
#include "LoginsPane.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "Session.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "ui_ClientsWorkArea.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

namespace {

// A null pointer counts as having no rows.
bool hasRows(const db::Dataset* ds)
{
    return ds && ds->isOpen() && !ds->isEmpty();
}

} // namespace

ClientsWorkArea::ClientsWorkArea(TdmMain& dm, QWidget* window)
    : QWidget(window), mDm(dm), ui(std::make_unique<Ui::ClientsWorkArea>()), mClients(new db::Query(window))
{
    // The query is set up before the list pane connects to its signals and binds it to the grid.
    ClientsQuery::Setup(*mClients);
    // Made before the area's own controls, the bar and the list come first in the tab order.
    mEmitent = new EmitentBar(dm, this);
    mList = new ClientsListPane(dm, mClients, this);
    ui->setupUi(this);
    ui->layMain->insertWidget(0, mEmitent);
    ui->layMain->insertWidget(1, mList->filterBar());
    ui->layClients->insertWidget(0, mList, 1);
    mDetail = new DetailPane(ui->splDetail);
    ui->splDetail->addWidget(mDetail);
    // The panes ask the area for the current client each time they open rather than keeping a
    // copy.
    auto client = [this] { return currentClientId(); };
    mLogins = std::make_unique<LoginsPane>(dm, this, client);
    mJournal = std::make_unique<JournalPane>(dm, client);
    mDescribes = std::make_unique<DescribesPane>(dm, this, client);

    createActions();
    createKeys();
    ui->navClients->setDataset(mClients);

    connect(mEmitent->button(), &QAbstractButton::clicked, this, &ClientsWorkArea::btnSelectEmitentClick);
    connect(ui->btnLogins, &QToolButton::clicked, this, [this] { paneButtonClicked(Pane::Logins); });
    connect(ui->btnJournal, &QToolButton::clicked, this, [this] { paneButtonClicked(Pane::Journal); });
    connect(ui->btnDescribes, &QToolButton::clicked, this, [this] { paneButtonClicked(Pane::Describes); });
    // Each move or refresh through the navigator reopens the logins dataset, whichever pane is
    // shown; the other buttons do nothing here.
    connect(ui->navClients, &RecordNavigator::clicked, this, [this](RecordNavigator::Button button) {
        switch (button) {
        case RecordNavigator::nbFirst:
        case RecordNavigator::nbPrior:
        case RecordNavigator::nbNext:
        case RecordNavigator::nbLast:
        case RecordNavigator::nbRefresh:
            mLogins->open();
            break;
        default:
            break;
        }
    });

    connect(mList, &ClientsListPane::clientChanged, this, &ClientsWorkArea::currentClientChanged);
    connect(mList, &ClientsListPane::selectedCountChanged, this, &ClientsWorkArea::selectedCountChanged);
    // The edit runs only while its action is enabled, so Enter or a double click on an empty list
    // does nothing.
    connect(mList, &ClientsListPane::editRequested, this, [this] {
        if (actEditClient()->isEnabled())
            actEditClient()->trigger();
    });
    connect(mDetail, &DetailPane::rowActivated, this, &ClientsWorkArea::detailRowActivated);

    // The grid side gets two parts of extra height for the detail side's one. For example, 300
    // extra pixels split 200 and 100.
    ui->splDetail->setStretchFactor(0, 2);
    ui->splDetail->setStretchFactor(1, 1);
    // Starts hidden, to match actHideDetail being checked in createActions.
    mDetail->hide();
    ApplyLanguage();
}

ClientsWorkArea::~ClientsWorkArea() = default;

RecordNavigator* ClientsWorkArea::navClients() const
{
    return ui->navClients;
}

QAbstractButton* ClientsWorkArea::paneButton(Pane pane) const
{
    switch (pane) {
    case Pane::Logins:
        return ui->btnLogins;
    case Pane::Journal:
        return ui->btnJournal;
    case Pane::Describes:
        return ui->btnDescribes;
    case Pane::None:
        break;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Commands

const QList<framework::ActionRow<ClientsWorkArea>>& ClientsWorkArea::ActionRows()
{
    // Each factory turns a pane method into a callable on the area. The rows capture no area, so
    // one static table serves every instance.
    auto pane = [](Pane p) { return [p](ClientsWorkArea& area) { area.pressPaneButton(p); }; };
    // Commands of the panes run on the pane they act on.
    auto list = [](void (ClientsListPane::*run)()) {
        return [run](ClientsWorkArea& area) { (area.mList->*run)(); };
    };
    auto logins = [](void (LoginsPane::*run)()) {
        return [run](ClientsWorkArea& area) { (area.mLogins.get()->*run)(); };
    };
    auto describes = [](void (DescribesPane::*run)()) {
        return [run](ClientsWorkArea& area) { (area.mDescribes.get()->*run)(); };
    };
    // Built once, on the first call.
    static const QList<framework::ActionRow<ClientsWorkArea>> rows = {
        // Detail panes
        {Cmd::actShowLogins, u"rstrShowLogins", {}, nullptr, {}, pane(Pane::Logins)},
        {Cmd::actShowJournal, u"rstrhowJournal", {}, nullptr, {}, pane(Pane::Journal)},
        {Cmd::actShowDescribes, u"rstrClientDescribes", {}, nullptr, {}, pane(Pane::Describes)},
        {Cmd::actHideDetail, u"rstrHideDetail", {}, nullptr, {}, pane(Pane::None)},
        // Ticks
        {Cmd::acSelectAll,
         u"rstrCheckAll",
         {},
         "edit-select-all",
         {},
         list(&ClientsListPane::acSelectAllExecute)},
        {Cmd::acSelectNone,
         u"rstrUnCheckAll",
         {},
         "edit-clear-all",
         {},
         list(&ClientsListPane::acSelectNoneExecute)},
        {Cmd::acInvertSelection,
         u"rstrInvertCheck",
         {},
         "object-flip-horizontal",
         {},
         list(&ClientsListPane::acInvertSelectionExecute)},
        // Clients
        {Cmd::actEditClient,
         u"rstrEditClient",
         {},
         "document-properties",
         {},
         list(&ClientsListPane::actEditClientExecute)},
        {Cmd::acEditClientKind,
         u"vrstrEditClientGroup",
         {},
         "accessories-text-editor",
         {},
         list(&ClientsListPane::acEditClientKindExecute)},
        {Cmd::actEditMaxLimits,
         u"vrstrEditMaxLimits",
         {},
         "document-page-setup",
         {},
         list(&ClientsListPane::actEditMaxLimitsExecute)},
        {Cmd::acSendInvitations,
         u"vrstrInvitationSending",
         {},
         "mail-send",
         {},
         list(&ClientsListPane::acSendInvitationsExecute)},
        // Logins
        {Cmd::acAddLogin, u"rstrAddLogin", {}, "list-add", {}, logins(&LoginsPane::add)},
        {Cmd::actEditLogin, u"rstrChangeLogin", {}, "accessories-text-editor", {}, logins(&LoginsPane::edit)},
        {Cmd::actEditPassLogin,
         u"rstrEditPassLogin",
         {},
         "dialog-password",
         {},
         logins(&LoginsPane::editPassword)},
        {Cmd::actResetLock,
         u"vrstrUnlockLogin",
         u"vrstrUnlockLoginHint",
         "changes-allow",
         {},
         logins(&LoginsPane::resetLock)},
        // Subscriptions
        {Cmd::actAddDescribe, u"rstrCreateDescribe", {}, "list-add", {}, describes(&DescribesPane::add)},
        {Cmd::actEditDescribe,
         u"rstrEditDescribeCaption",
         {},
         "accessories-text-editor",
         {},
         describes(&DescribesPane::edit)},
        {Cmd::actDelDescribe,
         u"rstrDeleteDescribeCaption",
         {},
         "list-remove",
         {},
         describes(&DescribesPane::remove)},
    };
    return rows;
}

void ClientsWorkArea::createActions()
{
    mActions.create(this, ActionRows());
    // The four show/hide actions form one exclusive group; actHideDetail is the one checked when
    // no pane shows.
    mPaneGroup = new QActionGroup(this);
    for (const char* name :
         {Cmd::actShowLogins, Cmd::actShowJournal, Cmd::actShowDescribes, Cmd::actHideDetail}) {
        QAction& a = mActions.action(name);
        a.setCheckable(true);
        mPaneGroup->addAction(&a);
    }
    actHideDetail()->setChecked(true);

    QToolBar* clientsTools = mList->toolBar();
    mActions.addTo(clientsTools, {Cmd::acSelectAll, Cmd::acSelectNone, Cmd::acInvertSelection,
                                  framework::ActionTable::kSeparator, Cmd::actEditClient,
                                  Cmd::acEditClientKind, Cmd::actEditMaxLimits, Cmd::acSendInvitations});
    // Long captions: their buttons show the icon, the caption is the tool tip.
    for (QAction* a : {acEditClientKind(), actEditMaxLimits()})
        if (auto* button = qobject_cast<QToolButton*>(clientsTools->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Login and describe commands share the detail tool bar; UpdateActions shows only those of the
    // pressed button.
    mActions.addTo(mDetail->toolBar(),
                   {Cmd::acAddLogin, Cmd::actEditLogin, Cmd::actEditPassLogin, Cmd::actResetLock,
                    Cmd::actAddDescribe, Cmd::actEditDescribe, Cmd::actDelDescribe});
}

// UpdateActions shows the login or describe commands according to the pressed button, so with one
// button pressed only one of the two edits can pass its visibility test.
void ClientsWorkArea::detailRowActivated()
{
    if (actEditLogin()->isEnabled() && actEditLogin()->isVisible())
        actEditLogin()->trigger();
    if (actEditDescribe()->isEnabled() && actEditDescribe()->isVisible())
        actEditDescribe()->trigger();
}

// ---------------------------------------------------------------------------------------------
// Keys

void ClientsWorkArea::createKeys()
{
    // Anywhere in the window: the keys are how the area is reached without the mouse.
    auto key = [this](QList<QKeySequence> keys, auto run) {
        // Window-wide context lets the keys work wherever the focus is in the window.
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, run);
    };
    key({QKeySequence(Qt::Key_F6)}, [this] { moveFocusToPane(1); });
    key({QKeySequence(Qt::SHIFT | Qt::Key_F6)}, [this] { moveFocusToPane(-1); });
    key({QKeySequence(Qt::CTRL | Qt::Key_Tab)}, [this] { switchPane(1); });
    // Shift+Tab arrives as Backtab.
    key({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
        [this] { switchPane(-1); });
}

// The stops, in order, are the list grid, the detail grid when it is visible, and the pane switch.
// For example, with all three present, focus in the list and step -1 gives (0 - 1 + 3) % 3 = 2,
// the switch. Focus outside every stop goes to the first stop going forward, or the last going
// back.
void ClientsWorkArea::moveFocusToPane(int step)
{
    // The switch is reached at its pressed button, else at its first one.
    QAbstractButton* paneSwitch = nullptr;
    for (Pane p : {Pane::Logins, Pane::Journal, Pane::Describes}) {
        QAbstractButton* b = paneButton(p);
        // The first visible button is kept unless a later visible one is checked.
        if (b->isVisibleTo(this) && (!paneSwitch || b->isChecked()))
            paneSwitch = b;
    }
    QList<QWidget*> stops{mList->grid()};
    if (mDetail->isVisibleTo(this))
        stops.append(mDetail->grid());
    if (paneSwitch)
        stops.append(paneSwitch);

    // Where the focus is now: inside a pane counts as its grid, any button of the switch as the switch.
    QWidget* focus = QApplication::focusWidget();
    int at = -1;
    if (focus && (focus == mList || mList->isAncestorOf(focus)))
        at = 0;
    else if (focus && (focus == mDetail || mDetail->isAncestorOf(focus)))
        at = stops.indexOf(mDetail->grid());
    else if (focus && (focus == ui->btnLogins || focus == ui->btnJournal || focus == ui->btnDescribes))
        at = stops.indexOf(paneSwitch);
    const int count = int(stops.size());
    const int next = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    // The reason matches the direction, so widgets that react to tab focus behave as with Tab or
    // Shift+Tab.
    stops[next]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Cycles only through visible buttons. For example, with the describes button hidden, mPane
// Journal and step 1, the offered list is [Logins, Journal] and next = (1 + 1 + 2) % 2 = 0,
// Logins. With no pane shown it starts at the first or last.
void ClientsWorkArea::switchPane(int step)
{
    QList<Pane> offered;
    for (Pane p : {Pane::Logins, Pane::Journal, Pane::Describes})
        if (paneButton(p)->isVisibleTo(this))
            offered.append(p);
    if (offered.isEmpty())
        return;
    const int count = int(offered.size());
    const int at = int(offered.indexOf(mPane));
    const int next = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    // As the pane's command does: it presses the pane's button.
    switch (offered[next]) {
    case Pane::Logins:
        actShowLogins()->trigger();
        break;
    case Pane::Journal:
        actShowJournal()->trigger();
        break;
    case Pane::Describes:
        actShowDescribes()->trigger();
        break;
    case Pane::None:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Emitent

void ClientsWorkArea::OpenEmitentData()
{
    // The caption follows the chosen emitent before its data opens, as the status bar does: a
    // failed open leaves both naming the same emitent.
    mEmitent->rememberCurrent();
    const int emitentId = mEmitent->CurrentEmitentId();
    SharedQueries& q = mDm.queries();
    const int rpt = ClientsQuery::ReportNameSwitch(mDm.GetConfigValue(QStringLiteral("SHOW_REPORT_NAME")));
    // While mOpening is set, currentClientChanged does not reopen detail panes for every signal
    // the reopening queries send; it is cleared on failure before the error goes on.
    mOpening = true;
    try {
        mClients->close();
        mClients->setParam(ClientsQuery::kEmitentParam, emitentId);
        mClients->setParam(ClientsQuery::kReportNameParam, rpt);
        mClients->open();
        // The shared point-of-sale and transaction type queries follow the same emitent.
        for (db::Query* query : {q.oquPOSes, q.oquTrnTypes}) {
            query->close();
            query->setParam(SharedQueries::EmitentData::kEmitentParam, emitentId);
            query->open();
        }
    } catch (...) {
        mOpening = false;
        throw;
    }
    mOpening = false;
    // The id is recorded before the panes open, so the closing currentClientChanged sees no change
    // and only updates the description. The logins dataset is always opened; the other shown pane
    // is opened as well.
    mPaneClientId = currentClientId();
    mLogins->open();
    if (mPane == Pane::Journal)
        mJournal->open();
    else if (mPane == Pane::Describes)
        mDescribes->open();
    currentClientChanged();
}

void ClientsWorkArea::btnSelectEmitentClick()
{
    // A cancelled pick changes nothing.
    if (!mEmitent->pickAnother())
        return;
    emit emitentChanged();
    OpenEmitentData();
    // The commit is reached only if OpenEmitentData did not throw.
    mDm.session()->commit();
}

// ---------------------------------------------------------------------------------------------
// Detail pane

db::Dataset* ClientsWorkArea::paneDataset(Pane pane) const
{
    switch (pane) {
    case Pane::Logins:
        return mLogins->dataset();
    case Pane::Journal:
        return mJournal->dataset();
    case Pane::Describes:
        return mDescribes->dataset();
    case Pane::None:
        break;
    }
    return nullptr;
}

void ClientsWorkArea::paneButtonClicked(Pane pane)
{
    QAbstractButton* button = paneButton(pane);
    // The click has already toggled the button, so its checked state says whether the pane is
    // being shown. A button going up leaves all buttons up and checks actHideDetail.
    const bool down = button->isChecked();
    // One group: a button going down raises the others; all may be up.
    for (Pane other : {Pane::Logins, Pane::Journal, Pane::Describes})
        if (other != pane && down)
            paneButton(other)->setChecked(false);
    try {
        switch (pane) {
        case Pane::Logins:
            (down ? actShowLogins() : actHideDetail())->setChecked(true);
            ShowLoginsPane(down);
            break;
        case Pane::Journal:
            (down ? actShowJournal() : actHideDetail())->setChecked(true);
            ShowJournalPane(down);
            break;
        case Pane::Describes:
            (down ? actShowDescribes() : actHideDetail())->setChecked(true);
            ShowDescribesPane(down);
            break;
        case Pane::None:
            break;
        }
    } catch (...) {
        // A pane that could not open is not left pressed.
        pressPaneButton(Pane::None);
        throw;
    }
}

void ClientsWorkArea::pressPaneButton(Pane pane)
{
    if (pane == Pane::None) {
        for (Pane p : {Pane::Logins, Pane::Journal, Pane::Describes})
            paneButton(p)->setChecked(false);
        actHideDetail()->setChecked(true);
        mPane = Pane::None;
        mDetail->hide();
        return;
    }
    QAbstractButton* button = paneButton(pane);
    // A hidden button, such as describes when not available, cannot be pressed from a command or
    // key.
    if (!button->isVisibleTo(this))
        return;
    // setChecked does not emit clicked, so the click path is run directly.
    button->setChecked(true);
    paneButtonClicked(pane);
}

void ClientsWorkArea::showPane(Pane pane, bool show)
{
    if (show) {
        DBGrid* grid = mDetail->grid();
        // mPane and mPaneClientId are set before the dataset opens, so the next client change
        // compares against this client.
        mPane = pane;
        mPaneClientId = currentClientId();
        switch (pane) {
        case Pane::Logins:
            mDetail->showDataset(paneDataset(pane), lang::tr(u"rstrLogins"));
            mLogins->open();
            actEditLogin()->setEnabled(true);
            actEditPassLogin()->setEnabled(true);
            break;
        case Pane::Journal:
            mDetail->showDataset(paneDataset(pane), lang::tr(u"rstrVisitedLogs"));
            mJournal->open();
            actEditLogin()->setEnabled(false);
            actEditPassLogin()->setEnabled(false);
            break;
        case Pane::Describes:
            mDetail->showDataset(paneDataset(pane), lang::tr(u"rstrClientDescribes"));
            mDescribes->open();
            actAddDescribe()->setEnabled(false);
            actEditDescribe()->setEnabled(false);
            break;
        case Pane::None:
            break;
        }
        // The tool tip takes the grid's hint as it stands after showDataset.
        grid->setToolTip(grid->hint());
    } else if (mPane == pane) {
        // Hiding clears mPane only when this pane was the shown one.
        mPane = Pane::None;
    }
    mDetail->setVisible(show);
}

void ClientsWorkArea::ShowLoginsPane(bool show)
{
    showPane(Pane::Logins, show);
}

void ClientsWorkArea::ShowJournalPane(bool show)
{
    showPane(Pane::Journal, show);
}

void ClientsWorkArea::ShowDescribesPane(bool show)
{
    showPane(Pane::Describes, show);
}

void ClientsWorkArea::reopenShownPane()
{
    // Picks the pane by its pressed button, not by mPane.
    if (ui->btnLogins->isChecked())
        mLogins->open();
    else if (ui->btnJournal->isChecked())
        mJournal->open();
    else if (ui->btnDescribes->isChecked())
        mDescribes->open();
}

void ClientsWorkArea::currentClientChanged()
{
    mList->showDescription();
    // The description always follows; the pane is not reopened while queries are opening or
    // without a connection.
    if (mOpening || !mDm.session()->connected())
        return;
    const QVariant id = currentClientId();
    // The same client, or null against null on an empty list, leaves the shown pane as it is.
    if (id == mPaneClientId)
        return;
    mPaneClientId = id;
    reopenShownPane();
}

// ---------------------------------------------------------------------------------------------
// Texts and action state

void ClientsWorkArea::ApplyLanguage()
{
    const bool clientsOpen = mClients->isOpen();
    const QVariant clientId = currentClientId();
    // The macros are SQL literals, so the query is closed and reopened to take the new language;
    // the current client is found again by id.
    mOpening = true;
    try {
        if (clientsOpen)
            mClients->close();
        ClientsQuery::ApplyTexts(*mClients);
        if (clientsOpen) {
            mClients->open();
            if (!clientId.isNull())
                mClients->locate(ClientsQuery::kIdField, clientId);
        }
    } catch (...) {
        mOpening = false;
        throw;
    }
    mOpening = false;
    // Runs after mOpening is cleared, so the pane reopens only if relocation ended on another
    // client.
    currentClientChanged();
    mLogins->applyTexts();

    mList->applyTexts();
    mEmitent->applyTexts();
    ui->btnLogins->setText(lang::tr(u"rstrLogins"));
    ui->btnJournal->setText(lang::tr(u"rstrVisitedLogs"));
    ui->btnDescribes->setText(lang::tr(u"rstrClientDescribes"));
    // The shown pane's hint is translated again to match its button.
    if (mPane != Pane::None)
        mDetail->setHint(lang::tr(mPane == Pane::Logins    ? u"rstrLogins"
                                  : mPane == Pane::Journal ? u"rstrVisitedLogs"
                                                           : u"rstrClientDescribes"));

    mActions.applyTexts();
}

void ClientsWorkArea::UpdateActions(bool describesAvailable)
{
    // An unavailable describes button is hidden as well as disabled, so switchPane and
    // pressPaneButton skip it.
    ui->btnDescribes->setVisible(describesAvailable);
    ui->btnDescribes->setEnabled(describesAvailable);

    const bool clients = hasRows(mClients);
    const bool loginsDown = ui->btnLogins->isChecked();
    const bool describesDown = ui->btnDescribes->isChecked();
    const bool details = hasRows(mDetail->grid()->dataset());
    // A pressed button is not enough: the detail must also be visible for its commands to work.
    const bool loginsShown = mPane == Pane::Logins && mDetail->isVisibleTo(this);
    const bool describesShown = mPane == Pane::Describes && mDetail->isVisibleTo(this);

    actEditClient()->setEnabled(clients);
    acAddLogin()->setEnabled(clients);
    actEditMaxLimits()->setEnabled(clients);
    for (QAction* a : {actEditLogin(), actResetLock(), actEditPassLogin()})
        a->setEnabled(loginsShown && details);
    actAddDescribe()->setEnabled(clients && describesShown);
    actEditDescribe()->setEnabled(clients && describesShown && details);
    actDelDescribe()->setEnabled(clients && describesShown && details);

    // Visibility follows the pressed button while enablement follows the data. For example, with
    // logins pressed and an empty client list, acAddLogin shows but is disabled.
    for (QAction* a : {acAddLogin(), actEditLogin(), actEditPassLogin(), actResetLock()})
        a->setVisible(loginsDown);
    for (QAction* a : {actAddDescribe(), actEditDescribe(), actDelDescribe()})
        a->setVisible(describesDown);

    // Invitations and the group edit act on ticked clients, so they need at least one tick.
    acSendInvitations()->setEnabled(SelectedCount() != 0);
    acEditClientKind()->setEnabled(SelectedCount() != 0);
    // Only logins and describes have commands; the journal shows no tool bar.
    mDetail->toolBar()->setVisible(loginsDown || describesDown);
}
