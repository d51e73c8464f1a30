/*
 * Connects TLetter queues to SmtpConversation. Start turns the letters into MailContent, builds
 * one shared conversation and enqueues it in the worker pool once per connection. The worker posts
 * a notification, and drain then reads its events on the GUI thread and turns them into letter
 * reports. mReported with claim lets drain, Stop and reportAborted report each letter at most
 * once. A process-wide set of live gateways lets abortAll, hooked to aboutToQuit, abort them all
 * before the pool joins its threads.
 */
#include "TSmtpGateway.h"

#include "MailMessage.h"
#include "SmtpConversation.h"
#include "SmtpFailure.h"
#include "SmtpWorkerPool.h"
#include "TLetter.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <set>

namespace {

// Numbers gateways for the prefix of their log lines. It is atomic so gateways made on any thread
// get distinct numbers.
std::atomic<int> gNextId{1};

// The constructor adds the gateway and the destructor removes it, so abortAll sees only gateways
// still alive.
std::set<TSmtpGateway*>& liveGateways()
{
    static std::set<TSmtpGateway*> gateways;
    return gateways;
}

void watchQuit()
{
    static bool watching = false;
    // The hook is installed once, and only once an application object exists. A gateway made
    // before it leaves installing to a later gateway.
    if (watching || !QCoreApplication::instance())
        return;
    watching = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        TSmtpGateway::abortAll();
        // Aborting first reports every letter, then the pool joins its threads.
        SmtpWorkerPool::instance().shutdown();
    });
}

// How long an aborted conversation may take to notice; its socket is already shut down.
constexpr int kAbortWaitMs = 3000;

} // namespace

const QString TSmtpGateway::AbortedText = QStringLiteral("Sending aborted");

TSmtpGateway::TSmtpGateway(QObject* parent) : QObject(parent), mId(gNextId++)
{
    liveGateways().insert(this);
    watchQuit();
}

TSmtpGateway::~TSmtpGateway()
{
    liveGateways().erase(this);
    // Cleared so that finish, reached through Abort, does not call deleteLater on an object
    // already being destroyed.
    FreeOnTerminate = false;
    if (!mFinished)
        Abort();
    // This releases the conversation if the gateway had already finished without it being reset.
    stop();
}

void TSmtpGateway::AddLetter(TLetter* letter)
{
    AddLetter(std::unique_ptr<TLetter>(letter));
}

void TSmtpGateway::AddLetter(std::unique_ptr<TLetter> letter)
{
    Q_ASSERT(!mStarted);
    // In a build without assertions, a letter added after Start is dropped. Its unique_ptr
    // destroys it on return.
    if (mStarted || !letter)
        return;
    // The letter's result lines reach listeners through the gateway's own OnLog signal.
    letter->OnLog = [this](const QString& line) { emit OnLog(line); };
    mLetters.push_back(std::move(letter));
}

void TSmtpGateway::Start()
{
    if (mStarted)
        return;
    mStarted = true;
    // One flag per letter. claim relies on this size to accept an index.
    mReported.assign(mLetters.size(), false);
    SmtpConversation::Settings settings;
    settings.host = Host;
    settings.port = Port;
    settings.userName = UserName;
    settings.password = Password;
    settings.authType = AuthType;
    settings.useTls = UseTls;
    settings.requireStartTls = RequireStartTls;
    settings.verifyCertificate = VerifyCertificate;
    settings.caFile = CaFile.trimmed();
    settings.debug = Debug;
    settings.connectTimeoutMs = ConnectTimeout;
    settings.responseTimeoutMs = ResponseTimeout;
    settings.logPrefix = QString::number(mId) + QLatin1Char(' ');
    std::vector<MailContent> contents;
    contents.reserve(mLetters.size());
    for (const auto& letter : mLetters)
        contents.push_back(mailContentOf(*letter));
    mConversation = std::make_shared<SmtpConversation>(std::move(settings), std::move(contents));
    // The worker only posts; the events are read here, in order, on the GUI thread.
    mConversation->setNotifier(
        [this] { QMetaObject::invokeMethod(this, &TSmtpGateway::drain, Qt::QueuedConnection); });
    // No more connections than letters; one even for none, so that the end is reported the same way.
    const int limit = MaxConnections > 0 ? MaxConnections : maxConversations();
    const int connections = std::max(1, std::min(limit, int(mLetters.size())));
    mConversation->setConnections(connections);
    // The same conversation goes into the pool once per connection, and each entry runs as one
    // connection.
    for (int i = 0; i < connections; ++i)
        SmtpWorkerPool::instance().enqueue(mConversation);
}

void TSmtpGateway::Stop()
{
    if (mFinished)
        return;
    // Handlers of OnLetterNotSent may destroy the gateway, so self is checked before each use of
    // the members.
    QPointer<TSmtpGateway> self(this);
    std::vector<int> withdrawn;
    if (mConversation) {
        withdrawn = mConversation->withdraw();
    } else {
        // Before Start every letter is withdrawn, and marking the gateway as started keeps
        // AddLetter and Start from reopening the queue.
        mStarted = true; // the queue is closed
        mReported.assign(mLetters.size(), false);
        for (size_t i = 0; i < mLetters.size(); ++i)
            withdrawn.push_back(int(i));
    }
    for (int i : withdrawn) {
        if (!self || mFinished)
            return;
        if (!claim(size_t(i)))
            continue;
        TLetter* letter = mLetters[size_t(i)].get();
        letter->DoNotSent();
        if (self)
            emit OnLetterNotSent(letter);
    }
    // Without a conversation no Finished event will come, so the gateway finishes here. With one,
    // drain finishes it.
    if (self && !mConversation)
        finish();
}

void TSmtpGateway::Abort()
{
    if (mFinished)
        return;
    QPointer<TSmtpGateway> self(this);
    if (mConversation) {
        mConversation->cancel();
        // Pool entries not yet picked up are removed, and the conversation is told how many of its
        // connections will never run.
        mConversation->connectionsRemoved(SmtpWorkerPool::instance().remove(mConversation));
        // Waits at most kAbortWaitMs. Letters still unreported afterwards fail in reportAborted.
        mConversation->waitFinished(kAbortWaitMs);
        // What the conversation finished before it stopped is reported as it happened.
        drain();
        if (!self || mFinished)
            return;
    }
    reportAborted();
    if (self)
        finish();
}

void TSmtpGateway::stop()
{
    if (!mConversation)
        return;
    // Cleared first, so a worker still running posts nothing more to this gateway.
    mConversation->setNotifier(nullptr);
    // Connections that took their last letter say QUIT on their own; only the others are cut.
    if (!mConversation->waitFinished(0)) {
        mConversation->cancel();
        mConversation->connectionsRemoved(SmtpWorkerPool::instance().remove(mConversation));
    }
    // Only the gateway's reference is dropped. Pool entries or running workers may still hold the
    // conversation.
    mConversation.reset();
}

void TSmtpGateway::logLine(const QString& line)
{
    // A failing log handler must not stop the letters.
    try {
        emit OnLog(line);
    } catch (...) {
    }
}

bool TSmtpGateway::claim(size_t index)
{
    if (index >= mReported.size() || mReported[index])
        return false;
    mReported[index] = true;
    return true;
}

void TSmtpGateway::drain()
{
    if (!mConversation || mFinished)
        return;
    QPointer<TSmtpGateway> self(this);
    // All pending events are taken at once and handled in the order they were posted.
    const std::vector<SmtpConversation::Event> events = mConversation->takeEvents();
    for (const SmtpConversation::Event& e : events) {
        if (!self || mFinished)
            return;
        switch (e.kind) {
        case SmtpConversation::Event::Log:
            logLine(e.text);
            break;
        case SmtpConversation::Event::LetterSent:
        case SmtpConversation::Event::LetterFailed: {
            // False when the letter was already reported, for example withdrawn by Stop or failed
            // by an earlier event.
            if (!claim(size_t(e.letter)))
                break;
            TLetter* letter = mLetters[size_t(e.letter)].get();
            if (e.kind == SmtpConversation::Event::LetterSent) {
                letter->DoSent();
                if (self)
                    emit OnLetterSent(letter);
            } else {
                // The failure's code is kept in 16 bits.
                letter->ErrorCode = quint16(e.failure.code);
                letter->ErrorText = SmtpFailureText(e.failure);
                letter->DoError();
                if (self)
                    emit OnLetterError(letter);
            }
            break;
        }
        case SmtpConversation::Event::OpenFailed: {
            // Connections refused for the same reason say it once.
            const QString line = QStringLiteral("%1 ErrorCode = %2 %3")
                                     .arg(mId)
                                     .arg(e.failure.code)
                                     .arg(SmtpFailureText(e.failure));
            // If two connections are refused for the same host and reason, the line is logged
            // once. Each connection's letters are still reported.
            if (!mOpenFailures.contains(line)) {
                mOpenFailures.append(line);
                logLine(line);
            }
            for (int i : e.letters) {
                if (!self)
                    return;
                if (claim(size_t(i)))
                    emit OnLetterError(nullptr);
            }
            break;
        }
        case SmtpConversation::Event::Finished:
            // A cancelled conversation leaves letters unreported.
            reportAborted();
            if (self)
                finish();
            // The return skips any events after Finished, because finish has already released the
            // conversation.
            return;
        }
    }
}

void TSmtpGateway::reportAborted()
{
    QPointer<TSmtpGateway> self(this);
    // Abort may come before Start, when mReported is still empty. Sizing it here lets claim accept
    // every index, so those letters are reported too.
    mReported.resize(mLetters.size(), false);
    for (size_t i = 0; self && i < mLetters.size(); ++i) {
        if (!claim(i))
            continue;
        TLetter* letter = mLetters[i].get();
        letter->ErrorCode = 42; // curl's "aborted by callback"
        letter->ErrorText = AbortedText;
        letter->DoError();
        if (self)
            emit OnLetterError(letter);
    }
}

void TSmtpGateway::finish()
{
    if (mFinished)
        return;
    // Set before stop and the signal, so handlers that call Stop, Abort or drain return at once.
    mFinished = true;
    stop();
    emit Finished();
    if (FreeOnTerminate)
        deleteLater();
}

void TSmtpGateway::setMaxConversations(int count)
{
    SmtpWorkerPool::instance().setMaxThreads(count);
}

int TSmtpGateway::maxConversations()
{
    return SmtpWorkerPool::instance().maxThreads();
}

void TSmtpGateway::abortAll()
{
    // Copy first: handlers may destroy gateways.
    const std::set<TSmtpGateway*> gateways = liveGateways();
    for (TSmtpGateway* gateway : gateways)
        if (liveGateways().count(gateway))
            gateway->Abort();
}
