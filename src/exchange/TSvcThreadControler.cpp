/*
 * Runs service commands and state queries off the main thread. Commands pass one at a time through
 * a single-thread pool, numbered in order, each with a progress object that posts its window
 * updates to the main thread; queries use a separate pool of up to four threads. Perform carries
 * out one command through IServiceManager: a start-type change, one state change waited for up to
 * the service's wait hint, or a restart made of a stop, a short pause and a start. Shutdown,
 * hooked to the application's aboutToQuit, drops queued commands and sets the cancel flag that
 * cuts running waits short.
 */
#include "TSvcThreadControler.h"

#include "FormEnvironment.h"
#include "ServiceManager.h"
#include "TfrmSvcProgress.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

namespace {

// The worker queue and the pool of status queries, waited for when the program ends.
class Workers
{
public:
    Workers()
    {
        // One thread: commands run in the order given and never two at once.
        mCommands.setMaxThreadCount(1);
        mQueries.setMaxThreadCount(4);
    }
    ~Workers() { shutdown(); }

    void shutdown()
    {
        // Cancel is set first so a running command's waits end, then commands not yet started are
        // dropped, then both pools are waited for; the flag is reset so later commands can run.
        mCancel = true;
        mCommands.clear();
        mCommands.waitForDone();
        mQueries.waitForDone();
        mCancel = false;
    }

    QThreadPool mCommands;
    QThreadPool mQueries;
    std::atomic<bool> mCancel{false};
};

Workers& workers()
{
    static Workers w;
    return w;
}

void hookExit()
{
    static bool hooked = false;
    // Hooked once; if no application object exists yet, the next enqueue or query tries again.
    if (hooked || !QCoreApplication::instance())
        return;
    hooked = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { TSvcThreadControler::Shutdown(); });
}

// The one progress window, on the main thread. Closed by the administrator, it stays closed for
// the rest of its command (a restart's start included); the next command shows it again.
class MainThreadProgress : public TSvcThreadControler::Progress
{
public:
    explicit MainThreadProgress(quint64 command) : mCommand(command) {}

    void Shown(const QString& stateText, const QString& displayName, int waitHint) override
    {
        post([command = mCommand, stateText, displayName, waitHint] {
            // The administrator closed the window during this command, so the restart's second
            // step shows nothing.
            if (closedFor() == command)
                return;
            // One window for all commands, created on first use; the QPointer turns null if the
            // window is deleted, and a new one is made.
            static QPointer<TfrmSvcProgress> window;
            if (!window) {
                window = new TfrmSvcProgress(framework::applicationMainWindow());
                // Records the command shown when closed, which Shown compares to skip further
                // updates for it.
                QObject::connect(window, &TfrmSvcProgress::closedByUser, [] { closedFor() = shownFor(); });
            }
            shownFor() = command;
            window->Start(stateText, displayName, waitHint);
            current() = window;
        });
    }
    void Ended() override
    {
        post([] {
            if (TfrmSvcProgress* w = current())
                w->Finish();
        });
    }

private:
    static QPointer<TfrmSvcProgress>& current()
    {
        static QPointer<TfrmSvcProgress> w;
        return w;
    }
    // Main thread only.
    static quint64& shownFor()
    {
        static quint64 command = 0;
        return command;
    }
    static quint64& closedFor()
    {
        static quint64 command = 0;
        return command;
    }
    // Does nothing when there is no application object.
    static void post(std::function<void()> f)
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
    }

    quint64 mCommand;
};

void enqueue(const TSvcThreadControler::Command& command)
{
    hookExit();
    static std::atomic<quint64> serial{0};
    // Numbers start at 1, so the initial 0 of shownFor and closedFor matches no command.
    const quint64 number = ++serial;
    Workers& w = workers();
    // The reference to w is safe to capture: it is a function-local static.
    w.mCommands.start([command, number, &w] {
        MainThreadProgress progress(number);
        TSvcThreadControler::Perform(serviceManager(), command, w.mCancel, &progress);
    });
}

// Sleeps in short slices so that a cancel is noticed.
void pause(int msecs, const std::atomic<bool>& cancel)
{
    QDeadlineTimer deadline(msecs);
    while (!cancel && !deadline.hasExpired())
        QThread::msleep(std::min<qint64>(20, std::max<qint64>(1, deadline.remainingTime())));
}

bool isPending(TSvcStatus s)
{
    return s == svsStartPending || s == svsStopPending || s == svsContinuePending || s == svsPausePending;
}

bool performOne(IServiceManager& manager, const TSvcThreadControler::Command& command, TSvcCommand kind,
                const std::atomic<bool>& cancel, TSvcThreadControler::Progress* progress)
{
    // Taken before the request for the display name shown in the progress window.
    const TSvcInfo before = TSvcInfo::fromStatus(manager.query(command.Service));
    bool accepted = false;
    switch (kind) {
    case svcStart:
        accepted = manager.start(command.Service);
        break;
    case svcStop:
        accepted = manager.stop(command.Service);
        break;
    case svcPause:
        accepted = manager.pause(command.Service);
        break;
    case svcContinue:
        accepted = manager.resume(command.Service);
        break;
    // Perform splits a restart into a stop and a start, so this case leaves accepted false and
    // ends at once.
    case svcRestart:
        break;
    }
    // A refused request ends the command silently; the next query shows the real state.
    if (!accepted)
        return false;
    const TSvcStatus target = SvcRules::TargetState(kind);
    TSvcInfo info = TSvcInfo::fromStatus(manager.query(command.Service));
    // Read after the request, from the state the service reports once it has accepted it.
    const int waitHint = (kind == svcStart || kind == svcContinue) ? info.StartWaitHint : info.StopWaitHint;
    if (progress)
        progress->Shown(SvcRules::StatusText(SvcRules::PendingState(kind), command.Labels),
                        before.DisplayName, waitHint);
    int waited = 0;
    // waited counts poll intervals, not real time, so the time spent in queries is not included; a
    // wait hint of 0 ends the loop before any poll, and the result is the state right after the
    // request.
    while (info.Status != target && !cancel) {
        if (waited >= waitHint)
            break;
        pause(TSvcThreadControler::kPollInterval, cancel);
        waited += TSvcThreadControler::kPollInterval;
        info = TSvcInfo::fromStatus(manager.query(command.Service));
        // Gone, or settled in another state (a start that failed): nothing more to wait for.
        if (info.Status == svsNotInstalled || (!isPending(info.Status) && info.Status != target))
            break;
    }
    if (progress)
        progress->Ended();
    // True only when the service reached the target state, not when the wait ran out or was
    // cancelled.
    return info.Status == target;
}

} // namespace

void TSvcThreadControler::Run(const QString& service, TSvcCommand kind, TSvcLabelSet labels)
{
    enqueue(Command{service, kind, labels, std::nullopt});
}

void TSvcThreadControler::RunSetRunType(const QString& service, TSvcRunType type)
{
    // Kind and label set are unused here: Perform takes the run-type branch first whenever RunType
    // is set.
    enqueue(Command{service, svcStart, slsEnglish, type});
}

bool TSvcThreadControler::WaitForIdle(int msecs)
{
    // True if every queued command finished within msecs.
    return workers().mCommands.waitForDone(msecs);
}

void TSvcThreadControler::Shutdown()
{
    workers().shutdown();
}

void TSvcThreadControler::RunQuery(std::function<void()> task)
{
    hookExit();
    workers().mQueries.start(std::move(task));
}

bool TSvcThreadControler::Perform(IServiceManager& manager, const Command& command,
                                  const std::atomic<bool>& cancel, Progress* progress)
{
    try {
        if (command.RunType)
            return manager.setStartType(command.Service, ServiceStartType(*command.RunType));
        if (command.Kind != svcRestart)
            return performOne(manager, command, command.Kind, cancel, progress);
        // Stopped, a disabled service could not be started again: it is left running.
        if (TSvcInfo::fromStatus(manager.query(command.Service)).RunType == srtDisabled)
            return false;
        // The stop's result is ignored: the start is tried even when the stop was refused or timed
        // out.
        performOne(manager, command, svcStop, cancel, progress);
        pause(kRestartPause, cancel);
        // A shutdown during the pause skips the start.
        if (cancel)
            return false;
        return performOne(manager, command, svcStart, cancel, progress);
    } catch (const std::exception&) {
        // A manager that cannot be reached: the watch shows what there is.
        if (progress)
            progress->Ended();
        // Any exception, from the first query on, ends the command with false and closes the
        // progress window.
        return false;
    }
}
