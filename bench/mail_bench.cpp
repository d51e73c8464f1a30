// Sending 1,000 invitation letters to a local aiosmtpd sink through one gateway (its pool of eight
// connections, each signing in once), against Python's smtplib on a thread pool of 8, one connection
// per thread, sending the same letters to the same sink, in one run. Twice: plain, and with STARTTLS
// on both sides.
#include "TInvitation.h"
#include "TSmtpGateway.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The number of letters each side sends per round, and the count the gateway must report as sent.
constexpr int kLetters = 1000;

// The script is run through python3 -c with three arguments: the port, the path of the letters
// JSON and "1" to use STARTTLS. Each pool thread keeps its own connection in thread-local storage,
// so at most eight connections are opened. Certificate checks are off because the sink uses the
// self-signed certificate made in main. Only the elapsed seconds go to stdout, and sendWithSmtplib
// parses that value.
const char* kSmtplib = R"(
import json, ssl, sys, smtplib, threading, time
from concurrent.futures import ThreadPoolExecutor
from email.mime.text import MIMEText
from email.header import Header
from email.utils import formataddr
from email import charset
# The same form as the console's letters: quoted-printable text and encoded words in windows-1251.
cp1251 = charset.Charset("windows-1251")
cp1251.body_encoding = cp1251.header_encoding = charset.QP
port, letters, starttls = int(sys.argv[1]), json.load(open(sys.argv[2], encoding="utf-8")), sys.argv[3] == "1"
context = ssl.create_default_context()
context.check_hostname = False
context.verify_mode = ssl.CERT_NONE
local = threading.local()
opened = []
def connection():
    s = getattr(local, "smtp", None)
    if s is None:
        s = smtplib.SMTP("127.0.0.1", port)
        if starttls:
            s.starttls(context=context)
        local.smtp = s
        opened.append(s)
    return s
def send(letter):
    msg = MIMEText(letter["text"], "plain", cp1251)
    msg["From"] = formataddr((str(Header("Портал", "windows-1251")), "noreply@portal.test"))
    msg["To"] = letter["to"]
    msg["Subject"] = Header(letter["subject"], "windows-1251")
    connection().sendmail("noreply@portal.test", [letter["to"]], msg.as_bytes())
start = time.perf_counter()
with ThreadPoolExecutor(8) as pool:
    list(pool.map(send, letters))
for s in opened:
    s.quit()
print(time.perf_counter() - start)
)";

// The same body is used by both sides: the gateway's letters get it here and main writes it into
// the JSON file. The number i appears in the client name, the login and the password.
QString letterText(int i)
{
    return QStringLiteral("Уважаемый клиент!\nПриглашаем Вас к работе с системой через WEB-интерфейс.\n\n"
                          "       Клиент: ООО \"Ромашка %1\"\n       Логин: client%1\n       Пароль: pw%1\n"
                          "       Дата блокировки: не задана\n\nС уважением, оператор портала.\n")
        .arg(i);
}

// The timer starts before the gateway is built and its letters are queued, so both steps count in
// the gateway's time.
double sendWithGateway(int port, bool startTls)
{
    bool finished = false;
    int sent = 0;
    QElapsedTimer timer;
    timer.start();
    auto* g = new TSmtpGateway;
    g->Host = QStringLiteral("127.0.0.1");
    g->Port = QString::number(port);
    g->Debug = false;
    g->RequireStartTls = startTls;
    // The gateway is not deleted here; any deferred delete it has posted is carried out by the
    // sendPostedEvents call after the time is taken.
    g->FreeOnTerminate = true;
    for (int i = 0; i < kLetters; ++i) {
        auto letter = std::make_unique<TInvitation>();
        letter->Recipient = QStringLiteral("client%1@example.test").arg(i);
        letter->Sender = letter->SenderName = QStringLiteral("Портал <noreply@portal.test>");
        letter->Subject = QStringLiteral("Приглашение на портал");
        letter->Body = QStringList{letterText(i)};
        g->AddLetter(std::move(letter));
    }
    // The lambdas capture locals by reference, which holds up only because this function waits
    // below until Finished is emitted.
    QObject::connect(g, &TSmtpGateway::OnLetterSent, [&] { ++sent; });
    QObject::connect(g, &TSmtpGateway::Finished, [&] { finished = true; });
    g->Start();
    // Runs the event loop and sleeps until events arrive, until the gateway reports Finished.
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A short count ends the benchmark with status 1, so no time is reported for an incomplete
    // run.
    if (sent != kLetters) {
        std::fprintf(stderr, "the gateway sent %d of %d letters\n", sent, kLetters);
        std::exit(1);
    }
    return seconds;
}

double sendWithSmtplib(int port, const QString& lettersFile, bool startTls)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kSmtplib), QString::number(port), lettersFile,
                  startTls ? QStringLiteral("1") : QStringLiteral("0")});
    python.waitForFinished(600000);
    if (python.exitCode() != 0) {
        std::fprintf(stderr, "smtplib run failed: %s\n", python.readAllStandardError().constData());
        std::exit(1);
    }
    // The script prints nothing but its elapsed seconds, so the trimmed stdout converts directly
    // to a double.
    return python.readAllStandardOutput().trimmed().toDouble();
}

// Starts the SMTP server script named by TEV_SMTP_SERVER with a mode, a folder and an optional
// certificate and key pair, then takes the port it announces. If no "PORT n" line arrives, port
// stays 0, and main checks for that.
struct Sink
{
    QProcess process;
    int port = 0;

    Sink(const QString& mode, const QString& folder, const QStringList& certificate)
    {
        // The sink's stderr goes straight to the console, while its stdout is kept so the PORT
        // line can be read.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral(TEV_SMTP_SERVER), mode, folder} + certificate);
        // Each wait lasts up to 20 s. The loop stops once a port is known or when a wait ends
        // without data, for example on a timeout or after the process has exited.
        while (port == 0 && process.waitForReadyRead(20000))
            while (process.canReadLine()) {
                const QByteArray line = process.readLine().trimmed();
                // "PORT 2525" gives mid(5) = "2525", and so port 2525.
                if (line.startsWith("PORT "))
                    port = line.mid(5).toInt();
            }
    }
    ~Sink()
    {
        // Killing the process and waiting for it makes sure one sink is gone before main starts
        // the next on a fresh port.
        process.kill();
        process.waitForFinished();
    }
};

// Medians of three rounds, ours and theirs taking turns.
void figure(const char* name, int port, const QString& lettersFile, bool startTls)
{
    // Both sides alternate within each round, so any drift of the machine or the sink affects them
    // alike.
    std::vector<double> ours, theirs;
    for (int round = 0; round < 3; ++round) {
        ours.push_back(sendWithGateway(port, startTls));
        theirs.push_back(sendWithSmtplib(port, lettersFile, startTls));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    // With three sorted values, index 1 is the median. Details go to stderr, and stdout gets only
    // the ratio line, such as 0.6 s against 1.0 s printed as 0.60.
    std::fprintf(stderr, "%s: gateway %.3f s, smtplib %.3f s (medians of 3)\n", name, ours[1], theirs[1]);
    std::printf("%s: %.2f (target <= 0.8)\n", name, ours[1] / theirs[1]);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // The QCoreApplication gives sendWithGateway the event loop it spins while the gateway works.
    QCoreApplication app(argc, argv);
    // The temporary directory holds letters.json, key.pem and cert.pem, and it is removed when dir
    // goes out of scope at the end of main.
    QTemporaryDir dir;

    // These entries repeat the recipients, subject and text that sendWithGateway gives its
    // letters, so both sides send the same mail.
    QJsonArray letters;
    for (int i = 0; i < kLetters; ++i)
        letters.append(QJsonObject{{"to", QStringLiteral("client%1@example.test").arg(i)},
                                   {"subject", QStringLiteral("Приглашение на портал")},
                                   {"text", letterText(i)}});
    const QString lettersFile = dir.filePath(QStringLiteral("letters.json"));
    QFile file(lettersFile);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QJsonDocument(letters).toJson());
    file.close();

    // Makes a self-signed certificate valid for one day, with an unencrypted key (-nodes). Only
    // the STARTTLS sink uses it, but it is made before both runs.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=localhost",
                   "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
    openssl.waitForFinished(60000);
    if (openssl.exitCode() != 0) {
        std::fprintf(stderr, "openssl could not make the sink's certificate\n");
        return 1;
    }

    // Eight conversations, matching the Python pool of eight threads.
    TSmtpGateway::setMaxConversations(8);
    {
        // Each sink lives in its own block, so the plain sink is killed before the STARTTLS sink
        // starts.
        Sink sink(QStringLiteral("sink"), dir.path(), {});
        if (sink.port == 0) {
            std::fprintf(stderr, "the aiosmtpd sink did not start\n");
            return 1;
        }
        figure("mail_send_vs_smtplib", sink.port, lettersFile, false);
    }
    {
        Sink sink(QStringLiteral("sink-starttls"), dir.path(),
                  {dir.filePath("cert.pem"), dir.filePath("key.pem")});
        if (sink.port == 0) {
            std::fprintf(stderr, "the aiosmtpd STARTTLS sink did not start\n");
            return 1;
        }
        figure("mail_send_tls_vs_smtplib", sink.port, lettersFile, true);
    }
    return 0;
}
