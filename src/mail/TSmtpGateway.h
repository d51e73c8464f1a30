#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class SmtpConversation;
class TLetter;

// Sends its letters in the background over up to MaxConnections SMTP connections, each signing in
// once and taking letter after letter, and reports each letter on the GUI thread exactly once:
// OnLetterSent, OnLetterError or (after Stop) OnLetterNotSent. With one connection the reports come in
// queue order. Connections of all gateways share a pool of worker threads (maxConversations() at
// once). A connection that drops between letters is opened again for the letters still waiting; a
// letter whose text went out whole is never sent again, whatever the server answered.
//
// Use: create, connect the signals, set the fields, AddLetter, Start. Letters passed to the signals
// stay valid until the gateway is destroyed. Destroying or aborting a gateway, or quitting the
// program, reports every letter not yet reported as failed.
class TSmtpGateway : public QObject
{
    Q_OBJECT

public:
    enum AuthTypes
    {
        AuthNone = 0,
        AuthPlain = 1,
        AuthLogin = 2
    };

    explicit TSmtpGateway(QObject* parent = nullptr);
    ~TSmtpGateway() override;

    QString Host;
    QString Port = QStringLiteral("25"); // a number or a service name
    QString UserName;
    QString Password;
    int AuthType = AuthNone;
    bool UseTls = false; // TLS from the first byte (implicit TLS)
    // Without UseTls the connection is upgraded with STARTTLS whenever the server offers it; with
    // RequireStartTls a server that does not offer it fails the letters.
    bool RequireStartTls = false;
    // The server's certificate chain (system trust store plus CaFile) and host name.
    bool VerifyCertificate = false;
    QString CaFile;
    int MaxConnections = 0;       // 0: maxConversations()
    bool Debug = true;            // protocol lines to OnLog (credentials masked, the message never)
    int ConnectTimeout = 30000;   // ms
    int ResponseTimeout = 60000;  // ms a server may keep silent (counted in whole seconds)
    bool FreeOnTerminate = false; // deleteLater() once every letter is reported

    // Takes the letter; the queue is closed once the gateway is started.
    void AddLetter(TLetter* letter);
    void AddLetter(std::unique_ptr<TLetter> letter);
    void Start();
    // Letters not yet handed to a connection are not sent: each gets DoNotSent and OnLetterNotSent at
    // once. Letters on their way finish or time out and are reported as usual.
    void Stop();
    // Stops the conversation; letters not yet reported fail with "Sending aborted".
    void Abort();

    // The gateway's number at the head of its log lines.
    int ThreadID() const { return mId; }
    bool isStarted() const { return mStarted; }
    bool isFinished() const { return mFinished; }
    int letterCount() const { return int(mLetters.size()); }

    static void setMaxConversations(int count);
    static int maxConversations();
    // Aborts every gateway of the process; runs by itself when the application is about to quit.
    static void abortAll();

    static const QString AbortedText;

signals:
    void OnLog(const QString& line);
    // letter is nullptr when the connection, greeting, TLS or login failed and no other connection
    // was left to take the letters: then one such signal comes for each letter still waiting (and
    // the one the failed connection held), after an "ErrorCode = " line (one per distinct reason).
    void OnLetterError(TLetter* letter);
    void OnLetterSent(TLetter* letter);
    void OnLetterNotSent(TLetter* letter);
    // Every letter has been reported.
    void Finished();

private:
    void drain();
    void logLine(const QString& line);
    // False when the letter was reported already.
    bool claim(size_t index);
    void reportAborted();
    void finish();
    void stop();

    std::vector<std::unique_ptr<TLetter>> mLetters;
    std::shared_ptr<SmtpConversation> mConversation;
    std::vector<bool> mReported;
    QStringList mOpenFailures; // lines logged already
    int mId = 0;
    bool mStarted = false;
    bool mFinished = false;
};
