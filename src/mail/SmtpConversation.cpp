#include "SmtpConversation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <curl/curl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The port as a number: digits, or a service name such as "smtp"; 0 when unknown.
int resolvePort(const QString& text, bool tls)
{
    const QString port = text.trimmed();
    if (port.isEmpty())
        return tls ? 465 : 25;
    bool ok = false;
    const int number = port.toInt(&ok);
    if (ok)
        return number > 0 && number < 65536 ? number : 0;
    servent entry{};
    servent* found = nullptr;
    char buffer[1024];
    if (getservbyname_r(port.toLatin1().constData(), "tcp", &entry, buffer, sizeof buffer, &found) != 0 ||
        !found)
        return 0;
    return ntohs(uint16_t(found->s_port));
}

int progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<SmtpConversation*>(self)->isCancelled() ? 1 : 0;
}

// OpenSSL's verification results (X509_V_ERR_*) that have words of their own.
SmtpFailure::Certificate certificateProblem(long verifyResult)
{
    switch (verifyResult) {
    case 0:  // the chain was good: curl's own host name check refused it
    case 62: // X509_V_ERR_HOSTNAME_MISMATCH
    case 64: // X509_V_ERR_IP_ADDRESS_MISMATCH
        return SmtpFailure::CertificateWrongHost;
    case 10: // X509_V_ERR_CERT_HAS_EXPIRED
        return SmtpFailure::CertificateExpired;
    case 9: // X509_V_ERR_CERT_NOT_YET_VALID
        return SmtpFailure::CertificateNotYetValid;
    case 2:  // X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT
    case 18: // X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT
    case 19: // X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN
    case 20: // X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY
    case 21: // X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE
        return SmtpFailure::CertificateUnknownIssuer;
    default:
        return SmtpFailure::CertificateOther;
    }
}

} // namespace

// One connection: its libcurl handle (which connects, greets, upgrades and signs in), the letters'
// transactions spoken over it, and what its trace showed of the current step.
struct SmtpConversation::Connection
{
    enum Command
    {
        None,
        Auth,
        MailFrom,
        RcptTo,
        Data
    };
    enum Outcome
    {
        Sent,
        Refused, // by the server; the connection goes on
        Broken,  // the connection is gone or cannot be trusted
    };

    SmtpConversation* owner = nullptr;
    CURL* curl = nullptr;
    int socket = -1;
    bool healthy = false;
    CURLcode result = CURLE_OK; // of the last open()
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QString host;
    int port = 0;
    QByteArray url;
    QByteArray user;
    QByteArray password;
    QByteArray caFile;
    QByteArray input; // received, not yet read as reply lines
    Command lastCommand = None;
    Command refusedCommand = None; // what the last refusal answered
    bool dataEndSent = false;
    bool inAuth = false;
    QString lastRefusal; // the server's last reply of 4xx or 5xx

    ~Connection() { close(); }
    void reset()
    {
        errorBuffer[0] = 0;
        lastCommand = refusedCommand = None;
        dataEndSent = inAuth = false;
        lastRefusal.clear();
    }
    bool open();
    void close();
    Outcome transaction(const QByteArray& from, const QByteArray& to, const QByteArray& message,
                        SmtpFailure* failure);
    CURLcode command(const QByteArray& line, int* code);
    CURLcode sendAll(const QByteArray& bytes);
    CURLcode readReply(int* code);
    // Until the socket is ready for events, the deadline passes (false) or the conversation is
    // cancelled.
    bool wait(short events, qint64 deadline) const;
    void trace(bool sent, const QByteArray& bytes);
    SmtpFailure failure(CURLcode result) const;
};

namespace {

int debugCallback(CURL*, curl_infotype type, char* data, size_t size, void* connection)
{
    // Only the command and reply lines: never the message, never TLS records or curl's own remarks.
    if (type == CURLINFO_HEADER_IN || type == CURLINFO_HEADER_OUT)
        static_cast<SmtpConversation::Connection*>(connection)
            ->trace(type == CURLINFO_HEADER_OUT, QByteArray(data, qsizetype(size)));
    return 0;
}

} // namespace

void SmtpConversation::Connection::trace(bool sent, const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray line : lines) {
        while (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        QString text = QString::fromLatin1(line);
        if (sent) {
            if (text.startsWith(QLatin1String("MAIL FROM"), Qt::CaseInsensitive)) {
                lastCommand = MailFrom;
            } else if (text.startsWith(QLatin1String("RCPT TO"), Qt::CaseInsensitive)) {
                lastCommand = RcptTo;
            } else if (text.compare(QLatin1String("DATA"), Qt::CaseInsensitive) == 0) {
                lastCommand = Data;
            } else if (!inAuth) {
                lastCommand = None;
            }
            if (text.startsWith(QLatin1String("AUTH "), Qt::CaseInsensitive)) {
                // The mechanism stays readable; its initial response is a credential.
                inAuth = true;
                lastCommand = Auth;
                const qsizetype argument = text.indexOf(QLatin1Char(' '), 5);
                if (argument > 0)
                    text = text.left(argument) + QLatin1String(" ***");
            } else if (inAuth) {
                text = QStringLiteral("***");
            }
        } else {
            const int reply = text.left(3).toInt();
            if (reply >= 400 && reply < 600) {
                lastRefusal = text;
                refusedCommand = lastCommand;
            }
            if (text.startsWith(QLatin1String("334")))
                text = QStringLiteral("334 ***");
            else
                inAuth = false;
        }
        if (owner->mSettings.debug)
            owner->log((sent ? QLatin1String("C: ") : QLatin1String("S: ")) + text);
    }
}

SmtpFailure SmtpConversation::Connection::failure(CURLcode result) const
{
    SmtpFailure f;
    f.code = int(result);
    const QString curlText =
        errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(result));
    f.detail = curlText;
    const int replyCode = lastRefusal.left(3).toInt();
    const QString replyText = lastRefusal.mid(4).trimmed();
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
        f.reason = SmtpFailure::NameNotResolved;
        f.detail = host;
        return f;
    case CURLE_COULDNT_CONNECT: {
        long osError = 0;
        curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
        if (osError == ECONNREFUSED) {
            f.reason = SmtpFailure::ConnectionRefused;
            f.detail = host;
            f.port = port;
        } else {
            f.reason = SmtpFailure::CannotConnect;
        }
        return f;
    }
    case CURLE_OPERATION_TIMEDOUT:
        f.reason = SmtpFailure::TimedOut;
        f.detail = host;
        return f;
    case CURLE_SSL_CONNECT_ERROR:
        f.reason = SmtpFailure::TlsHandshakeFailed;
        return f;
    case CURLE_PEER_FAILED_VERIFICATION: {
        long verifyResult = 0;
        curl_easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
        f.reason = SmtpFailure::CertificateRefused;
        f.certificate = certificateProblem(verifyResult);
        // curl checks the name itself after a good chain and says so only in its text.
        if (curlText.contains(QLatin1String("host name"), Qt::CaseInsensitive) ||
            curlText.contains(QLatin1String("subject name"), Qt::CaseInsensitive))
            f.certificate = SmtpFailure::CertificateWrongHost;
        if (f.certificate == SmtpFailure::CertificateWrongHost)
            f.detail = host;
        return f;
    }
    case CURLE_SSL_CACERT_BADFILE:
        f.reason = SmtpFailure::CaFileUnreadable;
        f.detail = QDir::toNativeSeparators(owner->mSettings.caFile);
        return f;
    case CURLE_USE_SSL_FAILED:
        f.reason = SmtpFailure::StartTlsNotOffered;
        return f;
    default:
        break;
    }
    if (!lastRefusal.isEmpty()) {
        // A refusal reads best in the server's own words, named by what it refused.
        f.code = replyCode;
        f.detail = replyText;
        switch (refusedCommand) {
        case Auth:
            f.reason = SmtpFailure::AuthenticationRefused;
            break;
        case MailFrom:
            f.reason = SmtpFailure::SenderRefused;
            break;
        case RcptTo:
            f.reason = SmtpFailure::RecipientRefused;
            break;
        case Data:
            f.reason = SmtpFailure::MessageRefused;
            break;
        case None:
            f.reason = result == CURLE_LOGIN_DENIED ? SmtpFailure::AuthenticationRefused
                                                    : SmtpFailure::ServerRefused;
            break;
        }
        return f;
    }
    if (result == CURLE_SEND_ERROR || result == CURLE_RECV_ERROR || result == CURLE_GOT_NOTHING ||
        result == CURLE_WEIRD_SERVER_REPLY)
        f.reason = SmtpFailure::ConnectionLost;
    return f;
}

SmtpConversation::SmtpConversation(Settings settings, std::vector<MailContent> letters)
    : mSettings(std::move(settings)), mLetters(std::move(letters))
{
    for (int i = 0; i < int(mLetters.size()); ++i)
        mWaiting.push_back(i);
}

SmtpConversation::~SmtpConversation() = default;

void SmtpConversation::setConnections(int count)
{
    std::lock_guard lock(mMutex);
    mConnections = count;
}

void SmtpConversation::setNotifier(std::function<void()> notifier)
{
    std::lock_guard lock(mMutex);
    mNotifier = std::move(notifier);
    if (mNotifier && !mEvents.empty() && !mNotifyPending) {
        mNotifyPending = true;
        mNotifier();
    }
}

std::vector<SmtpConversation::Event> SmtpConversation::takeEvents()
{
    std::lock_guard lock(mMutex);
    mNotifyPending = false;
    std::vector<Event> events;
    events.swap(mEvents);
    return events;
}

bool SmtpConversation::waitFinished(int ms)
{
    std::unique_lock lock(mMutex);
    return mFinishedCondition.wait_for(lock, std::chrono::milliseconds(ms), [this] { return mFinished; });
}

void SmtpConversation::cancel()
{
    std::lock_guard lock(mMutex);
    mCancelled = true;
    for (int fd : mSockets)
        ::shutdown(fd, SHUT_RDWR);
}

std::vector<int> SmtpConversation::withdraw()
{
    std::lock_guard lock(mMutex);
    mWithdrawn = true;
    std::vector<int> letters(mWaiting.begin(), mWaiting.end());
    mWaiting.clear();
    return letters;
}

void SmtpConversation::push(Event event)
{
    std::lock_guard lock(mMutex);
    mEvents.push_back(std::move(event));
    notifyLocked();
}

void SmtpConversation::log(const QString& text)
{
    push({Event::Log, -1, {}, mSettings.logPrefix + text, {}});
}

void SmtpConversation::endLocked()
{
    ++mEnded;
    if (mEnded >= mConnections && !mFinished) {
        mFinished = true;
        mEvents.push_back({Event::Finished, -1, {}, {}, {}});
        mFinishedCondition.notify_all();
    }
    notifyLocked();
}

void SmtpConversation::notifyLocked()
{
    if (mNotifier && !mNotifyPending && !mEvents.empty()) {
        mNotifyPending = true;
        mNotifier();
    }
}

int SmtpConversation::take()
{
    std::lock_guard lock(mMutex);
    // Taking nothing ends the connection in the same step, so a letter given back meanwhile is
    // never left without one.
    if (!mCancelled && !mWithdrawn && !mWaiting.empty()) {
        const int letter = mWaiting.front();
        mWaiting.pop_front();
        return letter;
    }
    endLocked();
    return -1;
}

void SmtpConversation::connectionEnded()
{
    std::lock_guard lock(mMutex);
    endLocked();
}

void SmtpConversation::connectionsRemoved(int count)
{
    for (int i = 0; i < count; ++i)
        connectionEnded();
}

void SmtpConversation::openFailed(int letter, const SmtpFailure& failure)
{
    std::lock_guard lock(mMutex);
    Event event{Event::OpenFailed, -1, failure, {}, {}};
    const bool othersAlive = mConnections - mEnded > 1;
    if (letter >= 0) {
        if (!mWithdrawn && !mCancelled && othersAlive)
            mWaiting.push_front(letter); // never sent: another connection takes it
        else
            event.letters.push_back(letter);
    }
    if (!othersAlive && !mWithdrawn) {
        // Nobody is left to send them.
        event.letters.insert(event.letters.end(), mWaiting.begin(), mWaiting.end());
        mWaiting.clear();
        mWithdrawn = true;
    }
    mEvents.push_back(std::move(event));
    endLocked();
}

namespace {

curl_socket_t openSocketCallback(void* self, curlsocktype purpose, curl_sockaddr* address);
int closeSocketCallback(void* self, curl_socket_t fd);

} // namespace

void SmtpConversation::initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void SmtpConversation::run()
{
    initLibrary();
    if (mCancelled)
        return connectionEnded();
    if (mSettings.port == QLatin1String("465") && !mSettings.useTls && !mWarned.exchange(true))
        log(QStringLiteral("Warning: TLS disabled"));

    Connection c;
    c.owner = this;
    c.port = resolvePort(mSettings.port, mSettings.useTls);
    c.host = mSettings.host.trimmed();
    if (c.port == 0) {
        SmtpFailure f;
        f.reason = SmtpFailure::UnknownPort;
        f.detail = mSettings.port;
        const int letter = take();
        if (letter >= 0)
            openFailed(letter, f);
        return;
    }
    QString urlHost = c.host;
    if (urlHost.contains(QLatin1Char(':')) && !urlHost.startsWith(QLatin1Char('[')))
        urlHost = QLatin1Char('[') + urlHost + QLatin1Char(']');
    c.url = (QLatin1String(mSettings.useTls ? "smtps://" : "smtp://") + urlHost + QLatin1Char(':') +
             QString::number(c.port))
                .toUtf8();
    c.user = mSettings.userName.toUtf8();
    c.password = mSettings.password.toUtf8();
    c.caFile = QFile::encodeName(mSettings.caFile);

    sendOver(c);
    c.close();
}

bool SmtpConversation::Connection::open()
{
    const Settings& s = owner->mSettings;
    close();
    curl = curl_easy_init();
    // libcurl connects, greets, upgrades and signs in; the letters' transactions are ours, so that
    // a refused letter costs a RSET instead of the connection and a new sign-in.
    curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Without implicit TLS the connection is upgraded whenever the server offers STARTTLS, so that
    // neither the password nor the letters cross the network in clear; required, a server that does
    // not offer it is refused before anything is said.
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     long(s.useTls            ? CURLUSESSL_NONE
                          : s.requireStartTls ? CURLUSESSL_ALL
                                              : CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, s.verifyCertificate ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, s.verifyCertificate ? 2L : 0L);
    if (s.verifyCertificate && !s.caFile.isEmpty()) {
        // The company's CA in addition to the system's store, not instead of it.
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
        if (QDir(QStringLiteral("/etc/ssl/certs")).exists())
            curl_easy_setopt(curl, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    if (s.authType == 1 || s.authType == 2) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, s.authType == 1 ? "AUTH=PLAIN" : "AUTH=LOGIN");
    }
    const long responseSeconds = std::max(1L, long((s.responseTimeoutMs + 999) / 1000));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, s.connectTimeoutMs)));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, responseSeconds);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &debugCallback);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &openSocketCallback);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, owner);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &closeSocketCallback);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, owner);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, owner);
    reset();
    input.clear();
    result = curl_easy_perform(curl);
    if (result != CURLE_OK)
        return false;
    curl_socket_t fd = CURL_SOCKET_BAD;
    curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &fd);
    socket = int(fd);
    healthy = socket >= 0;
    return healthy;
}

void SmtpConversation::Connection::close()
{
    if (!curl)
        return;
    // libcurl leaves a connection it only opened without a word; a broken one is not asked at all.
    if (healthy && !owner->isCancelled()) {
        int code = 0;
        command("QUIT", &code);
    }
    if (socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
    curl_easy_cleanup(curl);
    curl = nullptr;
    socket = -1;
    healthy = false;
}

bool SmtpConversation::Connection::wait(short events, qint64 deadline) const
{
    for (;;) {
        const qint64 left = deadline - QDateTime::currentMSecsSinceEpoch();
        if (left <= 0)
            return false;
        pollfd p{socket, events, 0};
        const int n = ::poll(&p, 1, int(std::min<qint64>(left, 1000)));
        if (n > 0 || owner->isCancelled())
            return true;
        if (n < 0 && errno != EINTR)
            return true; // the next call reports it
    }
}

CURLcode SmtpConversation::Connection::sendAll(const QByteArray& bytes)
{
    // The wait is for a stalled server, not for a long letter: each bit sent restarts it.
    qint64 deadline = QDateTime::currentMSecsSinceEpoch() + owner->mSettings.responseTimeoutMs;
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        size_t sent = 0;
        const CURLcode r =
            curl_easy_send(curl, bytes.constData() + offset, size_t(bytes.size() - offset), &sent);
        if (owner->isCancelled())
            return CURLE_ABORTED_BY_CALLBACK;
        if (r == CURLE_AGAIN) {
            if (!wait(POLLOUT, deadline))
                return CURLE_OPERATION_TIMEDOUT;
            continue;
        }
        if (r != CURLE_OK)
            return r;
        offset += qsizetype(sent);
        deadline = QDateTime::currentMSecsSinceEpoch() + owner->mSettings.responseTimeoutMs;
    }
    return CURLE_OK;
}

CURLcode SmtpConversation::Connection::readReply(int* code)
{
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + owner->mSettings.responseTimeoutMs;
    for (;;) {
        // Whole lines first: a reply ends with a line whose code is followed by a blank (or nothing).
        qsizetype end;
        while ((end = input.indexOf("\r\n")) >= 0) {
            const QByteArray line = input.left(end);
            input.remove(0, end + 2);
            trace(false, line);
            if (line.size() < 4 || line[3] != '-') {
                *code = line.left(3).toInt();
                return CURLE_OK;
            }
        }
        char buffer[4096];
        size_t n = 0;
        const CURLcode r = curl_easy_recv(curl, buffer, sizeof buffer, &n);
        if (owner->isCancelled())
            return CURLE_ABORTED_BY_CALLBACK;
        if (r == CURLE_AGAIN) {
            if (!wait(POLLIN, deadline))
                return CURLE_OPERATION_TIMEDOUT;
            continue;
        }
        if (r != CURLE_OK)
            return r;
        if (n == 0)
            return CURLE_GOT_NOTHING; // closed by the server
        input.append(buffer, qsizetype(n));
    }
}

CURLcode SmtpConversation::Connection::command(const QByteArray& line, int* code)
{
    trace(true, line);
    const CURLcode r = sendAll(line + "\r\n");
    return r == CURLE_OK ? readReply(code) : r;
}

namespace {

// Lines that begin with a dot get a second one (the server takes it away again).
QByteArray dotStuffed(const QByteArray& message)
{
    QByteArray out;
    out.reserve(message.size() + message.size() / 64 + 8);
    bool lineStart = true;
    for (const char ch : message) {
        if (lineStart && ch == '.')
            out.append('.');
        out.append(ch);
        lineStart = ch == '\n';
    }
    if (!out.endsWith("\r\n"))
        out.append("\r\n");
    out.append(".\r\n");
    return out;
}

} // namespace

SmtpConversation::Connection::Outcome SmtpConversation::Connection::transaction(const QByteArray& from,
                                                                                const QByteArray& to,
                                                                                const QByteArray& message,
                                                                                SmtpFailure* failure)
{
    reset();
    int code = 0;
    const auto broken = [&](CURLcode r) {
        healthy = false;
        *failure = this->failure(r);
        return Broken;
    };
    // A refusal keeps the connection: the transaction is reset for the next letter. 421 means the
    // server is closing it.
    const auto refused = [&](bool resetNeeded) {
        *failure = this->failure(CURLE_SEND_ERROR); // named after the refusal
        if (code == 421) {
            healthy = false;
            return Broken;
        }
        int resetCode = 0;
        if (resetNeeded && (command("RSET", &resetCode) != CURLE_OK || resetCode / 100 != 2))
            healthy = false;
        return Refused;
    };
    CURLcode r = command("MAIL FROM:" + from, &code);
    if (r != CURLE_OK)
        return broken(r);
    if (code / 100 != 2)
        return refused(true);
    r = command("RCPT TO:" + to, &code);
    if (r != CURLE_OK)
        return broken(r);
    if (code / 100 != 2)
        return refused(true);
    r = command("DATA", &code);
    if (r != CURLE_OK)
        return broken(r);
    if (code != 354)
        return refused(true);
    dataEndSent = true; // from here on the server may have the letter, whatever we hear
    r = sendAll(dotStuffed(message));
    if (r == CURLE_OK)
        r = readReply(&code);
    if (r != CURLE_OK)
        return broken(r);
    if (code / 100 != 2)
        return refused(false); // the transaction is over either way
    return Sent;
}

void SmtpConversation::sendOver(Connection& c)
{
    for (;;) {
        const int i = take();
        if (i < 0)
            return;
        const MailContent& letter = mLetters[size_t(i)];
        QString buildError;
        const QByteArray message = buildMimeMessage(letter, &buildError);
        if (message.isEmpty()) {
            SmtpFailure f;
            f.reason = SmtpFailure::AttachmentUnreadable;
            f.detail = buildError;
            push({Event::LetterFailed, i, f, {}, {}});
            continue;
        }
        const QByteArray from =
            (QLatin1Char('<') + senderMailbox(letter.Sender, letter.SenderName).address + QLatin1Char('>'))
                .toUtf8();
        const QByteArray to = (QLatin1Char('<') + letter.Recipient.trimmed() + QLatin1Char('>')).toUtf8();
        bool retried = false;
        for (;;) {
            if (!c.healthy && !c.open()) {
                if (mCancelled)
                    return connectionEnded();
                // The connection did not open (or re-open): the letter was never offered.
                return openFailed(i, c.failure(c.result));
            }
            SmtpFailure f;
            const Connection::Outcome outcome = c.transaction(from, to, message, &f);
            if (mCancelled)
                return connectionEnded(); // the gateway reports the letter
            if (outcome == Connection::Sent) {
                push({Event::LetterSent, i, {}, {}, {}});
                break;
            }
            // A connection the server closed (between letters, say) before the letter's end went
            // out: it goes once more over a new connection. After that it may have been delivered
            // and is never sent again.
            if (outcome == Connection::Broken && !c.dataEndSent && !retried) {
                retried = true;
                c.close();
                continue;
            }
            push({Event::LetterFailed, i, f, {}, {}});
            break;
        }
    }
}

namespace {

curl_socket_t openSocketCallback(void* self, curlsocktype purpose, curl_sockaddr* address)
{
    return static_cast<SmtpConversation*>(self)->openSocket(int(purpose), address);
}

int closeSocketCallback(void* self, curl_socket_t fd)
{
    return static_cast<SmtpConversation*>(self)->closeSocket(fd);
}

} // namespace

int SmtpConversation::openSocket(int purpose, void* address)
{
    auto* a = static_cast<curl_sockaddr*>(address);
    std::lock_guard lock(mMutex);
    if (mCancelled || purpose != CURLSOCKTYPE_IPCXN)
        return CURL_SOCKET_BAD;
    const int fd = ::socket(a->family, a->socktype, a->protocol);
    if (fd >= 0)
        mSockets.push_back(fd);
    return fd;
}

int SmtpConversation::closeSocket(int fd)
{
    std::lock_guard lock(mMutex);
    mSockets.erase(std::remove(mSockets.begin(), mSockets.end(), fd), mSockets.end());
    return ::close(fd);
}
