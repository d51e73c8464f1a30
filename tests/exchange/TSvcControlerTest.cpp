/*
 * Tests TSvcControler, TSvcActionSet and TfrmSvcProgress against an InMemoryServiceManager
 * installed as the global manager with setServiceManager, so no systemd is needed. The
 * ControlerTest fixture wires one controller to a label, a start-type combo and four actions. Each
 * test then installs or changes services in memory and waits for the controller's periodic watch,
 * or for commands queued on TSvcThreadControler, to update the widgets. The fixture restores the
 * previous global manager only after the queue is idle and the controller is gone. The
 * SvcProgressTest cases drive the progress window directly or through TSvcThreadControler::Run,
 * with NeverStarts keeping a start pending so the Close path can be tested.
 */
#include "TSvcControler.h"

#include "ExchangeTestApp.h"
#include "InMemoryServiceManager.h"
#include "OraError.h"
#include "RecordingPresenter.h"
#include "TSvcActionSet.h"
#include "TSvcThreadControler.h"
#include "TfrmSvcProgress.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kService = QStringLiteral("srvTEVWebOutSrvc");

// A controller with its label, list and four actions over an in-memory manager.
class ControlerTest : public ::testing::Test
{
protected:
    // The in-memory manager becomes global before the controller is created, so the controller's
    // first query reaches it; the label set and widgets are attached before any test sets a
    // service name.
    void SetUp() override
    {
        exchangeTestApp();
        mPrevious = setServiceManager(&services);
        actions.SetStart(&start);
        actions.SetStop(&stop);
        actions.SetRestart(&restart);
        actions.SetPause(&pause);
        controler = std::make_unique<TSvcControler>();
        controler->SetLabelSet(slsEnglish);
        controler->SetServiceLabel(&label);
        controler->SetComboRunType(&combo);
        controler->SetActions(&actions);
    }
    // Queued commands are drained first, then the controller is destroyed before the previous
    // manager is restored, since its watch queries the global manager.
    void TearDown() override
    {
        TSvcThreadControler::WaitForIdle();
        controler.reset();
        setServiceManager(mPrevious);
    }
    // Waits for the queued commands and for the watch to show `text`.
    bool shows(const QString& text)
    {
        TSvcThreadControler::WaitForIdle(10000);
        return QTest::qWaitFor([&] { return label.text() == text; }, 5000);
    }

    // This member initialiser runs before the widgets and actions below are constructed, so a
    // QApplication already exists for them.
    QApplication& app = exchangeTestApp(); // before any widget or action
    InMemoryServiceManager services;
    IServiceManager* mPrevious = nullptr;
    TSvcActionSet actions;
    QAction start, stop, restart, pause;
    QLabel label;
    QComboBox combo;
    std::unique_ptr<TSvcControler> controler;
};

TEST_F(ControlerTest, ActionsAreDisabledWhenGivenToTheSet)
{
    // A separate set and action, not the fixture's, so the check starts from a fresh, enabled
    // QAction.
    TSvcActionSet set;
    QAction a;
    EXPECT_TRUE(a.isEnabled());
    set.SetStop(&a);
    EXPECT_FALSE(a.isEnabled());
}

TEST_F(ControlerTest, NotInstalledServiceShowsTheLastItemDisabled)
{
    // Nothing is installed yet, so the combo holds four items with Not Installed selected, and
    // both the combo and all four actions are disabled.
    controler->SetServiceName(kService);
    EXPECT_EQ(label.text(), "Not Installed");
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentText(), "Not Installed");
    EXPECT_FALSE(combo.isEnabled());
    for (QAction* a : {&start, &stop, &restart, &pause})
        EXPECT_FALSE(a->isEnabled());

    // Installed while watched: the next tick sees it.
    services.install(kService, "/opt/tev/out/tev-web-out");
    EXPECT_TRUE(shows("Stopped"));
    // Once installed, the combo offers only the three start types.
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), "Manual");
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_EQ(controler->ExePath(), "/opt/tev/out/tev-web-out");
}

TEST_F(ControlerTest, PauseAndContinue)
{
    // Installed already running, so pause is available from the start.
    services.install(kService, "/opt/tev/out/tev-web-out", ServiceState::Running);
    controler->SetRunTypeInLabel(true);
    controler->SetServiceName(kService);
    EXPECT_EQ(label.text(), "Started - Manual");
    ASSERT_TRUE(pause.isEnabled());
    pause.trigger();
    ASSERT_TRUE(shows("Paused - Manual"));
    EXPECT_TRUE(start.isEnabled());
    EXPECT_TRUE(stop.isEnabled());
    EXPECT_TRUE(restart.isEnabled());
    EXPECT_FALSE(pause.isEnabled());

    int before = 0, after = 0;
    QObject::connect(controler.get(), &TSvcControler::OnBeforeSvcStart, [&] { ++before; });
    QObject::connect(controler.get(), &TSvcControler::OnAfterSvcStart, [&] { ++after; });
    // On a paused service, start sends a continue request, and both start signals fire exactly
    // once.
    start.trigger(); // continues a paused service
    ASSERT_TRUE(shows("Started - Manual"));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // Requests name the unit with its .service suffix.
    EXPECT_EQ(services.requests(),
              (QStringList{"pause srvTEVWebOutSrvc.service", "continue srvTEVWebOutSrvc.service"}));
}

TEST_F(ControlerTest, RefusedFreezeEndsSilently)
{
    services.install(kService, "/opt/tev/out/tev-web-out", ServiceState::Running);
    // The manager refuses the pause, so the service stays running.
    services.setPauseRefused(true);
    controler->SetServiceName(kService);
    pause.trigger();
    TSvcThreadControler::WaitForIdle(10000);
    // Waits three watch intervals so several ticks confirm the label stays at Started.
    QTest::qWait(3 * TSvcControler::kWatchInterval);
    EXPECT_EQ(label.text(), "Started");
    EXPECT_EQ(controler->Status(), svsStarted);
    EXPECT_EQ(services.requests(), QStringList{"pause srvTEVWebOutSrvc.service"});
}

TEST_F(ControlerTest, StartTypeListSetsTheStartType)
{
    services.install(kService, "/opt/tev/out/tev-web-out", ServiceState::Running);
    controler->SetServiceName(kService);
    // Emitted directly as if the user picked item 2.
    emit combo.activated(2); // Disabled
    ASSERT_TRUE(QTest::qWaitFor([&] { return controler->RunType() == srtDisabled; }, 10000));
    EXPECT_EQ(combo.currentText(), "Disabled");
    // Disabled but running: it can be stopped, not restarted.
    EXPECT_TRUE(stop.isEnabled());
    EXPECT_FALSE(restart.isEnabled());
    EXPECT_FALSE(start.isEnabled());
    // Nor by a restart asked for directly: stopped, it could not be started again.
    controler->Restart();
    ASSERT_TRUE(TSvcThreadControler::WaitForIdle(10000));
    EXPECT_FALSE(services.requests().contains("stop srvTEVWebOutSrvc.service"));
    EXPECT_EQ(services.state(kService), ServiceState::Running);
    // Item 0 restores the Auto start type.
    emit combo.activated(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controler->RunType() == srtAuto; }, 10000));
    EXPECT_EQ(combo.currentText(), "Auto");

    // A service that does not accept stop can be neither stopped nor restarted.
    services.setAccepts(kService, AcceptShutdown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controler->AccessTypes() == TSvcAccesses(scaShutdown); }, 5000));
    EXPECT_FALSE(stop.isEnabled());
    EXPECT_FALSE(restart.isEnabled());
}

TEST_F(ControlerTest, WatchEventsComeAroundEveryQuery)
{
    services.install(kService, "/opt/tev/out/tev-web-out");
    QList<TSvcStatus> after;
    int before = 0;
    QObject::connect(controler.get(), &TSvcControler::OnBeforeStatusUpdate, [&] { ++before; });
    QObject::connect(controler.get(), &TSvcControler::OnAfterStatusUpdate, [&](TSvcStatus s) { after << s; });
    controler->SetServiceName(kService);
    // Five watch intervals should yield at least three updates, each preceded by a before-update
    // signal.
    QTest::qWait(5 * TSvcControler::kWatchInterval);
    EXPECT_GE(after.size(), 3);
    EXPECT_GE(before, after.size());
    EXPECT_EQ(after.first(), svsStopped);
}

// What runs before a start may fail: the start is cancelled, the error shown (an abandoned write
// silently), and the watch goes on.
TEST_F(ControlerTest, FailureBeforeAStartIsShownAndTheWatchGoesOn)
{
    services.install(kService, "/opt/tev/out/tev-web-out");
    controler->SetServiceName(kService);
    // Each case throws from the before-start hook; shown lists the messages expected from the
    // presenter.
    struct Case
    {
        const char* name;
        std::function<void()> before;
        QStringList shown;
    };
    const Case cases[] = {
        {"an error",
         [] { throw std::runtime_error("the settings could not be written"); },
         {"the settings could not be written"}},
        {"a database error", [] { throw db::OraError(20001, "ORA-20001: refused"); }, {"ORA-20001: refused"}},
        {"abandoned", [] { throw db::Abort(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Connected per case and disconnected after the trigger, so each case's hook runs only
        // once.
        const QMetaObject::Connection hook =
            QObject::connect(controler.get(), &TSvcControler::OnBeforeSvcStart, c.before);
        RecordingPresenter presenter;
        ASSERT_TRUE(start.isEnabled());
        // The presenter's requests are read straight after the trigger, so the hook and any
        // message run within the trigger itself.
        start.trigger();
        QObject::disconnect(hook);
        QStringList shown;
        for (const lang::MessageRequest& r : presenter.requests())
            shown << r.text;
        EXPECT_EQ(shown, c.shown);
        // The watch timer stays active after the failure.
        EXPECT_TRUE(controler->Timer()->isActive());
        TSvcThreadControler::WaitForIdle(10000);
        // No request reached the manager, so the start was cancelled before any call was made.
        EXPECT_TRUE(services.requests().isEmpty());
    }
    // The watch still follows the service.
    services.setState(kService, ServiceState::Running);
    EXPECT_TRUE(shows("Started"));
    EXPECT_TRUE(stop.isEnabled());
}

TEST(SvcProgressTest, WindowShowsStateAndNameAndClosesWhenTheBarIsFull)
{
    exchangeTestApp();
    TfrmSvcProgress window;
    // With a 300 ms wait hint, the window hides itself once the bar reaches 300.
    window.Start("Start pending", "TEV web export", 300);
    EXPECT_EQ(window.windowTitle(), "Service Control");
    EXPECT_EQ(window.label()->text(), "Start pending\n\nTEV web export");
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 3000));
    EXPECT_EQ(window.bar()->value(), 300);

    // With a 90-second hint, Finish still hides the window at once.
    window.Start("Stop pending", "TEV web export", 90000);
    window.Finish(); // the command ended long before its wait hint
    EXPECT_FALSE(window.isVisible());
}

// Accepts a start and stays starting, like a unit whose start never completes and that has no
// start timeout of its own (its wait hint is the hour's cap).
class NeverStarts : public InMemoryServiceManager
{
public:
    // Every query reports the hour's cap as the start wait hint.
    ServiceStatus query(const QString& service) override
    {
        ServiceStatus status = InMemoryServiceManager::query(service);
        status.startWaitHint = 3600 * 1000;
        return status;
    }
    // Once the base class accepts the start, the state is forced back to StartPending and stays
    // there until the test changes it.
    bool start(const QString& service) override
    {
        if (!InMemoryServiceManager::start(service))
            return false;
        setState(service, ServiceState::StartPending);
        return true;
    }
};

// Returns the first visible progress window, or null if none is shown.
TfrmSvcProgress* shownProgressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmSvcProgress*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

TEST(SvcProgressTest, CloseHidesTheWindowAndTheCommandFinishesUnseen)
{
    exchangeTestApp();
    NeverStarts services;
    services.install(kService, "/opt/tev/out/tev-web-out");
    IServiceManager* previous = setServiceManager(&services);
    QLabel state;
    auto controler = std::make_unique<TSvcControler>();
    controler->SetLabelSet(slsEnglish);
    controler->SetServiceLabel(&state);
    controler->SetServiceName(kService);
    // Earlier commands' windows are gone.
    ASSERT_TRUE(QTest::qWaitFor([] { return shownProgressWindow() == nullptr; }, 5000));

    TSvcThreadControler::Run(kService, svcStart, slsEnglish);
    TfrmSvcProgress* window = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = shownProgressWindow()) != nullptr; }, 5000));
    EXPECT_EQ(window->bar()->maximum(), 3600 * 1000);
    // Nothing to close at first, not even with Esc.
    EXPECT_TRUE(window->btnClose()->isHidden());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->btnClose()->isHidden(); }, 5000));
    EXPECT_EQ(window->btnClose()->text(), "Закрыть");
    window->btnClose()->click();
    EXPECT_FALSE(window->isVisible());

    // The command goes on unseen; the watch shows where the service is.
    QTest::qWait(2 * TSvcThreadControler::kPollInterval);
    EXPECT_FALSE(TSvcThreadControler::WaitForIdle(0));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(state.text(), "Start pending");
    // Setting the state to Running lets the command's next poll see the start finish.
    services.setState(kService, ServiceState::Running);
    EXPECT_TRUE(TSvcThreadControler::WaitForIdle(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.text() == "Started"; }, 5000));
    // Handles any queued events before checking that the window stays hidden.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());

    // The next command shows the window again.
    services.setState(kService, ServiceState::Stopped);
    TSvcThreadControler::Run(kService, svcStart, slsEnglish);
    // The same window object is shown again, with Close hidden once more.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownProgressWindow() == window; }, 5000));
    EXPECT_TRUE(window->btnClose()->isHidden());
    services.setState(kService, ServiceState::Running);
    EXPECT_TRUE(TSvcThreadControler::WaitForIdle(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    controler.reset();
    setServiceManager(previous);
}

TEST(SvcProgressTest, CommandClosesItsProgressWindowWhenItEnds)
{
    exchangeTestApp();
    InMemoryServiceManager services;
    services.install(kService, "/opt/tev/out/tev-web-out");
    IServiceManager* previous = setServiceManager(&services);
    // The Russian label set is used; the window's second line is the service name, as this
    // in-memory service was installed with only a path.
    TSvcThreadControler::Run(kService, svcStart, slsRussian);
    EXPECT_TRUE(TSvcThreadControler::WaitForIdle(10000));
    QCoreApplication::processEvents();
    setServiceManager(previous);
    // Every progress window present, whether shown earlier or not, must be hidden once the command
    // has ended.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmSvcProgress*>(w)) {
            EXPECT_EQ(p->label()->text(), "Запускается\n\nsrvTEVWebOutSrvc");
            EXPECT_FALSE(p->isVisible());
        }
    EXPECT_EQ(services.state(kService), ServiceState::Running);
}

} // namespace
