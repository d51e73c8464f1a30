/*
 * Runs the service-control layer against real systemd user units. The suite starts one private
 * user manager with three units that start at different speeds. Each test drives those units
 * through SystemdServiceManager directly, through TSvcThreadControler::Perform or Run, or through
 * a TSvcControler bound to widgets. RecordingManager wraps the real manager so a test can check
 * the order, time and thread of every call and the states its queries saw, while RecordingProgress
 * takes the place of the progress window. All tests share the one host and its units, so each
 * first uses settle to bring a unit to a known state. When the host refuses to start the manager,
 * every test is skipped.
 */
#include "ExchangeTestApp.h"
#include "SystemdServiceManager.h"
#include "SystemdUserManager.h"
#include "TSvcActionSet.h"
#include "TSvcControler.h"
#include "TSvcThreadControler.h"
#include "TfrmSvcProgress.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kFast = QStringLiteral("srvTEVWebInSrvc");  // starts and stops at once
const QString kSlow = QStringLiteral("srvTEVWebOutSrvc"); // two seconds to start, two to stop
// Never tells systemd it has started, and has no start timeout.
const QString kNever = QStringLiteral("srvTEVWebNeverSrvc");

// Forwards to systemd and writes down every call: what, when, on which thread, and the state read.
class RecordingManager : public IServiceManager
{
public:
    // One record per forwarded call; state means something only for query records, the others keep
    // the NotInstalled default.
    struct Call
    {
        QString what;
        QString service;
        ServiceState state = ServiceState::NotInstalled;
        // Milliseconds since this recorder was built, read from mClock.
        qint64 at = 0;
        // The id of the calling thread, so a test can check that all commands ran on one worker.
        Qt::HANDLE thread = nullptr;
    };
    // The clock starts here, so every time is relative to the recorder's creation; the wrapped
    // manager must outlive the recorder.
    explicit RecordingManager(IServiceManager& real) : mReal(real) { mClock.start(); }

    // The record is made after the real query returns, so the state logged is the one the caller
    // received.
    ServiceStatus query(const QString& s) override
    {
        const ServiceStatus st = mReal.query(s);
        add(QStringLiteral("query"), s, st.state);
        return st;
    }
    // The comma operator records the call before forwarding it, so its time is when the request
    // was issued, and returns the real manager's result.
    bool start(const QString& s) override { return add(QStringLiteral("start"), s), mReal.start(s); }
    bool stop(const QString& s) override { return add(QStringLiteral("stop"), s), mReal.stop(s); }
    bool pause(const QString& s) override { return add(QStringLiteral("pause"), s), mReal.pause(s); }
    // A resume is logged as "continue".
    bool resume(const QString& s) override { return add(QStringLiteral("continue"), s), mReal.resume(s); }
    bool setStartType(const QString& s, ServiceStartType t) override
    {
        add(QStringLiteral("start-type"), s);
        return mReal.setStartType(s, t);
    }

    // Returns a copy taken under the mutex, so a caller can iterate while the worker thread keeps
    // adding calls.
    QList<Call> calls() const
    {
        QMutexLocker lock(&mMutex);
        return mCalls;
    }
    // Collapses repeated states from this service's query records, so the result does not depend
    // on how often the worker polled: queries seeing Stopped, Stopped, StartPending, Running,
    // Running give Stopped, StartPending, Running.
    QList<ServiceState> statesOf(const QString& service) const
    {
        QList<ServiceState> states;
        for (const Call& c : calls())
            if (c.what == QLatin1String("query") && c.service == service &&
                (states.isEmpty() || states.last() != c.state))
                states << c.state;
        return states;
    }
    // Gives the first matching call in recorded order, or -1; tests compare two such indices to
    // check which call came first.
    int indexOf(const QString& what, const QString& service) const
    {
        const QList<Call> all = calls();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].what == what && all[i].service == service)
                return i;
        return -1;
    }

private:
    void add(const QString& what, const QString& service, ServiceState state = ServiceState::NotInstalled)
    {
        QMutexLocker lock(&mMutex);
        // The time is read under the lock, so times never decrease along the list even when
        // several threads record.
        mCalls << Call{what, service, state, mClock.elapsed(), QThread::currentThreadId()};
    }
    IServiceManager& mReal;
    // Mutable so that const readers such as calls() can lock it.
    mutable QMutex mMutex;
    QList<Call> mCalls;
    QElapsedTimer mClock;
};

// Records what a command reports instead of showing the progress window.
class RecordingProgress : public TSvcThreadControler::Progress
{
public:
    // Each show is kept as "text|name", so one comparison checks both parts; hint keeps only the
    // latest wait hint.
    void Shown(const QString& text, const QString& name, int waitHint) override
    {
        shown << text + QLatin1Char('|') + name;
        hint = waitHint;
    }
    // Counted so a test can check the window was ended exactly once per command.
    void Ended() override { ++ended; }
    QStringList shown;
    int hint = 0;
    int ended = 0;
};

class SystemdServiceTest : public ::testing::Test
{
protected:
    // Built once for the whole suite: all units are written before host->start(), and the manager
    // is created only if the host started.
    static void SetUpTestSuite()
    {
        exchangeTestApp();
        host = new SystemdUserManager;
        // One script that sleeps 600 seconds is every unit's program; its returned path is what
        // queries report as binaryPath.
        script =
            host->addScript(QStringLiteral("tev-exchange-service"), QStringLiteral("exec /bin/sleep 600"));
        const QString install = QStringLiteral("\n[Install]\nWantedBy=default.target\n");
        host->addUnit(kFast + QStringLiteral(".service"),
                      QStringLiteral("[Unit]\nDescription=TEV web import\n[Service]\nExecStart=%1 --import\n")
                              .arg(script) +
                          install);
        // A two-second ExecStartPre and ExecStop make StartPending and StopPending visible, and
        // the 20-second timeouts come back as a 20000 ms wait hint.
        host->addUnit(
            kSlow + QStringLiteral(".service"),
            QStringLiteral("[Unit]\nDescription=TEV web export\n[Service]\nExecStartPre=/bin/sleep 2\n"
                           "ExecStart=-%1 --export\nExecStop=/bin/sleep 2\nTimeoutStartSec=20\n"
                           "TimeoutStopSec=20\n")
                    .arg(script) +
                install);
        // Type=notify with a program that never notifies keeps the unit starting, and the infinite
        // timeout means systemd never gives up on it; this unit gets no [Install] section.
        host->addUnit(kNever + QStringLiteral(".service"),
                      QStringLiteral("[Unit]\nDescription=TEV web never started\n[Service]\nType=notify\n"
                                     "ExecStart=%1 --never\nTimeoutStartSec=infinity\n")
                          .arg(script));
        // If the host fails to start, started stays false and SetUp stops every test.
        started = host->start();
        if (started)
            manager = new SystemdServiceManager(host->busAddress());
    }
    // Queued commands are drained first because they may still use the manager, and the manager is
    // deleted before the host whose bus it uses.
    static void TearDownTestSuite()
    {
        TSvcThreadControler::WaitForIdle();
        delete manager;
        manager = nullptr;
        delete host;
        host = nullptr;
    }
    void SetUp() override
    {
        // A refusal by the host skips the test; any other failure to start fails it with the
        // host's reason.
        if (!started && host->refusedByHost())
            GTEST_SKIP() << host->reason().toStdString();
        ASSERT_TRUE(started) << host->reason().toStdString();
    }
    // Brings a unit to a state through the manager directly, waiting for it.
    static void settle(const QString& service, ServiceState state)
    {
        // The target decides the call: Running starts the unit, and any other state is reached by
        // stopping it. The loop then polls every 50 ms for up to 30 seconds.
        if (manager->state(service) == state)
            return;
        state == ServiceState::Running ? manager->start(service) : manager->stop(service);
        QDeadlineTimer deadline(30000);
        while (manager->state(service) != state && !deadline.hasExpired())
            QThread::msleep(50);
        ASSERT_EQ(manager->state(service), state);
    }

    static SystemdUserManager* host;
    static SystemdServiceManager* manager;
    static QString script;
    static bool started;
};

SystemdUserManager* SystemdServiceTest::host = nullptr;
SystemdServiceManager* SystemdServiceTest::manager = nullptr;
QString SystemdServiceTest::script;
bool SystemdServiceTest::started = false;

TEST_F(SystemdServiceTest, NotInstalledAndStoppedUnits)
{
    // A unit name that has no unit file.
    const ServiceStatus none = manager->query(QStringLiteral("srvTEVWebNoSuchSrvc"));
    EXPECT_EQ(none.state, ServiceState::NotInstalled);
    EXPECT_EQ(none.startType, ServiceStartType::Disabled);
    EXPECT_EQ(none.accepts, AcceptShutdown);
    EXPECT_TRUE(none.binaryPath.isEmpty());
    // Starting a unit that does not exist is refused.
    EXPECT_FALSE(manager->start(QStringLiteral("srvTEVWebNoSuchSrvc")));

    const ServiceStatus fast = manager->query(kFast);
    EXPECT_EQ(fast.state, ServiceState::Stopped);
    // Manual because the unit was never enabled.
    EXPECT_EQ(fast.startType, ServiceStartType::Manual);
    EXPECT_EQ(fast.binaryPath, script);
    EXPECT_EQ(fast.displayName, "TEV web import");
    EXPECT_TRUE(fast.accepts & AcceptStop);
    // The slow unit's ExecStart carries a prefix; its program is still the script.
    EXPECT_EQ(manager->binaryPath(kSlow), script);
    // TimeoutStartSec=20 is reported as a 20000 ms start wait hint.
    EXPECT_EQ(manager->query(kSlow).startWaitHint, 20000);
}

TEST_F(SystemdServiceTest, SlowStartAndStopPassThroughTheirPendingStates)
{
    // The unit must start from Stopped, so the first state the recorder sees is Stopped.
    settle(kSlow, ServiceState::Stopped);
    RecordingManager recorder(*manager);
    RecordingProgress progress;
    std::atomic<bool> cancel{false};

    // Perform blocks until the command ends, so every query it made is already recorded.
    EXPECT_TRUE(TSvcThreadControler::Perform(recorder, {kSlow, svcStart, slsRussian, std::nullopt}, cancel,
                                             &progress));
    EXPECT_EQ(
        recorder.statesOf(kSlow),
        (QList<ServiceState>{ServiceState::Stopped, ServiceState::StartPending, ServiceState::Running}));
    // The Russian label set's pending text, followed by the unit's Description.
    EXPECT_EQ(progress.shown, QStringList{"Запускается|TEV web export"});
    EXPECT_EQ(progress.hint, 20000);
    EXPECT_EQ(progress.ended, 1);

    RecordingManager stopping(*manager);
    // The same progress object is reused, so shown grows, ended reaches 2, and the English label
    // set gives the last entry.
    EXPECT_TRUE(TSvcThreadControler::Perform(stopping, {kSlow, svcStop, slsEnglish, std::nullopt}, cancel,
                                             &progress));
    EXPECT_EQ(stopping.statesOf(kSlow),
              (QList<ServiceState>{ServiceState::Running, ServiceState::StopPending, ServiceState::Stopped}));
    EXPECT_EQ(progress.shown.last(), "Stop pending|TEV web export");
    EXPECT_EQ(progress.ended, 2);
}

// Each case sets a start type and reads it back. The sequence passes through masked to enabled and
// ends at Manual, so later tests find the unit as it was created.
TEST_F(SystemdServiceTest, StartTypesRoundTrip)
{
    struct Case
    {
        const char* name;
        ServiceStartType type;
    };
    const Case cases[] = {
        {"enabled", ServiceStartType::Auto},           {"masked", ServiceStartType::Disabled},
        {"masked to enabled", ServiceStartType::Auto}, {"not enabled", ServiceStartType::Manual},
        {"masked again", ServiceStartType::Disabled},  {"back to manual", ServiceStartType::Manual}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(manager->setStartType(kFast, c.type));
        const ServiceStatus st = manager->query(kFast);
        EXPECT_EQ(st.startType, c.type);
        EXPECT_EQ(st.state, ServiceState::Stopped);
        // Masked, the unit has no ExecStart of its own: the path comes from its file.
        EXPECT_EQ(st.binaryPath, script);
    }
    // The Boot start type is refused for a systemd unit.
    EXPECT_FALSE(manager->setStartType(kFast, ServiceStartType::Boot));
    // Having ended at Manual, no enable link is left in the host's user configuration.
    const QString wants = host->root() + QStringLiteral("/config/systemd/user/default.target.wants/") +
                          kFast + QStringLiteral(".service");
    EXPECT_FALSE(QFile::exists(wants));
}

TEST_F(SystemdServiceTest, RestartOfASlowlyStoppingUnitStartsItHalfASecondAfterTheStop)
{
    // The unit must be running, so the restart includes a real stop.
    settle(kSlow, ServiceState::Running);
    RecordingManager recorder(*manager);
    std::atomic<bool> cancel{false};
    // No progress object is passed, so nothing is reported.
    EXPECT_TRUE(TSvcThreadControler::Perform(recorder, {kSlow, svcRestart, slsEnglish, std::nullopt}, cancel,
                                             nullptr));

    const QList<RecordingManager::Call> calls = recorder.calls();
    const int stop = recorder.indexOf(QStringLiteral("stop"), kSlow);
    const int start = recorder.indexOf(QStringLiteral("start"), kSlow);
    ASSERT_GE(stop, 0);
    ASSERT_GT(start, stop);
    // The stop waited until the unit had stopped; the start came at least 500 ms later.
    int stoppedAt = -1;
    // Finds the first query between the stop and the start that saw Stopped, which marks when the
    // stop ended.
    for (int i = stop; i < start && stoppedAt < 0; ++i)
        if (calls[i].what == QLatin1String("query") && calls[i].state == ServiceState::Stopped)
            stoppedAt = i;
    ASSERT_GE(stoppedAt, 0) << "the stop did not wait for the unit";
    EXPECT_TRUE(recorder.statesOf(kSlow).contains(ServiceState::StopPending));
    // Compares recorded milliseconds: a Stopped query at 4100 and a start at 4650 passes, while a
    // start at 4550 fails.
    EXPECT_GE(calls[start].at - calls[stoppedAt].at, 500);
    EXPECT_EQ(manager->state(kSlow), ServiceState::Running);
    // Leaves the unit stopped for the tests that follow.
    settle(kSlow, ServiceState::Stopped);
}

TEST_F(SystemdServiceTest, QueuedCommandsNeverOverlap)
{
    settle(kSlow, ServiceState::Running);
    settle(kFast, ServiceState::Stopped);
    RecordingManager recorder(*manager);
    // Run uses the global manager, so the recorder is installed there and the previous manager is
    // kept for restoring.
    IServiceManager* previous = setServiceManager(&recorder);
    // Run only queues the command and returns at once, so all three commands are queued before any
    // of them ends.
    TSvcThreadControler::Run(kSlow, svcStop, slsEnglish);
    TSvcThreadControler::Run(kFast, svcStart, slsEnglish);
    TSvcThreadControler::Run(kFast, svcStop, slsEnglish);
    // Waits up to 60 seconds, long enough for the slow unit's two-second stop plus the fast
    // commands.
    EXPECT_TRUE(TSvcThreadControler::WaitForIdle(60000));
    setServiceManager(previous);

    const QList<RecordingManager::Call> calls = recorder.calls();
    // The first query that saw the slow unit Stopped marks the end of the first command.
    const int slowStopped = [&] {
        for (int i = 0; i < calls.size(); ++i)
            if (calls[i].service == kSlow && calls[i].state == ServiceState::Stopped &&
                calls[i].what == "query")
                return i;
        return -1;
    }();
    ASSERT_GE(slowStopped, 0);
    const int fastStart = recorder.indexOf(QStringLiteral("start"), kFast);
    const int fastStop = recorder.indexOf(QStringLiteral("stop"), kFast);
    EXPECT_GT(fastStart, slowStopped) << "the second command began before the first had ended";
    EXPECT_GT(fastStop, fastStart);
    // Every call must share the first call's thread id.
    for (const RecordingManager::Call& c : calls)
        EXPECT_EQ(c.thread, calls.first().thread) << "every command runs on the one worker";
    EXPECT_EQ(manager->state(kFast), ServiceState::Stopped);
    EXPECT_EQ(manager->state(kSlow), ServiceState::Stopped);
}

TEST_F(SystemdServiceTest, ControllerWatchesAndCommandsAUnit)
{
    settle(kFast, ServiceState::Stopped);
    // The controller queries through the global manager, so the real manager is installed there.
    IServiceManager* previous = setServiceManager(manager);
    {
        // The scope destroys the controller and widgets before the previous manager is restored.
        TSvcControler controler;
        TSvcActionSet actions;
        QAction start, stop, restart, pause;
        actions.SetStart(&start);
        actions.SetStop(&stop);
        actions.SetRestart(&restart);
        actions.SetPause(&pause);
        QLabel label;
        controler.SetLabelSet(slsEnglish);
        controler.SetServiceLabel(&label);
        controler.SetRunTypeInLabel(true);
        controler.SetActions(&actions);
        controler.SetServiceName(kFast);
        // The run type follows the state because SetRunTypeInLabel(true) was set.
        EXPECT_EQ(label.text(), "Stopped - Manual");
        EXPECT_EQ(controler.ExePath(), script);
        EXPECT_TRUE(start.isEnabled());
        EXPECT_FALSE(stop.isEnabled());

        // Triggering only queues the start; the label changes when the controller's watch next
        // reads the unit.
        start.trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return label.text() == "Started - Manual"; }, 15000))
            << label.text().toStdString();
        EXPECT_TRUE(stop.isEnabled());
        EXPECT_TRUE(restart.isEnabled());
        // This host's cgroups may or may not let systemd freeze; pause follows what it says.
        EXPECT_EQ(pause.isEnabled(), bool(controler.AccessTypes() & scaPauseContinue));
        stop.trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return label.text() == "Stopped - Manual"; }, 15000))
            << label.text().toStdString();
        // Drains the queue so no command outlives the controller's scope.
        EXPECT_TRUE(TSvcThreadControler::WaitForIdle(30000));
    }
    setServiceManager(previous);
}

// The progress window of a start that never completes offers Close; the command goes on unseen
// and ends when the unit settles, and the watch shows each state.
TEST_F(SystemdServiceTest, StartThatNeverCompletesCanBeLeftToTheBackground)
{
    settle(kNever, ServiceState::Stopped);
    IServiceManager* previous = setServiceManager(manager);
    {
        TSvcControler controler;
        QLabel label;
        controler.SetLabelSet(slsEnglish);
        controler.SetServiceLabel(&label);
        controler.SetServiceName(kNever);
        // The command is queued directly, not through the controller, whose watch only observes
        // the unit.
        TSvcThreadControler::Run(kNever, svcStart, slsEnglish);
        TfrmSvcProgress* window = nullptr;
        // Finds the visible progress window whose label ends with this unit's Description.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* p = qobject_cast<TfrmSvcProgress*>(w);
                        p && p->isVisible() && p->label()->text().endsWith("TEV web never started"))
                        window = p;
                return window != nullptr;
            },
            15000));
        EXPECT_EQ(window->bar()->maximum(), 3600 * 1000); // "infinity", capped at an hour
        // The Close button is hidden at first and appears later, so the test waits up to five
        // seconds for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->btnClose()->isHidden(); }, 5000));
        window->btnClose()->click();
        EXPECT_FALSE(window->isVisible());
        // After Close, the watch keeps showing the unit's pending state.
        EXPECT_TRUE(QTest::qWaitFor([&] { return label.text() == "Start pending"; }, 5000))
            << label.text().toStdString();
        // A zero timeout returns false at once while the command is still running.
        EXPECT_FALSE(TSvcThreadControler::WaitForIdle(0));

        // Stopping the unit cancels its start: the command ends, unseen.
        EXPECT_TRUE(manager->stop(kNever));
        EXPECT_TRUE(TSvcThreadControler::WaitForIdle(30000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return label.text() == "Stopped"; }, 15000))
            << label.text().toStdString();
        EXPECT_FALSE(window->isVisible());
    }
    setServiceManager(previous);
}

} // namespace
