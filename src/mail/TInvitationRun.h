#pragma once

#include "TInvitation.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class TSmtpGateway;

// One sending run of the invitation composer without its window: the letters of every valid address
// through one gateway (its pool of connections), the failure lines of empty and invalid addresses
// and of letters that could not be built, the counters and the closing summary. Gateways are
// children of the run: destroying it aborts what is still out (and reports nothing to a window
// already gone).
class TInvitationRun : public QObject
{
    Q_OBJECT

public:
    struct Client
    {
        qint32 clientId = 0; // WBC_ID
        QString label;       // ClientLabel()
        QString email;       // the client's e-mail field
    };
    struct Settings
    {
        QString host;
        QString port = QStringLiteral("25");
        QString userName;
        QString password;
        bool authRequired = false; // AUTH LOGIN
        bool useTls = false;
        bool requireStartTls = false;
        bool verifyCertificate = false;
        QString caFile;
        bool debug = false;
        QString sender;
        QString subject;
        int connectTimeout = 30000;
        int responseTimeout = 60000;
    };
    // The letter for client number index (not preview); announced gets the passwords it gives. May
    // throw: that letter fails with the error's text, the run goes on.
    using LetterBuilder = std::function<QString(int index, QList<TLoginPassword>* announced)>;

    explicit TInvitationRun(QObject* parent = nullptr);
    ~TInvitationRun() override;

    void start(const QList<Client>& clients, const Settings& settings, const LetterBuilder& buildLetter);
    // Letters not yet handed to a connection are not sent; those on their way finish or time out.
    void stop();
    bool isRunning() const { return mRunning > 0 || mStarting; }
    bool isStopping() const { return mStopping; }
    int running() const { return mRunning; }
    int sentCount() const { return mSent; }
    int failedCount() const { return mFailed; }
    int notSentCount() const { return mNotSent; }
    // Outcomes so far and in all (addresses, refused ones and empty e-mail fields).
    int doneCount() const { return mSent + mFailed + mNotSent; }
    int totalCount() const { return mTotal; }

signals:
    void log(const QString& line);
    // Before it is counted: the place to report the client invited and apply letter->Passwords.
    void letterSent(TInvitation* letter);
    void progress(int done, int total);
    void finished(int sent, int failed);

private:
    void onLetterSent(TLetter* letter);
    void onLetterError(TLetter* letter);
    void onLetterNotSent(TLetter* letter);
    void failBeforeSending(const QString& line);
    void checkEnd();

    QPointer<TSmtpGateway> mGateway;
    int mRunning = 0;
    int mSent = 0;
    int mFailed = 0;
    int mNotSent = 0;
    int mTotal = 0;
    bool mStarting = false;
    bool mStopping = false;
};
