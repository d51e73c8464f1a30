/*
 * Watches one service through the service manager: a timer starts a state query on a worker
 * thread, and the answer is applied on the controller's own thread, where it refreshes the label,
 * rebuilds the start-type list when needed and enables the actions. Pending is shared with the
 * worker through a shared_ptr; its mutex guards target and running, so at most one query is in
 * flight and the destructor can cut off and wait for the last one. Commands are handed to
 * TSvcThreadControler and never waited for. The setters may come in any order, since each one
 * redraws what it attaches.
 */
#include "TSvcControler.h"

#include "MessageDialogs.h"
#include "OraError.h"
#include "ServiceManager.h"
#include "TSvcActionSet.h"
#include "TSvcThreadControler.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMutex>
#include <QSignalBlocker>
#include <QTimer>
#include <QWaitCondition>

// The query in flight: its answer goes to the controller only while the controller lives, and the
// controller waits for it when it goes.
struct TSvcControler::Pending
{
    QMutex mutex;
    QWaitCondition done;
    // Set to null by the destructor; a worker that finishes later then posts nothing.
    TSvcControler* target = nullptr;
    // True from the tick that starts a query until its worker has finished.
    bool running = false;
};

TSvcControler::TSvcControler(QObject* owner)
    : QObject(owner), mTimer(new QTimer(this)), mPending(std::make_shared<Pending>())
{
    mPending->target = this;
    mTimer->setInterval(kWatchInterval);
    connect(mTimer, &QTimer::timeout, this, &TSvcControler::tick);
    mTimer->start();
}

// The worker posts its answer while holding the mutex, so once target is cleared here no new
// answer can be posted; a call posted earlier is discarded by Qt together with this object.
TSvcControler::~TSvcControler()
{
    mTimer->stop();
    QMutexLocker lock(&mPending->mutex);
    mPending->target = nullptr;
    while (mPending->running)
        mPending->done.wait(&mPending->mutex);
}

void TSvcControler::SetServiceName(const QString& name)
{
    mServiceName = name;
    // Forces the next apply to rebuild the list even if the new state equals the one kept for the
    // old name.
    mFirst = true;
    UpdateStatus();
}

void TSvcControler::SetLabelSet(TSvcLabelSet labels)
{
    mLabelSet = labels;
    rebuildRunTypeList();
    refreshLabel();
}

void TSvcControler::SetServiceLabel(QLabel* label)
{
    mLabel = label;
    refreshLabel();
}

void TSvcControler::SetRunTypeInLabel(bool on)
{
    mRunTypeInLabel = on;
    refreshLabel();
}

void TSvcControler::SetComboRunType(QComboBox* combo)
{
    disconnect(mComboConnection);
    mCombo = combo;
    if (combo)
        mComboConnection = connect(combo, &QComboBox::activated, this, [this](int item) {
            // Only items 0 to 2 map to run types; the fourth item exists only for a service that
            // is not installed.
            if (mInfo.Status != svsNotInstalled && item >= 0 && item < 3)
                SetRunType(SvcRules::RunTypeOfItem(item));
        });
    rebuildRunTypeList();
}

void TSvcControler::SetActions(TSvcActionSet* actions)
{
    // Drops the old set's changed connection, so only the current set rewires the actions.
    if (mActions)
        disconnect(mActions, nullptr, this, nullptr);
    mActions = actions;
    if (actions)
        connect(actions, &TSvcActionSet::changed, this, &TSvcControler::connectActions);
    connectActions();
}

void TSvcControler::connectActions()
{
    // Removes the old triggered connections first, so an action reconnected after changed does not
    // fire its handler twice.
    for (const QMetaObject::Connection& c : mActionConnections)
        disconnect(c);
    mActionConnections.clear();
    if (!mActions)
        return;
    const std::pair<QAction*, void (TSvcControler::*)()> pairs[] = {
        {mActions->Start(), &TSvcControler::Start},
        {mActions->Stop(), &TSvcControler::Stop},
        {mActions->Restart(), &TSvcControler::Restart},
        {mActions->Pause(), &TSvcControler::Pause}};
    for (const auto& [action, handler] : pairs)
        if (action)
            mActionConnections << connect(action, &QAction::triggered, this, handler);
    updateActions();
}

void TSvcControler::Start()
{
    try {
        withWatchPaused([this] { emit OnBeforeSvcStart(); });
    } catch (const db::Abort&) {
        return;
    } catch (const std::exception& e) {
        // Not started with settings that were not written; the watch goes on.
        const auto* ora = dynamic_cast<const db::OraError*>(&e);
        lang::ShowMsgBox(mLabel ? mLabel->window() : nullptr,
                         ora ? ora->message() : QString::fromUtf8(e.what()), 1);
        return;
    }
    // A paused service gets svcContinue, so the same Start action resumes it instead of starting
    // it.
    TSvcThreadControler::Run(mServiceName, mInfo.Status == svsPaused ? svcContinue : svcStart, mLabelSet);
    emit OnAfterSvcStart();
}

void TSvcControler::Stop()
{
    TSvcThreadControler::Run(mServiceName, svcStop, mLabelSet);
}

void TSvcControler::Pause()
{
    TSvcThreadControler::Run(mServiceName, svcPause, mLabelSet);
}

void TSvcControler::Restart()
{
    TSvcThreadControler::Run(mServiceName, svcRestart, mLabelSet);
}

void TSvcControler::SetRunType(TSvcRunType type)
{
    TSvcThreadControler::RunSetRunType(mServiceName, type);
}

void TSvcControler::UpdateStatus()
{
    if (mServiceName.isEmpty())
        return;
    TSvcInfo info;
    try {
        info = TSvcInfo::fromStatus(serviceManager().query(mServiceName));
    } catch (const std::exception&) {
        // Cannot be opened: not installed, no message.
    }
    // Before and after events are wrapped so that a throwing handler never leaves the timer
    // stopped.
    withWatchPaused([this] { emit OnBeforeStatusUpdate(); });
    apply(info);
    withWatchPaused([this] { emit OnAfterStatusUpdate(mInfo.Status); });
}

// Stopping the timer keeps ticks from firing while the handler runs; starting it again also
// restarts the full interval.
void TSvcControler::withWatchPaused(const std::function<void()>& event)
{
    mTimer->stop();
    try {
        event();
    } catch (...) {
        mTimer->start();
        throw;
    }
    mTimer->start();
}

void TSvcControler::tick()
{
    if (mServiceName.isEmpty())
        return;
    {
        QMutexLocker lock(&mPending->mutex);
        // A tick that comes while a query is still running is skipped, not queued, so queries
        // never pile up behind a slow manager.
        if (mPending->running)
            return;
        mPending->running = true;
    }
    withWatchPaused([this] { emit OnBeforeStatusUpdate(); });
    // The copied pointer keeps Pending alive for the worker even after the controller is gone; the
    // name is copied for the same reason.
    std::shared_ptr<Pending> pending = mPending;
    const QString name = mServiceName;
    TSvcThreadControler::RunQuery([pending, name] {
        TSvcInfo info;
        try {
            info = TSvcInfo::fromStatus(serviceManager().query(name));
        } catch (const std::exception&) {
        }
        QMutexLocker lock(&pending->mutex);
        if (TSvcControler* target = pending->target) {
            QMetaObject::invokeMethod(
                target,
                [target, info, name] {
                    // An answer for a name that has since been replaced by SetServiceName is
                    // dropped.
                    if (name != target->mServiceName)
                        return;
                    target->apply(info);
                    target->withWatchPaused(
                        [target] { emit target->OnAfterStatusUpdate(target->mInfo.Status); });
                },
                Qt::QueuedConnection);
        }
        // Cleared under the lock, after any posting, so a destructor waiting on done can go on.
        pending->running = false;
        pending->done.wakeAll();
    });
}

void TSvcControler::apply(const TSvcInfo& info)
{
    // The list is rebuilt only on a change, so it is not cleared and refilled on every 100 ms tick
    // while the user has it open.
    const bool changed = mFirst || info.Status != mInfo.Status || info.RunType != mInfo.RunType;
    mInfo = info;
    mFirst = false;
    if (changed)
        rebuildRunTypeList();
    refreshLabel();
    updateActions();
}

void TSvcControler::rebuildRunTypeList()
{
    if (!mCombo)
        return;
    // The blocker keeps the clear and refill from reaching other listeners of the list's signals.
    const QSignalBlocker block(mCombo);
    mCombo->clear();
    QStringList items = SvcRules::RunTypeItems(mLabelSet);
    // A missing service shows every item with the fourth selected and the list disabled; otherwise
    // the last item is dropped, leaving the three that the activated handler accepts.
    if (mInfo.Status == svsNotInstalled) {
        mCombo->addItems(items);
        mCombo->setCurrentIndex(3);
        mCombo->setEnabled(false);
        return;
    }
    items.removeLast();
    mCombo->addItems(items);
    mCombo->setCurrentIndex(SvcRules::ItemOfRunType(mInfo.RunType));
    mCombo->setEnabled(true);
}

void TSvcControler::refreshLabel()
{
    if (mLabel)
        mLabel->setText(SvcRules::LabelText(mInfo.Status, mInfo.RunType, mLabelSet, mRunTypeInLabel));
}

void TSvcControler::updateActions()
{
    if (!mActions)
        return;
    // SvcRules decides which actions are enabled from status, run type and accesses; an action
    // missing from the set is skipped.
    const TSvcActionStates s = SvcRules::Actions(mInfo.Status, mInfo.RunType, mInfo.Accesses);
    const std::pair<QAction*, bool> pairs[] = {{mActions->Start(), s.Start},
                                               {mActions->Stop(), s.Stop},
                                               {mActions->Restart(), s.Restart},
                                               {mActions->Pause(), s.Pause}};
    for (const auto& [action, enabled] : pairs)
        if (action)
            action->setEnabled(enabled);
}
