/*
 * The console's main window builds its commands, menus, toolbars and five status panels around a
 * ClientsWorkArea. On its first show it binds the shared queries to the session, restores saved
 * sort orders, opens the emitent data and checks the database version. User rights, bonus module
 * presence and service binding decide which commands are visible, and actMainUpdate rechecks them
 * on each idle update. Terminate saves the sort orders, hides the window and emits terminated
 * instead of closing. After that, mTerminated stops the idle updates and the close-time save.
 */
#include "TfrmMain.h"

#include "AboutDialog.h"
#include "Catalogue.h"
#include "ClientsWorkArea.h"
#include "CommandTable.h"
#include "ComputerName.h"
#include "ConnectionSettings.h"
#include "DBGrid.h"
#include "DbHelpers.h"
#include "FormEnvironment.h"
#include "FrameworkFiles.h"
#include "IniFile.h"
#include "MainRules.h"
#include "MessageDialogs.h"
#include "Mnemonics.h"
#include "ModalRunner.h"
#include "OraError.h"
#include "Package.h"
#include "Query.h"
#include "ReferenceWindows.h"
#include "ServiceManager.h"
#include "Session.h"
#include "SharedQueries.h"
#include "SortOrderStore.h"
#include "TTranslator.h"
#include "TdmMain.h"
#include "TfmADBonusRanges.h"
#include "TfmConfig.h"
#include "TfmMailEdit.h"
#include "TfmManager.h"
#include "TfmSettings.h"
#include "TfmTEVWebReports.h"
#include "TfrmCouponsArchive.h"
#include "TfrmEmitentSelect.h"
#include "TfrmNews.h"
#include "TfrmShemaForm.h"
#include "WebLanguageMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// The scope under which the order of every sorted query is both restored and saved.
constexpr char kSortScope[] = "tev";
// The Russian language id. Its menu item is always added first, and this id counts as a known
// language even when the translator lists no record for it.
constexpr int kRussian = 25;
// Minimum widths of the status panels, in the order server, user, scheme, emitent and branch.
constexpr int kPanelWidths[5] = {400, 150, 150, 125, 50};

// Oracle errors give their own message; any other exception gives what() read as UTF-8.
QString exceptionText(const std::exception& e)
{
    if (const auto* ora = dynamic_cast<const db::OraError*>(&e))
        return ora->message();
    return QString::fromUtf8(e.what());
}

} // namespace

TfrmMain::TfrmMain(TdmMain& dm, QWidget* parent) : TfmMainTEV(parent), mDm(dm)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Window);
    setModal(false);
    setSizeGripEnabled(false);
    framework::setCurrentLanguageId(mDm.LanguageId());
    framework::setApplicationMainWindow(this);

    // The work area is created before the commands, menus and toolbars, because createToolBars
    // adds actions to its toolbar and grids.
    mWorkArea = new ClientsWorkArea(dm, this);
    mWorkArea->setInvitationComposer(
        [&dm](QWidget* owner, const TInvitationList& clients) { TfmMailEdit::Execute(dm, clients, owner); });
    createCommands();
    createMenus();
    createToolBars();
    createStatusBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mMenuBar);
    layout->addWidget(mToolBar);
    layout->addWidget(mWorkArea, 1);
    layout->addWidget(mStatusBar);

    connect(mWorkArea, &ClientsWorkArea::emitentChanged, this, &TfrmMain::updateEmitentPanels);
    // A change in the selection asks for an action update, so commands that depend on the
    // selection are refreshed.
    connect(mWorkArea, &ClientsWorkArea::selectedCountChanged, this, &TTevBaseForm::requestActionsUpdate);
    resize(1200, 760);
    ensureCreated();
}

TfrmMain::~TfrmMain()
{
    framework::resetCurrentLanguageId();
    // Another window may have become the main window since, so only a pointer to this window is
    // cleared.
    if (framework::applicationMainWindow() == this)
        framework::setApplicationMainWindow(nullptr);
}

int TfrmMain::CurrentEmitentId() const
{
    return mWorkArea->CurrentEmitentId();
}

bool TfrmMain::AllEmitents() const
{
    return mWorkArea->AllEmitents();
}

int TfrmMain::SelectedCount() const
{
    return mWorkArea->SelectedCount();
}

QAction* TfrmMain::command(const QString& name) const
{
    const QByteArray latin = name.toLatin1();
    return &mCommands.action(std::string_view(latin.constData(), size_t(latin.size())));
}

QMenu* TfrmMain::menu(const QString& name) const
{
    QMenu* m = mMenus.value(name);
    // An unknown name is an error, reported as std::out_of_range with the name in the message.
    if (!m)
        throw std::out_of_range("TfrmMain: no menu \"" + name.toStdString() + "\"");
    return m;
}

QString TfrmMain::statusPanelText(int panel) const
{
    // A panel index outside 0..4 gives an empty string.
    return panel >= 0 && panel < 5 ? mPanels[panel]->text() : QString();
}

// ---------------------------------------------------------------------------------------------
// Construction

void TfrmMain::createCommands()
{
    // The coupons archive action is not part of MainCommands; its Russian caption is set here
    // directly.
    mCommands.create(this, MainCommands());
    mCouponsArchive = new QAction(QStringLiteral("Перенос талонов в архив"), this);
    mCouponsArchive->setObjectName(QStringLiteral("miArchiveCoupons"));
    connect(mCouponsArchive, &QAction::triggered, this, [this] { ShowCouponsArchive(mDm, this); });
}

QMenu* TfrmMain::addMenu(QMenu* parent, const char* name)
{
    // Menus start with empty titles, which ApplyLanguage sets later. Each menu is registered under
    // its object name for lookups through menu().
    QMenu* m = parent ? parent->addMenu(QString()) : mMenuBar->addMenu(QString());
    m->setObjectName(QString::fromLatin1(name));
    mMenus.insert(m->objectName(), m);
    return m;
}

void TfrmMain::createMenus()
{
    using namespace MainCmd;
    constexpr auto separator = framework::ActionTable::kSeparator;
    mMenuBar = new QMenuBar(this);

    QMenu* connection = addMenu(nullptr, MainMenu::mnConnection);
    // The order of each list is the order of the items in the menu, and kSeparator places a
    // separator.
    mCommands.addTo(connection, {actReconnect, actChangeScheme, separator, actExit});

    QMenu* settings = addMenu(nullptr, MainMenu::mnSettings);
    mCommands.addTo(settings, {acSettings, actExchangeSettings, acEmitentSelect});
    // Adding items before and after each submenu gives Settings this order: settings, exchange,
    // emitent, the transaction report submenu, terms, a separator, interface languages, web
    // languages, a separator, register services.
    QMenu* trnReport = addMenu(settings, MainMenu::mnTrnReportSettings);
    mCommands.addTo(trnReport, {acTrnTypes, acTrnTypeGroup, acSchemesForWeb});
    mCommands.addTo(settings, {acTermsForWeb, separator});
    QMenu* langs = addMenu(settings, MainMenu::mnLangs);
    // The group makes the language items exclusive. Any item triggered in the languages menu goes
    // to InterfaceLanguageClick.
    mLanguageGroup = new QActionGroup(this);
    mLanguageGroup->setExclusive(true);
    connect(langs, &QMenu::triggered, this, &TfrmMain::InterfaceLanguageClick);
    // The web languages menu stays empty here; FillWebLanguages fills it once a session is
    // connected.
    addMenu(settings, MainMenu::mnWebLangs);
    mCommands.addTo(settings, {separator, actRegisterServices});

    QMenu* objects = addMenu(nullptr, MainMenu::mnObjects);
    mCommands.addTo(objects, {acPOSes, acHelp, actReports, acDRRequest});
    QMenu* bonus = addMenu(objects, MainMenu::mnBonusRanges);
    mCommands.addTo(bonus, {acADBonusRangePrMes, acADBonusRangePopravka});
    mCommands.addTo(objects, {acFeedbackMessages, acEventsJournal, actManager});
    QMenu* news = addMenu(objects, MainMenu::mnNews);
    mCommands.addTo(news, {actShowNews, actShowEditGroupForNews});
    objects->addAction(mCouponsArchive);

    QMenu* help = addMenu(nullptr, MainMenu::mnHelp);
    mCommands.addTo(help, {actAbout});
}

void TfrmMain::createToolBars()
{
    using namespace MainCmd;
    constexpr auto separator = framework::ActionTable::kSeparator;
    mToolBar = new QToolBar(this);
    mToolBar->setObjectName(QStringLiteral("tbMain"));
    mToolBar->setIconSize(QSize(16, 16));
    mToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mCommands.addTo(mToolBar, {actReconnect, actChangeScheme, separator, acSettings, acEmitentSelect,
                               actReports, acDRRequest, separator, actExit});

    // The grid tools of the work area: icons only.
    acFind()->setIcon(framework::themeIcon(QStringLiteral("edit-find")));
    acSort()->setIcon(framework::themeIcon(QStringLiteral("view-sort-ascending")));
    acFilter()->setIcon(framework::themeIcon(QStringLiteral("edit-find-replace")));
    acReport()->setIcon(framework::themeIcon(QStringLiteral("document-print-preview")));
    QToolBar* clients = mWorkArea->clientsToolBar();
    clients->addSeparator();
    // The grid tools are appended to the work area's clients toolbar after a separator. The loop
    // then switches their buttons to icon only, while the main toolbar keeps text beside its
    // icons.
    gridActions().addTo(clients, {Cmd::acFind, Cmd::acSort, Cmd::acFilter, Cmd::acReport});
    for (QAction* a : {acFind(), acSort(), acFilter(), acReport()})
        if (auto* button = qobject_cast<QToolButton*>(clients->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // Pop-up menus of the two grids.
    using Area = ClientsWorkArea::Cmd;
    const framework::ActionTable& area = mWorkArea->actionTable();
    DBGrid* grdClients = mWorkArea->grdClients();
    // With ActionsContextMenu the actions added to a grid become its pop-up menu, in the order
    // they were added.
    grdClients->setContextMenuPolicy(Qt::ActionsContextMenu);
    area.addTo(grdClients,
               {Area::actShowLogins, Area::actShowJournal, separator, Area::actHideDetail, separator});
    gridActions().addTo(grdClients, {Cmd::acFind, Cmd::acSort, Cmd::acFilter, Cmd::acReport});
    // Register services also appears in the clients grid's menu; actMainUpdate decides whether it
    // is visible.
    mCommands.addTo(grdClients, {actRegisterServices});
    DBGrid* grdDetail = mWorkArea->grdDetail();
    grdDetail->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The detail grid's menu has find, sort and filter but no report.
    gridActions().addTo(grdDetail, {Cmd::acFind, Cmd::acSort, Cmd::acFilter});
}

void TfrmMain::createStatusBar()
{
    mStatusBar = new QStatusBar(this);
    mStatusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 5; ++i) {
        mPanels[i] = new QLabel(mStatusBar);
        mPanels[i]->setObjectName(QStringLiteral("stbPanel%1").arg(i + 1));
        mPanels[i]->setMinimumWidth(kPanelWidths[i]);
        mStatusBar->addWidget(mPanels[i]);
    }
    // The stretching widget takes the remaining width, so the five panels stay packed on the left
    // at their minimum widths.
    mStatusBar->addWidget(new QWidget(mStatusBar), 1);
}

void TfrmMain::acADBonusRangeExecute(QAction& command)
{
    // The command's object name picks the bonus type: acADBonusRangePrMes gives 0, and any other
    // gives 1.
    const int bonusType = command.objectName() == QLatin1String(MainCmd::acADBonusRangePrMes) ? 0 : 1;
    ShowBonusRanges(this, mDm.session(), mDm.ActiveScheme(), bonusType);
}

void TfrmMain::acEmitentSelectExecute()
{
    db::Query* list = mDm.queries().oqEmitentSelect;
    // The current emitent is the id of the open list's row, or the work area's emitent when the
    // list is closed or empty. The list is then reopened positioned on that emitent.
    const int current = list->isOpen() && !list->isEmpty()
                            ? int(list->asInteger(SharedQueries::EmitentSelect::kIdField))
                            : mWorkArea->CurrentEmitentId();
    mWorkArea->OpenEmitentList(current);
    {
        // The settings window lives in its own block, so it is destroyed before the list is moved
        // back to the starting row.
        TfrmEmitentSelect window(mDm, this);
        framework::execModal(window);
    }
    // The settings window moves through the same list: back to the row it was opened on.
    if (list->isOpen())
        list->locate(QString::fromLatin1(SharedQueries::EmitentSelect::kIdField), current);
}

void TfrmMain::acHelpExecute()
{
    db::Query* help = mDm.queries().oqHelpType;
    // Closing and reopening re-reads the help types before the help editor is shown.
    help->close();
    help->open();
    reference::ShowHelpEdit(this, mDm);
}

void TfrmMain::actManagerExecute()
{
    reference::ShowManagers(this, mDm);
}

void TfrmMain::actShowNewsExecute()
{
    reference::ShowNews(this, mDm);
}

void TfrmMain::actShowEditGroupForNewsExecute()
{
    reference::ShowEditGroupForNews(this, mDm);
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void TfrmMain::FormCreate()
{
    // mInitialized stays false until InitWorkspace succeeds, and until then actMainUpdate does
    // nothing.
    mInitialized = false;
    FillInterfaceLanguages();
    ApplyUserRights();
}

void TfrmMain::SetupCaptions()
{
    ApplyLanguage();
}

void TfrmMain::FormShow()
{
    // Only the first show builds the workspace; later show events return here.
    if (mShown)
        return;
    mShown = true;
    InitWorkspace();
}

void TfrmMain::ActionsUpdate()
{
    actMainUpdate();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // After Terminate, which has already saved the sort orders, FormCloseQuery is skipped, so the
    // language id is not written to the settings.
    if (!mTerminated)
        FormCloseQuery();
    TfmMainTEV::closeEvent(event);
}

void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    // The main window is no dialog to be dismissed by Escape.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepting the event without passing it on keeps Escape from reaching the base class.
        event->accept();
        return;
    }
    TfmMainTEV::keyPressEvent(event);
}

void TfrmMain::Terminate()
{
    // A second call does nothing, so the orders are saved and terminated is emitted only once.
    if (mTerminated)
        return;
    mTerminated = true;
    // The window will not be closed normally: its orders are settled now, so that no "_def" key
    // stays behind in the sort-order store.
    saveSortOrders();
    hide();
    emit terminated();
}

QList<db::Query*> TfrmMain::sortedQueries() const
{
    SharedQueries& q = mDm.queries();
    return {
        mWorkArea->qryClients(), q.oquPOSes, q.oquHoldersForLogin, q.qryLogins, q.qryJournal, q.oquTrnTypes};
}

void TfrmMain::InitWorkspace()
{
    db::Session* session = mDm.session();
    // Without a connection nothing is bound, opened or checked, and mInitialized keeps its value.
    if (!session->connected())
        return;
    try {
        // Binding comes first, because restoring the orders needs bound queries and opening the
        // data needs the restored orders.
        mDm.BindToSession();
        fSetSession(this, session);
        fSetShema(this, mDm.ActiveScheme());
        // Only a bound query knows its real fields, against which a saved order is checked; a stale
        // entry is then dropped with its message instead of breaking the first open.
        const QString incorrectField = lang::tr(u"rstr_fmtmsg_IncorrectSortingField");
        lang::IniFile::Batch orders(FrameworkFiles::sortOrderFile());
        for (db::Query* q : sortedQueries())
            RestoreQueryOrder(QString::fromLatin1(kSortScope), *q, incorrectField);
        orders.finish();

        // The start emitent is chosen first, and then the emitent list and its data are opened for
        // it.
        mWorkArea->ChooseStartEmitent();
        mWorkArea->OpenEmitentList(mWorkArea->CurrentEmitentId());
        mWorkArea->OpenEmitentData();
        mWorkArea->ShowBothSourcesWhenLnr();

        updateStatusBar();
        FillWebLanguages();
        // Bonus module presence and service binding are worked out once per InitWorkspace, and
        // actMainUpdate reads them on every idle pass.
        mBonusModulePresent = HasBonusModule();
        bindServices();
        mInitialized = true;

        const QString version = mDm.GetDBVersion();
        // On a version mismatch the user is told and the program terminates. mDbVersion and the
        // caption keep their old values, even though mInitialized has already been set.
        if (!MainRules::VersionMatches(version)) {
            lang::ShowMsgBox(this, lang::tr(u"vrstrCheckVersion"), 1);
            Terminate();
            return;
        }
        mDbVersion = version;
        updateCaption();
    } catch (const db::OraError& e) {
        // An Oracle error in any step shows a message naming the active scheme, followed by the
        // error text, and then terminates. Other exceptions pass to the caller, such as the
        // reconnect commands, which catch std::exception.
        lang::ShowMsgBox(this,
                         lang::format(lang::tr(u"vrstrDBObjectNotFound"), {mDm.ActiveScheme()}) +
                             QStringLiteral("\n\r") + e.message(),
                         1);
        Terminate();
        return;
    }
    // Cleared so the describe switch is asked again after each successful initialization.
    mDescribeSwitchFailed = false;
    requestActionsUpdate();
}

void TfrmMain::bindServices()
{
    // A service counts as installed on this computer when its binary path is not blank.
    const bool importHere =
        !ServiceBinaryPath(QString::fromLatin1(MainRules::kImportService)).trimmed().isEmpty();
    const bool exportHere =
        !ServiceBinaryPath(QString::fromLatin1(MainRules::kExportService)).trimmed().isEmpty();
    const QString importHost = mDm.GetServiceHostIn();
    const QString exportHost = mDm.GetServiceHostOut();
    mServiceBinding =
        MainRules::ServiceBinding(importHere, exportHere, importHost, exportHost, ComputerName().toUpper());
    // actRegisterServicesExecute reads mLocalServices: 2 or 3 registers this computer for
    // PC_SRV_NAME_WEB_OUT, and 1 or 3 for PC_SRV_NAME_WEB_IN.
    mLocalServices = MainRules::LocalServices(importHere, exportHere);
}

bool TfrmMain::HasBonusModule()
{
    if (!mDm.session()->connected())
        return false;
    try {
        db::Package* pkg = mDm.queries().TEV_UTILS;
        // A P_RESULT of 1 means the module is present; any exception counts as absent.
        pkg->execProc(QStringLiteral("get_ad_presence"), {0});
        return pkg->paramByName(QStringLiteral("P_RESULT")).value().toInt() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

void TfrmMain::Disconnect()
{
    mDm.Disconnect();
}

bool TfrmMain::Reconnect()
{
    // A failed connection terminates the program and returns false without initializing.
    if (!mDm.Connect()) {
        Terminate();
        return false;
    }
    InitWorkspace();
    ApplyUserRights();
    // Returns false when InitWorkspace ended in Terminate.
    return !mTerminated;
}

// ---------------------------------------------------------------------------------------------
// Rights and idle update

void TfrmMain::ApplyUserRights()
{
    // Every rights command is first made visible and enabled and then hidden by role, so a new
    // sign-in starts from the full set.
    for (const QString& name : MainRules::RightsCommands()) {
        QAction* a = command(name);
        a->setVisible(true);
        a->setEnabled(true);
    }
    menu(MainMenu::mnLangs)->menuAction()->setVisible(true);
    menu(MainMenu::mnWebLangs)->menuAction()->setVisible(true);

    const MainRules::Role role = MainRules::RoleOf(mDm.SignedInUser());
    for (const QString& name : MainRules::HiddenCommands(role)) {
        QAction* a = command(name);
        a->setVisible(false);
        a->setEnabled(false);
    }
    if (MainRules::InterfaceLanguagesHidden(role))
        menu(MainMenu::mnLangs)->menuAction()->setVisible(false);
    if (MainRules::WebLanguagesHidden(role))
        menu(MainMenu::mnWebLangs)->menuAction()->setVisible(false);
    mWorkArea->setAllEmitents(MainRules::AllEmitents(role));
}

bool TfrmMain::describesAvailable()
{
    // After one failure the switch is not asked again until InitWorkspace clears the flag.
    if (mDescribeSwitchFailed)
        return false;
    try {
        bool ok = false;
        const int value = mDm.GetConfigValue(QStringLiteral("TYPE_BLOCK_DESCRIBE")).trimmed().toInt(&ok);
        // "2" or "0" means available; "-1", "abc" or an empty value does not.
        return ok && value >= 0;
    } catch (const std::exception&) {
        // Asked on every idle pass: one failure is enough.
        mDescribeSwitchFailed = true;
        return false;
    }
}

void TfrmMain::actMainUpdate()
{
    // Nothing is updated before the first successful InitWorkspace, without a connection, or after
    // Terminate.
    if (!mDm.session()->connected() || !mInitialized || mTerminated)
        return;
    mWorkArea->UpdateActions(describesAvailable());
    for (QAction* a :
         {&mCommands.action(MainCmd::acADBonusRangePrMes), &mCommands.action(MainCmd::acADBonusRangePopravka),
          menu(MainMenu::mnBonusRanges)->menuAction()}) {
        a->setVisible(mBonusModulePresent);
        a->setEnabled(mBonusModulePresent);
    }
    // Exchange settings is shown only when a service binding exists; register services is shown
    // while register mode is on.
    mCommands.action(MainCmd::actExchangeSettings).setVisible(mServiceBinding != 0);
    mCommands.action(MainCmd::actRegisterServices).setVisible(mDm.RegisterMode());
}

// ---------------------------------------------------------------------------------------------
// Commands

void TfrmMain::actReconnectExecute()
{
    // Only OK goes on to reconnect; Cancel leaves the session untouched.
    if (lang::MessageDlgLang(lang::tr(u"rstrDoRelogin"), lang::MsgDlgType::Confirmation,
                             lang::mbOK | lang::mbCancel) != lang::mrOk)
        return;
    Disconnect();
    try {
        Reconnect();
    } catch (const db::Abort&) {
        Terminate();
    } catch (const std::exception& e) {
        lang::ShowMsgBox(this, lang::tr(u"rstrErrorConnect") + exceptionText(e), 1);
        Terminate();
    }
}

void TfrmMain::actChangeSchemeExecute()
{
    mPreviousScheme = mDm.ActiveScheme();
    const QString chosen = TfrmShemaForm::Run(mDm.iniFile().path(), this);
    // Choosing the active scheme again does nothing.
    if (chosen == mPreviousScheme)
        return;
    mDm.SetActiveScheme(chosen);
    Disconnect();
    bool connected = false;
    try {
        connected = Reconnect();
    } catch (const db::Abort&) {
        Terminate();
    } catch (const std::exception& e) {
        lang::ShowMsgBox(this, lang::tr(u"rstrErrorConnect") + exceptionText(e), 1);
        Terminate();
    }
    // Every path that leaves connected false has already called Terminate. The data module gets
    // the previous scheme name back.
    if (!connected)
        mDm.SetActiveScheme(mPreviousScheme);
    // Set to the chosen scheme whether or not the reconnect succeeded.
    mPreviousScheme = chosen;
}

void TfrmMain::actRegisterServicesExecute()
{
    const QString computer = ComputerName().toUpper();
    if (mLocalServices == 2 || mLocalServices == 3)
        mDm.SetConfigValue(QStringLiteral("PC_SRV_NAME_WEB_OUT"), computer);
    if (mLocalServices == 1 || mLocalServices == 3)
        mDm.SetConfigValue(QStringLiteral("PC_SRV_NAME_WEB_IN"), computer);
    // Reloads the workspace so the service binding reflects the names just stored.
    InitWorkspace();
    // A reload that ended the program registered nothing worth announcing.
    if (mTerminated)
        return;
    mDm.SetRegisterMode(false);
    requestActionsUpdate();
    lang::ShowMsgBox(this, lang::tr(u"vrstrCompRegistered") + QLatin1Char(' ') + computer, 2);
}

void TfrmMain::actExchangeSettingsExecute()
{
    ShowExchangeSettings(this, mDm, mServiceBinding);
}

void TfrmMain::acSettingsExecute()
{
    ShowPortalSettings(this, mDm, mWorkArea);
}

void TfrmMain::actReportsExecute()
{
    TfmTEVWebReports::Execute(this, mDm.ActiveScheme(), mDm.session());
}

void TfrmMain::actAboutExecute()
{
    // The dialog is local and modal, and it is destroyed when the command returns.
    AboutDialog about(mDm.LanguageId(), this);
    framework::execModal(about);
}

// ---------------------------------------------------------------------------------------------
// Languages

void TfrmMain::FillInterfaceLanguages()
{
    QMenu* langs = menu(MainMenu::mnLangs);
    // The group is emptied before the menu is cleared, so no removed item stays in the exclusive
    // group.
    for (QAction* a : mLanguageGroup->actions())
        mLanguageGroup->removeAction(a);
    langs->clear();
    auto addItem = [&](const QString& caption, int id) {
        QAction* item = langs->addAction(caption);
        item->setCheckable(true);
        item->setData(id);
        // Only the item of the current language id starts checked.
        item->setChecked(id == mDm.LanguageId());
        mLanguageGroup->addAction(item);
        return item;
    };
    mRussian = addItem(lang::tr(u"vrstrmiLangRU"), kRussian);
    mRussian->setObjectName(QStringLiteral("miLangRU"));
    // The translator's languages follow Russian in the translator's order; Russian is skipped
    // there because it is already added.
    for (const lang::TLangRecord& record : lang::TTranslator::instance().languages())
        if (record.languageId != kRussian)
            addItem(record.languageName, record.languageId);
}

void TfrmMain::InterfaceLanguageClick(QAction* item)
{
    // Actions without data, which are not language items, are ignored.
    if (!item || !item->data().isValid())
        return;
    const int id = item->data().toInt();
    // Clicking the current language only keeps its item checked; nothing is reloaded.
    if (id == mDm.LanguageId()) {
        item->setChecked(true);
        return;
    }
    for (QAction* a : mLanguageGroup->actions())
        a->setChecked(false);
    mDm.SetLanguageId(id);
    framework::setCurrentLanguageId(id);
    item->setChecked(true);
    lang::TTranslator& translator = lang::TTranslator::instance();
    // The new id is already stored in the data module and the framework. For an id that is neither
    // Russian nor listed by the translator, the translator and the captions stay as they were.
    bool known = id == kRussian;
    for (const lang::TLangRecord& record : translator.languages())
        known = known || record.languageId == id;
    if (!known)
        return;
    // The web languages menu is refilled before the translator switches language and the captions
    // are reapplied.
    FillWebLanguages();
    translator.SetLanguage(id);
    ApplyLanguage();
}

void TfrmMain::FillWebLanguages()
{
    if (!mDm.session()->connected())
        return;
    FillWebLanguagesMenu(menu(MainMenu::mnWebLangs), mDm);
}

void TfrmMain::ApplyLanguage()
{
    // Base form captions come first, then command texts, menu titles and the Russian item, then
    // query captions and the work area.
    TfmMainTEV::SetupCaptions();
    mCommands.applyTexts();
    for (const MainMenuCaption& m : MainMenuCaptions())
        menu(QString::fromLatin1(m.name))->setTitle(lang::tr(m.captionKey));
    if (mRussian)
        mRussian->setText(lang::tr(u"vrstrmiLangRU"));

    SharedQueries& q = mDm.queries();
    q.ApplyCaptions();
    const QString langId = QString::number(mDm.LanguageId());
    // The LangID macro gets the id as text, for example "25" for Russian, in the transaction types
    // query and the help types query.
    q.oquTrnTypes->setMacro(QStringLiteral("LangID"), langId);
    q.oqHelpType->setMacro(QStringLiteral("LangID"), langId);
    mWorkArea->ApplyLanguage();
    updateCaption();
    updateStatusBar();
    // Mnemonics are reassigned only while the keeper is active and the window is visible.
    if (framework::MnemonicKeeper::active() && isVisible())
        framework::assignMnemonics(this);
}

void TfrmMain::updateCaption()
{
    QString caption = lang::tr(u"rstrMainCaption");
    // With a database version of "5.3", the caption becomes the main caption followed by " (", the
    // translated version word, " 5.3" and ")"; before the version check passes, only the main
    // caption is shown.
    if (!mDbVersion.isEmpty())
        caption += QStringLiteral(" (") + lang::tr(u"vrstrVersion") + QLatin1Char(' ') + mDbVersion +
                   QLatin1Char(')');
    setWindowTitle(caption);
}

void TfrmMain::updateStatusBar()
{
    const db::Session* session = mDm.session();
    mPanels[0]->setText(lang::tr(u"rstrServer") + QStringLiteral(": ") + session->server());
    mPanels[1]->setText(lang::tr(u"rstrUser") + QStringLiteral(": ") + session->username().trimmed());
    mPanels[2]->setText(lang::tr(u"vrstrActiveSheme") + QStringLiteral(": ") + mDm.ActiveScheme());
    updateEmitentPanels();
}

void TfrmMain::updateEmitentPanels()
{
    const db::Query* list = mDm.queries().oqEmitentSelect;
    // With the list closed or empty, the emitent and branch panels show their labels with nothing
    // after them.
    const bool row = list->isOpen() && !list->isEmpty();
    mPanels[3]->setText(lang::tr(u"rstrEmitent") + QStringLiteral(": ") +
                        (row ? list->asString(SharedQueries::EmitentSelect::kNumberField) : QString()));
    mPanels[4]->setText(lang::tr(u"rstrBranch") + QStringLiteral(": ") +
                        (row ? list->asString(SharedQueries::EmitentSelect::kFilialField) : QString()));
}

bool TfrmMain::FormCloseQuery()
{
    try {
        // An error writing the ini file is reported, the sort orders are still saved, and the
        // window always agrees to close.
        mDm.settings().setLanguageId(mDm.LanguageId());
    } catch (const lang::IniError& e) {
        TdmMain::ReportIniError(e);
    }
    saveSortOrders();
    return true;
}

void TfrmMain::saveSortOrders()
{
    try {
        // Errors writing the sort-order file are reported rather than thrown, so neither closing
        // nor Terminate is interrupted.
        lang::IniFile::Batch orders(FrameworkFiles::sortOrderFile());
        for (db::Query* q : sortedQueries())
            SaveQueryOrder(QString::fromLatin1(kSortScope), *q);
        orders.finish();
    } catch (const lang::IniError& e) {
        TdmMain::ReportIniError(e);
    }
}
