#pragma once

#include "MailMessage.h"
#include "SmtpFailure.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

// The letters of one gateway and the SMTP connections that send them. Each worker thread that runs
// run() is one connection: libcurl connects, upgrades (TLS, STARTTLS) and signs in once, then the
// connection takes letter after letter from the shared queue (MAIL FROM, RCPT TO, DATA; RSET after
// a refused one) until none is left. The conversation shares nothing with the GUI thread but its
// event list and the queue.
class SmtpConversation
{
public:
    // libcurl's (and OpenSSL's) one-time set-up; safe to call from any thread, any number of times.
    static void initLibrary();

    struct Settings
    {
        QString host;
        QString port;
        QString userName;
        QString password;
        int authType = 0;
        bool useTls = false;          // implicit TLS
        bool requireStartTls = false; // a plain server without STARTTLS is refused
        bool verifyCertificate = false;
        QString caFile; // trusted beside the system's store
        bool debug = true;
        int connectTimeoutMs = 30000;
        int responseTimeoutMs = 60000;
        QString logPrefix; // "<id> "
    };
    struct Event
    {
        enum Kind
        {
            Log,
            LetterSent,
            LetterFailed,
            // A connection could not be opened (connect, greeting, TLS, sign-in): failure says why,
            // letters are those that fail with it (none while other connections carry on).
            OpenFailed,
            Finished
        };
        Kind kind = Log;
        int letter = -1;
        SmtpFailure failure;
        QString text;
        std::vector<int> letters;
    };

    SmtpConversation(Settings settings, std::vector<MailContent> letters);
    ~SmtpConversation();

    // Called once, before the connections are enqueued.
    void setConnections(int count);
    // Worker thread: one connection.
    void run();
    // Connections that were taken out of the pool's queue before they ran.
    void connectionsRemoved(int count);
    // Any thread: stop at once; the sockets are shut down so a waiting transfer returns.
    void cancel();
    bool isCancelled() const { return mCancelled; }
    // Takes every letter not yet handed to a connection; none is handed out afterwards.
    std::vector<int> withdraw();
    // Called on a worker thread when events arrive and the last call has not been answered by
    // takeEvents(); cleared with nullptr, after which it is never called again.
    void setNotifier(std::function<void()> notifier);
    std::vector<Event> takeEvents();
    bool waitFinished(int ms);

    struct Connection;
    // libcurl's socket callbacks: the sockets are kept so that cancel() can shut them down.
    int openSocket(int purpose, void* address);
    int closeSocket(int fd);

private:
    void push(Event event);
    void log(const QString& text);
    int take();
    void connectionEnded();
    // With mMutex held: one connection less (Finished after the last), and the notifier told.
    void endLocked();
    void notifyLocked();
    // A connection that could not open gives its letter back; the last one alive fails the rest.
    void openFailed(int letter, const SmtpFailure& failure);
    void sendOver(Connection& c);

    Settings mSettings;
    std::vector<MailContent> mLetters;
    std::atomic<bool> mCancelled{false};
    std::atomic<bool> mWarned{false}; // the port warning, once for all connections
    std::mutex mMutex;
    std::condition_variable mFinishedCondition;
    std::deque<int> mWaiting;
    bool mWithdrawn = false;
    int mConnections = 0;
    int mEnded = 0;
    bool mFinished = false;
    bool mNotifyPending = false;
    std::function<void()> mNotifier;
    std::vector<Event> mEvents;
    std::vector<int> mSockets;
};
