/*
 * Tests TSmtpGateway against modes of the Python test server: message form and encoding, implicit
 * TLS and STARTTLS, AUTH PLAIN and LOGIN, certificate checks, connection pooling and reuse,
 * dropped and silent servers, aborting on destruction or quit, and the wording and codes of
 * failures. Each test builds gateways through GatewayRecorder, adds letters, calls Start, waits
 * for Finished, then compares outcomes and log lines with what the server stored. Conversation
 * lines in the log start with the gateway's ThreadID and a blank, so searches for them put that
 * prefix in front.
 */
#include "TSmtpGateway.h"

#include "GatewayRecorder.h"
#include "MailMessage.h"
#include "SmtpServer.h"
#include "TInvitation.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// 7-bit, CR LF only, body lines of at most 76 characters, and the reading of Python's email parser.
void expectWellFormed(const QByteArray& raw, const QJsonObject& parsed, const QString& text,
                      const QString& charset)
{
    // Each byte must be below 0x80, each LF must follow a CR, and each CR must be followed by an
    // LF; ASSERT stops at the first offending byte.
    for (qsizetype i = 0; i < raw.size(); ++i) {
        ASSERT_LT(uchar(raw[i]), 0x80) << "8-bit byte at " << i;
        if (raw[i] == '\n') {
            ASSERT_TRUE(i > 0 && raw[i - 1] == '\r') << "bare LF at " << i;
        }
        if (raw[i] == '\r') {
            ASSERT_TRUE(i + 1 < raw.size() && raw[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    // The first empty line ends the headers, so the body starts four bytes after it; a message
    // with no such line fails here.
    const qsizetype bodyStart = raw.indexOf("\r\n\r\n");
    ASSERT_GT(bodyStart, 0);
    // After splitting on LF each body line still ends in its CR, so one is taken off the size
    // before comparing with 76.
    for (const QByteArray& line : raw.mid(bodyStart + 4).split('\n'))
        EXPECT_LE(line.size() - 1, 76) << line.constData();
    EXPECT_TRUE(raw.left(bodyStart).contains("charset=" + charset.toLatin1()))
        << raw.left(bodyStart).constData();
    EXPECT_FALSE(parsed.contains("parse_error")) << parsed["parse_error"].toString().toStdString();
    EXPECT_EQ(parsed["content_type"].toString(), "text/plain");
    EXPECT_EQ(parsed["charset"].toString(), charset);
    EXPECT_EQ(parsed["cte"].toString(), "quoted-printable");
    EXPECT_EQ(parsed["text"].toString(), text) << raw.right(120).toStdString();
}

// Cyrillic, indented lines, trailing blanks, a line starting with a dot and one starting with
// "From ": each must come back unchanged through encoding and transfer.
const QString kCyrillic =
    QStringLiteral("Уважаемый клиент!\n       Логин: ivanov\n       Пароль: пароль 123  \n"
                   ".точка в начале строки\nFrom начало как у разделителя\n");

TEST(TSmtpGateway, SendsEveryLetterOfOneGatewayWholeOverOneConnection)
{
    SmtpServer server("plain");
    GatewayRecorder rec;
    std::unique_ptr<TSmtpGateway> g(rec.gateway(server.portText()));
    // One connection, so all four letters share one session; the sessions counter checks this
    // below.
    g->MaxConnections = 1;
    // A line of 3000 characters must be wrapped into body lines of at most 76 and still read back
    // whole.
    const QString longLine = QString(3000, QChar(u'ж')) + QLatin1Char('\n');
    const QString unicode = QStringLiteral("Letter with ✓ and 漢字 beside кириллица\n");
    const QString noFinalBreak = QStringLiteral("Без перевода строки в конце");
    const QStringList texts{kCyrillic, longLine, unicode, noFinalBreak};
    for (int i = 0; i < texts.size(); ++i)
        g->AddLetter(invitation(QStringLiteral("client%1@example.test").arg(i), texts[i]));
    g->Start();
    ASSERT_TRUE(rec.waitFinished(1));

    ASSERT_EQ(rec.outcomes.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(rec.outcomes[i].sent);
        EXPECT_EQ(rec.outcomes[i].recipient, QStringLiteral("client%1@example.test").arg(i));
    }
    const auto raw = server.rawMessages();
    const auto parsed = server.messages();
    ASSERT_EQ(parsed.size(), texts.size());
    // The text with ✓ and 漢字 needs utf-8; the others fit windows-1251 and are expected in it.
    const QStringList charsets{"windows-1251", "windows-1251", "utf-8", "windows-1251"};
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        expectWellFormed(raw[i], parsed[i], mailBodyText({texts[i]}), charsets[i]);
        EXPECT_EQ(parsed[i]["subject"].toString(), QStringLiteral("Приглашение на портал"));
        EXPECT_EQ(parsed[i]["from_name"].toString(), QStringLiteral("Портал ТЭВ"));
        EXPECT_EQ(parsed[i]["from_addr"].toString(), "noreply@portal.test");
        EXPECT_EQ(parsed[i]["mail_from"].toString(), "noreply@portal.test");
        EXPECT_EQ(parsed[i]["rcpt_tos"].toArray(),
                  QJsonArray{QStringLiteral("client%1@example.test").arg(i)});
    }
    // Waits until the server has counted the session, then exactly one must exist for the four
    // letters.
    EXPECT_EQ(
        server.statsWhen([](const QJsonObject& s) { return s["sessions"].toInt() >= 1; })["sessions"].toInt(),
        1);

    // Result lines of the invitation, the trace with the gateway's number, never the message.
    const QString id = QString::number(g->ThreadID()) + QLatin1Char(' ');
    EXPECT_EQ(rec.linesWith("ok:"), (QStringList{"ok: client0@example.test [1, 2,P1] Client",
                                                 "ok: client1@example.test [1, 2,P1] Client",
                                                 "ok: client2@example.test [1, 2,P1] Client",
                                                 "ok: client3@example.test [1, 2,P1] Client"}));
    // Protocol lines carry "C: " before the client's command, after the gateway's id.
    EXPECT_TRUE(rec.log.contains(id + "C: MAIL FROM:<noreply@portal.test>"))
        << rec.log.join('\n').toStdString();
    EXPECT_TRUE(rec.log.contains(id + "C: RCPT TO:<client0@example.test>"));
    // "ivanov" is the login inside kCyrillic and Content-Type is a header: neither may reach the
    // log.
    EXPECT_TRUE(rec.linesWith("ivanov").isEmpty());
    EXPECT_TRUE(rec.linesWith("Content-Type").isEmpty());
}

TEST(TSmtpGateway, ImplicitTlsWithSelfSignedCertificate)
{
    SmtpServer server("tls");
    GatewayRecorder rec;
    std::unique_ptr<TSmtpGateway> g(rec.gateway(server.portText()));
    // No certificate setting is changed, so the gateway's defaults must take the self-signed
    // certificate of the "tls" mode.
    g->UseTls = true;
    g->AddLetter(invitation("tls@example.test", kCyrillic));
    g->Start();
    ASSERT_TRUE(rec.waitFinished(1));
    ASSERT_EQ(rec.outcomes.size(), 1);
    EXPECT_TRUE(rec.outcomes[0].sent) << rec.log.join('\n').toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    expectWellFormed(server.rawMessages()[0], server.messages()[0], kCyrillic, "windows-1251");
}

TEST(TSmtpGateway, TlsWarningOnlyForPortTextExactly465)
{
    // Nothing listens on 465 here: the letter is still attempted and fails at the connection.
    struct Row
    {
        const char* name;
        QString port;
        bool warning;
    };
    // Only the exact text "465" earns the warning; "465 " with a blank does not, though both fail
    // to connect.
    for (const Row& row : {Row{"465", "465", true}, Row{"465 with a blank", "465 ", false}}) {
        SCOPED_TRACE(row.name);
        GatewayRecorder rec;
        std::unique_ptr<TSmtpGateway> g(rec.gateway(row.port));
        g->AddLetter(invitation("a@example.test", "x\n"));
        g->Start();
        ASSERT_TRUE(rec.waitFinished(1));
        const QString id = QString::number(g->ThreadID()) + QLatin1Char(' ');
        EXPECT_EQ(rec.log.contains(id + "Warning: TLS disabled"), row.warning)
            << rec.log.join('\n').toStdString();
        EXPECT_EQ(rec.linesWith(id + "ErrorCode = ").size(), 1);
        ASSERT_EQ(rec.outcomes.size(), 1);
        // A failed connection is reported through the null-letter error, not tied to the letter.
        EXPECT_FALSE(rec.outcomes[0].withLetter);
    }
}

TEST(TSmtpGateway, AuthenticatesWithoutShowingCredentials)
{
    struct Row
    {
        const char* name;
        const char* mode;
        int authType;
        bool accepted;
    };
    const Row rows[] = {
        {"PLAIN accepted", "auth-plain", TSmtpGateway::AuthPlain, true},
        {"LOGIN accepted", "auth-login", TSmtpGateway::AuthLogin, true},
        {"LOGIN refused", "auth-refuse", TSmtpGateway::AuthLogin, false},
        {"PLAIN refused", "auth-refuse", TSmtpGateway::AuthPlain, false},
    };
    // Each form the password could take on the wire: plain, base64 alone, the base64 user name,
    // and the PLAIN token of NUL, user, NUL, password (1 + 6 + 1 + 9 = 17 bytes, base64).
    const QByteArray secrets[] = {"secret pw", QByteArray("secret pw").toBase64(),
                                  QByteArray("mailer").toBase64(),
                                  QByteArray("\0mailer\0secret pw", 17).toBase64()};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SmtpServer server(row.mode);
        GatewayRecorder rec;
        // Two gateways: a refusal must not stop the server from serving the next one.
        std::unique_ptr<TSmtpGateway> first(rec.gateway(server.portText()));
        std::unique_ptr<TSmtpGateway> second(rec.gateway(server.portText()));
        for (TSmtpGateway* g : {first.get(), second.get()}) {
            g->UserName = "mailer";
            g->Password = "secret pw";
            g->AuthType = row.authType;
            g->AddLetter(invitation("auth@example.test", kCyrillic));
            g->Start();
        }
        ASSERT_TRUE(rec.waitFinished(2));
        const QString trace = rec.log.join('\n');
        ASSERT_EQ(rec.outcomes.size(), 2);
        for (const auto& outcome : rec.outcomes) {
            EXPECT_EQ(outcome.sent, row.accepted) << trace.toStdString();
            EXPECT_EQ(outcome.withLetter, row.accepted);
        }
        EXPECT_EQ(server.messages().size(), row.accepted ? 2 : 0);
        const QJsonObject stats =
            server.statsWhen([](const QJsonObject& s) { return s["auth"].toArray().size() >= 2; });
        EXPECT_EQ(stats["auth"].toArray().size(), 2);
        // The server received the real password in the first sign-in, so it is hidden only in the
        // log.
        EXPECT_EQ(stats["auth"].toArray()[0].toArray()[2].toString(), "secret pw");
        for (const QByteArray& secret : secrets)
            EXPECT_FALSE(trace.contains(QString::fromLatin1(secret))) << secret.constData() << "\n"
                                                                      << trace.toStdString();
        EXPECT_TRUE(
            trace.contains(row.authType == TSmtpGateway::AuthPlain ? "C: AUTH PLAIN" : "C: AUTH LOGIN"));
        if (row.authType == TSmtpGateway::AuthLogin) {
            // The LOGIN prompts from the server are logged as "334 ***".
            EXPECT_TRUE(trace.contains("S: 334 ***\n"));
        }
        if (!row.accepted) {
            // On refusal the first gateway logs one ErrorCode 535 line with advice to check the
            // credentials. There is no per-letter Error: line, since the failure comes before any
            // letter.
            const QString id = QString::number(first->ThreadID()) + QLatin1Char(' ');
            EXPECT_EQ(rec.linesWith(id + "ErrorCode = ").size(), 1);
            EXPECT_TRUE(rec.log.contains(id + "ErrorCode = 535 " +
                                         say("Сервер отклонил вход (535 5.7.8 Authentication credentials "
                                             "invalid): проверьте пользователя "
                                             "и пароль",
                                             "The server refused the sign-in (535 5.7.8 Authentication "
                                             "credentials invalid): check the user "
                                             "name and the password")))
                << trace.toStdString();
            EXPECT_TRUE(rec.linesWith("Error:").isEmpty());
        }
    }
}

TEST(TSmtpGateway, RefusedRecipientFailsOnlyItsLetter)
{
    SmtpServer server("refuse-rcpt");
    GatewayRecorder rec;
    std::unique_ptr<TSmtpGateway> g(rec.gateway(server.portText()));
    // One connection, so the refused letter and the next one share a session, and the RSET and
    // EHLO counts below can be checked.
    g->MaxConnections = 1;
    g->AddLetter(invitation("refused@example.test", kCyrillic, "[1, 2,P1] A"));
    g->AddLetter(invitation("fine@example.test", kCyrillic, "X"));
    g->Start();
    ASSERT_TRUE(rec.waitFinished(1));
    ASSERT_EQ(rec.outcomes.size(), 2);
    EXPECT_FALSE(rec.outcomes[0].sent);
    EXPECT_TRUE(rec.outcomes[0].withLetter);
    // The refused letter keeps the server's reply code and gets its text in words.
    EXPECT_EQ(rec.outcomes[0].code, 550) << rec.log.join("\n").toStdString();
    const QString refusal = say("Сервер отклонил адрес получателя (550 5.1.1 Recipient refused)",
                                "The server refused the recipient (550 5.1.1 Recipient refused)");
    EXPECT_EQ(rec.outcomes[0].text, refusal);
    EXPECT_TRUE(rec.outcomes[1].sent);
    // The minimum widths: a one-character label stands behind two blanks.
    EXPECT_EQ(rec.linesWith("Error:"), QStringList{"Error:  refused@example.test [1, 2,P1] A - " + refusal});
    EXPECT_EQ(rec.linesWith("ok:"), QStringList{"ok: fine@example.test  X"});
    EXPECT_EQ(server.messages().size(), 1);
    // The refused transaction is reset; the next letter goes over the same signed-in connection.
    const QString id = QString::number(g->ThreadID()) + QLatin1Char(' ');
    EXPECT_EQ(rec.log.filter(id + "C: RSET").size(), 1) << rec.log.join('\n').toStdString();
    EXPECT_EQ(rec.log.filter(id + "C: EHLO").size(), 1);
    EXPECT_EQ(server.stats()["sessions"].toInt(), 1);
}

TEST(TSmtpGateway, DroppedConnectionAndSilentServerEndInFailures)
{
    SmtpServer drop("drop");
    SmtpServer silent("silent");
    GatewayRecorder rec;
    std::unique_ptr<TSmtpGateway> dropped(rec.gateway(drop.portText()));
    // A one-second response timeout keeps the dropped case short.
    dropped->ResponseTimeout = 1000;
    dropped->AddLetter(invitation("drop@example.test", kCyrillic));
    dropped->Start();
    ASSERT_TRUE(rec.waitFinished(1, 20000));
    ASSERT_EQ(rec.outcomes.size(), 1);
    EXPECT_FALSE(rec.outcomes[0].sent);
    // The dropped conversation fails the letter itself, which is logged with its address.
    EXPECT_TRUE(rec.outcomes[0].withLetter);
    EXPECT_EQ(rec.linesWith("Error:  drop@example.test").size(), 1) << rec.log.join('\n').toStdString();

    std::unique_ptr<TSmtpGateway> mute(rec.gateway(silent.portText()));
    mute->MaxConnections = 1;
    mute->ConnectTimeout = 1000;
    mute->ResponseTimeout = 1000;
    mute->AddLetter(invitation("silent@example.test", kCyrillic));
    mute->AddLetter(invitation("silent2@example.test", kCyrillic));
    mute->Start();
    ASSERT_TRUE(rec.waitFinished(2, 20000));
    // Both letters are answered for, each without a letter, after one failure line.
    ASSERT_EQ(rec.outcomes.size(), 3);
    EXPECT_FALSE(rec.outcomes[1].withLetter);
    EXPECT_FALSE(rec.outcomes[2].withLetter);
    const QString id = QString::number(mute->ThreadID()) + QLatin1Char(' ');
    // A single ErrorCode 28 line covers the whole connection, though two letters were pending.
    EXPECT_EQ(rec.linesWith(id + "ErrorCode = 28 ").size(), 1) << rec.log.join('\n').toStdString();
}

TEST(TSmtpGateway, PoolOfEightNeverOpensMoreConnections)
{
    SmtpServer server("plain");
    GatewayRecorder rec;
    // Two hundred separate gateways must keep the server's peak below 8, so the limit spans all
    // gateways, not each one.
    ASSERT_EQ(TSmtpGateway::maxConversations(), 8);
    QObject owner;
    for (int i = 0; i < 200; ++i) {
        TSmtpGateway* g = rec.gateway(server.portText(), &owner);
        // Debug off keeps protocol lines out of the log, as the "C: " check below expects.
        g->Debug = false;
        // These gateways delete themselves after finishing; `owner` is their parent, so any left
        // over would still be found as children.
        g->FreeOnTerminate = true;
        g->AddLetter(invitation(QStringLiteral("c%1@example.test").arg(i), kCyrillic));
        g->Start();
    }
    ASSERT_TRUE(rec.waitFinished(200, 120000));
    EXPECT_EQ(rec.outcomes.size(), 200);
    EXPECT_EQ(rec.linesWith("ok:").size(), 200);
    EXPECT_TRUE(rec.linesWith("C: ").isEmpty());
    EXPECT_EQ(server.messages().size(), 200);
    const QJsonObject stats =
        server.statsWhen([](const QJsonObject& s) { return s["sessions"].toInt() >= 200; });
    EXPECT_LE(stats["max"].toInt(), 8);
    EXPECT_EQ(stats["sessions"].toInt(), 200);
    // FreeOnTerminate gateways are gone once the deferred deletions ran.
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owner.findChildren<TSmtpGateway*>().isEmpty());
}

TEST(TSmtpGateway, DestroyedOrQuitGatewaysReportPendingLettersAsAborted)
{
    SmtpServer silent("silent");
    GatewayRecorder rec;
    // Never started, started and waiting for a greeting: each letter answered once, at once.
    auto idle = std::unique_ptr<TSmtpGateway>(rec.gateway(silent.portText()));
    idle->AddLetter(invitation("idle@example.test", "x\n"));
    auto waiting = std::unique_ptr<TSmtpGateway>(rec.gateway(silent.portText()));
    waiting->AddLetter(invitation("wait1@example.test", "x\n"));
    waiting->AddLetter(invitation("wait2@example.test", "x\n"));
    waiting->Start();
    // Gives the started gateway 300 ms to connect and sit waiting for a greeting that never comes
    // before both are destroyed.
    QTest::qWait(300);
    idle.reset();
    waiting.reset();
    // Destruction settles pending letters at once, one outcome each: 1 idle and 2 waiting make 3.
    ASSERT_EQ(rec.outcomes.size(), 3);
    for (const auto& o : rec.outcomes) {
        EXPECT_TRUE(o.withLetter);
        EXPECT_EQ(o.text, TSmtpGateway::AbortedText);
    }
    EXPECT_EQ(rec.linesWith("- Sending aborted").size(), 3);

    // Quitting the program: pending letters are aborted and reported before the loop ends.
    GatewayRecorder quit;
    QObject owner;
    for (int i = 0; i < 12; ++i) {
        TSmtpGateway* g = quit.gateway(silent.portText(), &owner);
        g->AddLetter(invitation(QStringLiteral("q%1@example.test").arg(i), "x\n"));
        g->Start();
    }
    // Quits the loop after 300 ms while all 12 gateways still wait for a greeting; every outcome
    // and Finished signal must have arrived by the time exec returns.
    QTimer::singleShot(300, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_EQ(quit.outcomes.size(), 12);
    EXPECT_EQ(quit.finished, 12);
}

// Without implicit TLS the gateway upgrades whenever STARTTLS is offered, so AUTH never goes in
// clear to such a server; "Require STARTTLS" refuses a server that does not offer it.
TEST(TSmtpGateway, StartTlsWhenOfferedAndWhenRequired)
{
    struct Row
    {
        const char* name;
        const char* mode;
        bool require;
        bool sent;
        bool tls; // the AUTH came over TLS
    };
    // The auth-login mode offers no STARTTLS, so only the row that requires it fails; that failure
    // comes before any AUTH.
    const Row rows[] = {
        {"offered, not required", "starttls", false, true, true},
        {"offered and required", "starttls", true, true, true},
        {"not offered, not required", "auth-login", false, true, false},
        {"not offered, required", "auth-login", true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SmtpServer server(row.mode);
        GatewayRecorder rec;
        std::unique_ptr<TSmtpGateway> g(rec.gateway(server.portText()));
        g->UserName = "mailer";
        g->Password = "secret pw";
        g->AuthType = TSmtpGateway::AuthLogin;
        g->RequireStartTls = row.require;
        g->AddLetter(invitation("starttls@example.test", kCyrillic));
        g->Start();
        ASSERT_TRUE(rec.waitFinished(1));
        const QString trace = rec.log.join('\n');
        ASSERT_EQ(rec.outcomes.size(), 1);
        EXPECT_EQ(rec.outcomes[0].sent, row.sent) << trace.toStdString();
        // Written before the server answered the letter, or nothing was sent at all.
        const QJsonObject stats = server.stats();
        if (row.sent) {
            ASSERT_EQ(server.messages().size(), 1);
            expectWellFormed(server.rawMessages()[0], server.messages()[0], kCyrillic, "windows-1251");
            // One sign-in is expected, and auth_tls records whether it came over TLS.
            EXPECT_EQ(stats["auth_tls"].toArray(), QJsonArray{row.tls});
            EXPECT_EQ(trace.contains("C: STARTTLS"), row.tls);
            if (row.tls) {
                // STARTTLS must appear in the log before AUTH.
                EXPECT_LT(trace.indexOf("C: STARTTLS"), trace.indexOf("C: AUTH"));
            }
        } else {
            // Refused before a word of the sign-in.
            EXPECT_TRUE(server.messages().isEmpty());
            EXPECT_TRUE(stats["auth"].toArray().isEmpty());
            EXPECT_FALSE(trace.contains("C: AUTH"));
            const QString id = QString::number(g->ThreadID()) + QLatin1Char(' ');
            EXPECT_EQ(rec.linesWith(id + "ErrorCode = ").size(), 1) << trace.toStdString();
            EXPECT_TRUE(
                rec.log.contains(id + "ErrorCode = 64 " +
                                 say("Сервер не предлагает STARTTLS, а флажок \"Требовать STARTTLS\" "
                                     "установлен; письмо не отправлено",
                                     "The server does not offer STARTTLS and \"Require STARTTLS\" is on; "
                                     "the letter was not sent")))
                << trace.toStdString();
            EXPECT_FALSE(rec.outcomes[0].withLetter);
        }
    }
}

// A certificate of a test CA: trusted through the CA file, refused without it and for a host name it
// was not issued for; a refused certificate never gets the password. Unchecked, as before, it is
// taken. Over STARTTLS and implicit TLS alike.
TEST(TSmtpGateway, CertificateVerification)
{
    // Made once per program and shared by every row.
    const QString ca = SmtpServer::testCaFolder();
    struct Row
    {
        const char* name;
        const char* mode;
        const char* host;
        bool verify;
        bool caFile;
        bool sent;
        const char* reasonRu;
        const char* reasonEn;
    };
    const Row rows[] = {
        {"trusted through the CA file", "starttls", "localhost", true, true, true, "", ""},
        {"implicit TLS, trusted", "tls", "localhost", true, true, true, "", ""},
        {"unknown issuer", "starttls", "localhost", true, false, false,
         "его издатель неизвестен (свой УЦ компании укажите в поле файла сертификата УЦ)",
         "its issuer is unknown (give the company's own CA in the CA file field)"},
        {"wrong host name", "starttls", "127.0.0.1", true, true, false, "он выдан не для сервера 127.0.0.1",
         "it was not issued for the server 127.0.0.1"},
        {"implicit TLS, wrong host name", "tls", "127.0.0.1", true, true, false,
         "он выдан не для сервера 127.0.0.1", "it was not issued for the server 127.0.0.1"},
        {"not checked", "starttls", "127.0.0.1", false, false, true, "", ""},
        {"expired", "starttls", "localhost", true, true, false, "срок его действия истёк", "it has expired"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the expired row uses expired.pem; every row uses the same key, since both
        // certificates were signed from the same request.
        const bool expired = QLatin1String(row.name) == QLatin1String("expired");
        SmtpServer server(row.mode, ca + (expired ? "/expired.pem" : "/server.pem"), ca + "/server-key.pem");
        GatewayRecorder rec;
        std::unique_ptr<TSmtpGateway> g(rec.gateway(server.portText()));
        g->Host = row.host;
        g->UseTls = QLatin1String(row.mode) == QLatin1String("tls");
        g->VerifyCertificate = row.verify;
        // Without the CA file the test CA is unknown, as the unknown issuer row expects.
        g->CaFile = row.caFile ? ca + "/ca.pem" : QString();
        g->UserName = "mailer";
        g->Password = "secret pw";
        g->AuthType = TSmtpGateway::AuthPlain;
        g->AddLetter(invitation("cert@example.test", kCyrillic));
        g->Start();
        ASSERT_TRUE(rec.waitFinished(1));
        const QString trace = rec.log.join('\n');
        ASSERT_EQ(rec.outcomes.size(), 1);
        EXPECT_EQ(rec.outcomes[0].sent, row.sent) << trace.toStdString();
        const QJsonObject stats = server.stats();
        EXPECT_EQ(server.messages().size(), row.sent ? 1 : 0);
        if (!row.sent) {
            // A refused certificate ends the conversation before AUTH, so the server holds no
            // sign-in.
            EXPECT_TRUE(stats["auth"].toArray().isEmpty());
            const QString id = QString::number(g->ThreadID()) + QLatin1Char(' ');
            const QString words = say("Сертификат сервера отклонён: %1; пароль не отправлен",
                                      "The server's certificate was refused: %1; the password was not sent")
                                      .arg(say(row.reasonRu, row.reasonEn));
            // One ErrorCode 60 line names the reason in the interface language and says the
            // password was kept back.
            EXPECT_TRUE(rec.log.contains(id + "ErrorCode = 60 " + words)) << trace.toStdString();
        }
    }
}

// One gateway, 100 letters: at most eight connections and eight sign-ins, every letter delivered
// once and whole.
TEST(TSmtpGateway, ManyLettersShareAtMostEightSignedInConnections)
{
    SmtpServer server("auth-login");
    GatewayRecorder rec;
    std::unique_ptr<TSmtpGateway> g(rec.gateway(server.portText()));
    g->UserName = "mailer";
    g->Password = "secret pw";
    g->AuthType = TSmtpGateway::AuthLogin;
    // Debug off keeps the log of 100 conversations short; only the ok: lines are counted.
    g->Debug = false;
    for (int i = 0; i < 100; ++i)
        g->AddLetter(invitation(QStringLiteral("many%1@example.test").arg(i), kCyrillic));
    g->Start();
    ASSERT_TRUE(rec.waitFinished(1, 120000));
    ASSERT_EQ(rec.outcomes.size(), 100);
    EXPECT_EQ(rec.linesWith("ok:").size(), 100);
    const QJsonObject stats =
        server.statsWhen([](const QJsonObject& s) { return s["current"].toInt() == 0; });
    EXPECT_LE(stats["sessions"].toInt(), 8);
    EXPECT_GE(stats["sessions"].toInt(), 1);
    EXPECT_LE(stats["auth"].toArray().size(), 8);
    // Each session signs in exactly once, however many letters it carries.
    EXPECT_EQ(stats["auth"].toArray().size(), stats["sessions"].toInt());
    const auto raw = server.rawMessages();
    const auto parsed = server.messages();
    ASSERT_EQ(parsed.size(), 100);
    QStringList recipients;
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        expectWellFormed(raw[i], parsed[i], kCyrillic, "windows-1251");
        recipients << parsed[i]["rcpt_tos"].toArray()[0].toString();
    }
    // No recipient appears twice among the 100 messages, so no letter was delivered twice.
    EXPECT_EQ(recipients.removeDuplicates(), 0);
}

// The server cuts the connection that delivered the third letter at its next MAIL FROM: that letter
// goes over a new connection, and every letter arrives exactly once.
TEST(TSmtpGateway, DroppedConnectionIsOpenedAgainAndNoLetterGoesTwice)
{
    // With one connection the drop must happen and cost one new session; with eight only at most
    // one drop is required.
    for (int connections : {1, 8}) {
        SCOPED_TRACE(connections);
        SmtpServer server("drop-third");
        GatewayRecorder rec;
        std::unique_ptr<TSmtpGateway> g(rec.gateway(server.portText()));
        g->MaxConnections = connections;
        for (int i = 0; i < 10; ++i)
            g->AddLetter(invitation(QStringLiteral("drop%1@example.test").arg(i), kCyrillic));
        g->Start();
        ASSERT_TRUE(rec.waitFinished(1));
        ASSERT_EQ(rec.outcomes.size(), 10);
        EXPECT_EQ(rec.linesWith("ok:").size(), 10) << rec.log.join('\n').toStdString();
        const QJsonObject stats =
            server.statsWhen([](const QJsonObject& s) { return s["current"].toInt() == 0; });
        const int dropped = stats["dropped"].toInt();
        EXPECT_LE(dropped, 1);
        if (connections == 1) {
            EXPECT_EQ(dropped, 1);
            // The dropped session plus the one opened again make 2.
            EXPECT_EQ(stats["sessions"].toInt(), 2);
        }
        QStringList recipients;
        for (const QJsonObject& m : server.messages())
            recipients << m["rcpt_tos"].toArray()[0].toString();
        EXPECT_EQ(recipients.size(), 10);
        EXPECT_EQ(recipients.removeDuplicates(), 0);
    }
}

// Each failure in words an administrator can act on, with its error code.
TEST(TSmtpGateway, FailuresNameTheirCause)
{
    SmtpServer plain("plain");
    SmtpServer silent("silent");
    SmtpServer refuseData("refuse-data");
    // A port nobody listens on: bound once, then freed.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(fd);
    const QString closedPort = QString::number(ntohs(address.sin_port));
    struct Row
    {
        const char* name;
        QString host;
        QString port;
        bool tls;
        bool withLetter;
        int code;
        QString words; // the start of the text
    };
    // Only the refused message is tied to the letter; the other rows fail the connection and log
    // an ErrorCode line without one.
    const QList<Row> rows{
        {"name not resolved", "no-such-host.invalid", plain.portText(), false, false, 6,
         say("Имя сервера no-such-host.invalid не найдено",
             "The server name no-such-host.invalid could not be resolved")},
        {"connection refused", "127.0.0.1", closedPort, false, false, 7,
         say("Сервер 127.0.0.1 отказал в соединении на порту %1",
             "The server 127.0.0.1 refused the connection on port %1")
             .arg(closedPort)},
        {"timed out", "127.0.0.1", silent.portText(), false, false, 28,
         say("Сервер 127.0.0.1 не ответил вовремя", "The server 127.0.0.1 did not answer in time")},
        {"TLS handshake failed", "127.0.0.1", plain.portText(), true, false, 35,
         say("Не удалось установить TLS-соединение", "The TLS handshake failed")},
        {"message refused", "127.0.0.1", refuseData.portText(), false, true, 554,
         say("Сервер отклонил письмо (554 5.6.0 Message refused)",
             "The server refused the message (554 5.6.0 Message refused)")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GatewayRecorder rec;
        std::unique_ptr<TSmtpGateway> g(rec.gateway(row.port));
        g->Host = row.host;
        g->UseTls = row.tls;
        // Short timeouts keep the silent row near two seconds.
        g->ConnectTimeout = 2000;
        g->ResponseTimeout = 1000;
        g->AddLetter(invitation("cause@example.test", "x\n"));
        g->Start();
        ASSERT_TRUE(rec.waitFinished(1, 30000));
        ASSERT_EQ(rec.outcomes.size(), 1);
        EXPECT_FALSE(rec.outcomes[0].sent);
        EXPECT_EQ(rec.outcomes[0].withLetter, row.withLetter);
        const QString id = QString::number(g->ThreadID()) + QLatin1Char(' ');
        // Per-letter failures are matched by their Error: line and connection failures by the
        // gateway's ErrorCode line. `filter` matches substrings, so words need only be the start
        // of the text.
        const QString line = row.withLetter
                                 ? "Error:  cause@example.test [1, 2,P1] Client - " + row.words
                                 : id + "ErrorCode = " + QString::number(row.code) + " " + row.words;
        EXPECT_EQ(rec.log.filter(line).size(), 1) << line.toStdString() << "\n"
                                                  << rec.log.join('\n').toStdString();
        if (row.withLetter) {
            // The reply code is carried on the letter only when the failure is tied to it.
            EXPECT_EQ(rec.outcomes[0].code, row.code);
        }
    }
}

} // namespace
