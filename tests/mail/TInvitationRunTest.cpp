/*
 * Tests TInvitationRun against the test SMTP server through its log, progress, letterSent and
 * finished signals and its sent, failed and not-sent counters. Each test connects to the signals
 * before `start`, lets the event loop run until finished fires, then compares log lines, counts
 * and the messages the server stored. Addresses that fail the run's own check are settled before
 * any connection; the rest are settled as their conversations end.
 */
#include "TInvitationRun.h"

#include "GatewayRecorder.h"
#include "SmtpServer.h"

#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(TInvitationRun, MixedAddressesGiveExactLinesAndCounts)
{
    SmtpServer server("refuse-rcpt");
    TInvitationRun run;
    QStringList log;
    QList<qint32> invited;
    QList<TLoginPassword> applied;
    int finishedSent = -1, finishedFailed = -1;
    QObject::connect(&run, &TInvitationRun::log, [&](const QString& line) { log.append(line); });
    QObject::connect(&run, &TInvitationRun::letterSent, [&](TInvitation* letter) {
        invited.append(letter->ClientId);
        applied += letter->Passwords;
    });
    QObject::connect(&run, &TInvitationRun::finished, [&](int sent, int failed) {
        finishedSent = sent;
        finishedFailed = failed;
    });
    // A blank address, two addresses in one field with the second refused by the server, an
    // address the run rejects before sending, and one valid address. That gives 2 sent (b1 and d)
    // and 3 failed (blank, invalid, refused).
    const QList<TInvitationRun::Client> clients{
        {1, "[1, 2,A] Empty", "   "},
        {2, "[1, 2,B] Double", "b1@example.test; refused@example.test"},
        {3, "[1, 2,C] Invalid", "c+1@example.test"},
        {4, "[1, 2,D] Valid", "d@example.test"},
    };
    TInvitationRun::Settings settings;
    // Host and port carry stray blanks, and 2 letters are still expected to arrive.
    settings.host = " 127.0.0.1 ";
    settings.port = server.portText() + " ";
    settings.sender = "Портал <noreply@portal.test>";
    settings.subject = "Приглашение";
    // Besides the letter text, the callback appends one login and password for the index.
    // letterSent carries these in letter->Passwords, which `applied` collects.
    run.start(clients, settings, [&](int index, QList<TLoginPassword>* announced) {
        announced->append(
            {index * 10, QStringLiteral("login%1").arg(index), QStringLiteral("pw%1").arg(index)});
        return QStringLiteral("Letter %1\n").arg(index);
    });
    // `start` returns with the run still going; the server's answers come through the event loop.
    EXPECT_TRUE(run.isRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finishedSent >= 0; }, 30000));
    EXPECT_FALSE(run.isRunning());
    EXPECT_EQ(finishedSent, 2);
    EXPECT_EQ(finishedFailed, 3);

    // Outcomes arrive as the conversations end: compare the lines as sets, the frame in place.
    ASSERT_EQ(log.size(), 7) << log.join('\n').toStdString();
    EXPECT_EQ(log.first(), "Начинаем отправку. Пожалуйста ждите.");
    EXPECT_EQ(log[1], "Error:    [1, 2,A] Empty - не задан адрес получателя");
    EXPECT_EQ(log[2], "Error:  c+1@example.test [1, 2,C] Invalid - Указан неверный адрес электронной почты");
    EXPECT_EQ(log.last(), "Отправка завершена. Успешно отправлено: 2 Ошибок: 3");
    QStringList outcomes = log.mid(3, 3);
    outcomes.sort();
    EXPECT_EQ(outcomes,
              (QStringList{"Error:  refused@example.test [1, 2,B] Double - " +
                               say("Сервер отклонил адрес получателя (550 5.1.1 Recipient refused)",
                                   "The server refused the recipient (550 5.1.1 Recipient refused)"),
                           "ok: b1@example.test [1, 2,B] Double", "ok: d@example.test [1, 2,D] Valid"}));
    // Sorted for the same reason: clients 2 and 4 each had one letter sent.
    std::sort(invited.begin(), invited.end());
    EXPECT_EQ(invited, (QList<qint32>{2, 4}));
    // Only the sent letters' passwords are handed back for applying.
    ASSERT_EQ(applied.size(), 2);
    EXPECT_EQ(server.messages().size(), 2);
}

TEST(TInvitationRun, RunOfInvalidAddressesOnlyEndsAtOnce)
{
    TInvitationRun run;
    QStringList log;
    QObject::connect(&run, &TInvitationRun::log, [&](const QString& line) { log.append(line); });
    // Both addresses fail the check, so everything is settled before `start` returns: the opening
    // line, two errors and the total make four lines.
    run.start({{1, "L", ""}, {2, "M", "bad@nodot"}}, {},
              [](int, QList<TLoginPassword>*) { return QString(); });
    EXPECT_FALSE(run.isRunning());
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log.last(), "Отправка завершена. Успешно отправлено: 0 Ошибок: 2");
}

TEST(TInvitationRun, DestroyedRunReportsNothingFurther)
{
    SmtpServer silent("silent");
    int outcomes = 0;
    {
        TInvitationRun run;
        QObject::connect(&run, &TInvitationRun::finished, [&] { ++outcomes; });
        QObject::connect(&run, &TInvitationRun::log, [&](const QString& line) {
            if (line.startsWith("Error:"))
                ++outcomes;
        });
        TInvitationRun::Settings settings;
        settings.host = "127.0.0.1";
        settings.port = silent.portText();
        run.start({{1, "L", "a@example.test"}}, settings,
                  [](int, QList<TLoginPassword>*) { return QString("x"); });
        // The silent server never greets, so the letter is still pending when the run goes out of
        // scope. Neither finished nor an Error: line may come, during the run or in the wait after
        // it.
        QTest::qWait(200);
    }
    QTest::qWait(200);
    EXPECT_EQ(outcomes, 0);
}

// Stopped after its first sent letter: every outcome counted once, the letters that were sent are
// exactly the ones reported sent (and so applied), the others were never delivered.
TEST(TInvitationRun, StopSettlesEveryLetterOnceAndAppliesOnlyTheSentOnes)
{
    SmtpServer server("plain");
    TInvitationRun run;
    QStringList log;
    QStringList applied;
    QList<std::pair<int, int>> progress;
    bool finished = false;
    QObject::connect(&run, &TInvitationRun::log, [&](const QString& line) { log.append(line); });
    QObject::connect(&run, &TInvitationRun::progress, [&](int done, int total) {
        progress.append({done, total});
    });
    QObject::connect(&run, &TInvitationRun::letterSent, [&](TInvitation* letter) {
        applied.append(letter->Recipient);
        // Stops inside the first letterSent handler. Letters already on their way may still be
        // sent, so the test asks only for at least one sent and some not sent.
        run.stop();
    });
    QObject::connect(&run, &TInvitationRun::finished, [&] { finished = true; });
    QList<TInvitationRun::Client> clients;
    for (int i = 0; i < 40; ++i)
        clients.append({i, QStringLiteral("[1, 2,%1] C").arg(i), QStringLiteral("c%1@example.test").arg(i)});
    TInvitationRun::Settings settings;
    settings.host = "127.0.0.1";
    settings.port = server.portText();
    settings.sender = "noreply@portal.test";
    run.start(clients, settings,
              [](int index, QList<TLoginPassword>*) { return QStringLiteral("L%1\n").arg(index); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 30000));
    EXPECT_TRUE(run.isStopping());
    EXPECT_GE(run.sentCount(), 1);
    EXPECT_GT(run.notSentCount(), 0);
    // Each of the 40 letters is counted in exactly one of the three counts.
    EXPECT_EQ(run.sentCount() + run.failedCount() + run.notSentCount(), 40);
    ASSERT_FALSE(progress.isEmpty());
    // Progress starts at 0 of 40 and still ends at 40 of 40 after a stop, since stopped letters
    // count as done.
    EXPECT_EQ(progress.first(), std::make_pair(0, 40));
    EXPECT_EQ(progress.last(), std::make_pair(40, 40));

    QStringList delivered;
    for (const QJsonObject& m : server.messages())
        delivered << m["to"].toString();
    delivered.sort();
    applied.sort();
    // The recipients reported sent equal the server's deliveries one for one, so no stopped letter
    // was delivered and no delivered one went unreported.
    EXPECT_EQ(applied, delivered);
    EXPECT_EQ(applied.removeDuplicates(), 0);
    // One "Not sent" line per not-sent letter. The closing line appends the not-sent count in the
    // interface language after the Russian totals.
    EXPECT_EQ(log.filter(say("Не отправлено:  ", "Not sent:  ")).size(), run.notSentCount());
    EXPECT_EQ(log.last(), QStringLiteral("Отправка завершена. Успешно отправлено: %1 Ошибок: %2")
                                  .arg(run.sentCount())
                                  .arg(run.failedCount()) +
                              say(" Не отправлено: %1", " Not sent: %1").arg(run.notSentCount()));
}

} // namespace
