// The invitation composer against the real portal and a real SMTP server.
#include "TfmMailEdit.h"

#include "Catalogue.h"
#include "ClientsTestSupport.h"
#include "Clock.h"
#include "GatewayRecorder.h"
#include "IniFile.h"
#include "LostConnection.h"
#include "MailTemplateFiles.h"
#include "Query.h"
#include "RecordingPresenter.h"
#include "ScriptedModalRunner.h"
#include "SmtpServer.h"
#include "TTranslator.h"
#include "TfmMailPreview.h"
#include "TfmPassEdit.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Builds one invitation row keyed by the client id as text. The petrol id is 1000 plus the id, so
// client 10 gets "1010" and client 40 gets "1040", the third field inside the brackets of the log
// lines checked below.
TInvitationEntry entry(int clientId, const QString& name, const QString& email)
{
    TClientInfoObj info;
    info.WBC_NAME_ANSI = name;
    info.WBC_PETROL_ID = QString::number(1000 + clientId);
    info.WBC_EMAIL = email;
    return {QString::number(clientId), info};
}

QString state(int clientId)
{
    // Reads the client's state column through the admin connection as text, so the tests compare
    // it with "1" and "2" rather than with numbers.
    return adminValue(
        QStringLiteral("select wbc_client_state from tev.tev_web_clients where wbc_id = %1").arg(clientId));
}

// Every login's password hash of a client, in login order.
QString hashes(int clientId)
{
    // Each login contributes "hash/temporary flag", and the pairs are joined with commas.
    // Comparing the whole string before and after an action therefore catches a change to any
    // login's hash or flag.
    return adminValue(
        QStringLiteral("select string_agg(wbl_password_md5 || '/' || wbl_temp_password, ',' order by "
                       "wbl_login_md5) from tev.tev_web_logins where wbl_web_client_id = %1")
            .arg(clientId));
}

QString md5Of(const QString& text)
{
    // Hashes through the portal's own function, so expected values use the same algorithm as the
    // stored hashes. The text is placed between single quotes inside the statement.
    return adminValue("select tev.tev_utils__calc_md5('" + text + "')");
}

// Each test signs a module in against the database and sends every message box to a recording
// presenter. A scripted runner plays the user in modal dialogs.
class TfmMailEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_PG();
        module = std::make_unique<SignedInModule>();
        // The presenter is installed only after the connection is confirmed. TearDown removes it
        // again, so no later code reaches this fixture's presenter after the fixture is destroyed.
        ASSERT_TRUE(module->connected);
        lang::setMessagePresenter(&presenter);
    }
    void TearDown() override { lang::setMessagePresenter(nullptr); }

    std::unique_ptr<TfmMailEdit> open(const TInvitationList& clients)
    {
        // The window is bound to the module before it is returned, so each test gets a window
        // already tied to the signed-in module and its folder.
        auto window = std::make_unique<TfmMailEdit>(*module->dm, clients);
        module->bindWindow(window.get());
        return window;
    }

    std::unique_ptr<SignedInModule> module;
    RecordingPresenter presenter;
    // Tests assign runner.answer before an action that opens a modal dialog. The callback acts on
    // the dialog and returns its result code.
    ScriptedModalRunner runner;
};

// Clients 10 and 40 are "created" (state 1) and each has one login whose initial password was
// changed. Both get new passwords; the server refuses client 40's address.
TEST_F(TfmMailEditTest, OneOfTwoRefusedChangesOnlyTheSentClient)
{
    // In this mode the server refuses some recipients. Judging by the expectations, the refused40
    // and refused13 addresses are refused and the others are accepted.
    SmtpServer server("refuse-rcpt");
    ASSERT_EQ(state(10), "1");
    ASSERT_EQ(state(40), "1");
    // This snapshot is taken before anything happens, so the later comparisons prove that nothing
    // was written for the refused client.
    const QString before40 = hashes(40);
    // The labels and the log's file name take the emitent selected in the main window.
    db::Query* emitents = module->dm->queries().oqEmitentSelect;
    // The emitent query is opened before the window, so the number and filial read here are the
    // ones the window later puts into log lines and the log file name.
    emitents->setParam("P_ALL_EMITENT", 1);
    emitents->open();
    ASSERT_FALSE(emitents->isEmpty());
    const QString number = emitents->asString("EMITENT_NUMBER"), filial = emitents->asString("FILIAL_NUMBER");
    auto window = open(
        {entry(10, "Sent Ltd", "sent10@example.test"), entry(40, "Refused Ltd", "refused40@example.test")});
    // Advanced security must be off here, because only then is the change-passwords button usable.
    ASSERT_FALSE(window->advancedSecurity());
    EXPECT_TRUE(window->btnChangePasswords()->isEnabled());

    QStringList offered;
    // The callback records the logins offered, then sets every password to "New-" plus the login.
    // That known value can later be found in the letter and checked against the stored hash.
    runner.answer = answerDialog<TfmPassEdit>([&](TfmPassEdit& d) {
        for (const LoginPassword& row : d.rows())
            offered << row.login;
        QList<LoginPassword> rows = d.rows();
        for (LoginPassword& row : rows)
            row.password = "New-" + row.login;
        d.setRows(rows);
        return int(QDialog::Accepted);
    });
    window->btnChangePasswordsClick();
    // One login per client is offered, in ascending order.
    ASSERT_EQ(offered.size(), 2) << offered.join(',').toStdString();
    EXPECT_LT(offered[0], offered[1]);
    // Nothing is written before a letter is sent.
    EXPECT_EQ(hashes(40), before40);

    window->edHost()->setText("127.0.0.1");
    window->edPort()->setText(server.portText());
    window->edSender()->setText("Portal <noreply@portal.test>");
    window->edSubject()->setText("Invitation");
    // Counts finished signals, so each reject can be checked for whether it really closed the
    // window.
    int closed = 0;
    QObject::connect(window.get(), &QDialog::finished, [&] { ++closed; });
    // Sending runs in the background. Right after the click the window reports sending, disables
    // Send and Exit, and shows its second page.
    window->btnSendClick();
    EXPECT_TRUE(window->isSending());
    EXPECT_FALSE(window->btnSend()->isEnabled());
    EXPECT_FALSE(window->btnExit()->isEnabled());
    EXPECT_EQ(window->pages()->currentIndex(), 1);
    presenter.answer(lang::mrNo);
    window->reject(); // letters are out: asked whether to stop, "no", the window stays
    EXPECT_EQ(closed, 0);
    // A count of 1 proves the stop question was asked exactly once. Clearing the presenter makes
    // the later counts start from zero.
    ASSERT_EQ(presenter.count(), 1);
    presenter.clear();
    // qWaitFor spins the event loop, which lets the background sending progress. It waits up to 30
    // s for the run to end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isSending(); }, 30000));
    EXPECT_TRUE(window->btnSend()->isEnabled());
    EXPECT_TRUE(window->btnExit()->isEnabled());
    EXPECT_EQ(window->sentCount(), 1);
    EXPECT_EQ(window->failedCount(), 1);

    const QStringList& log = window->logLines();
    // The four lines are: the start line, two outcomes and the summary.
    ASSERT_EQ(log.size(), 4) << log.join('\n').toStdString();
    EXPECT_EQ(log[0], "Начинаем отправку. Пожалуйста ждите.");
    // The two outcomes arrive in whatever order the letters finish, so they are sorted first.
    // "Error:" sorts before "ok:" because 'E' precedes 'o'.
    QStringList outcomes = log.mid(1, 2);
    outcomes.sort();
    EXPECT_EQ(
        outcomes,
        (QStringList{"Error:  refused40@example.test [" + number + ", " + filial + ",1040] Refused Ltd - " +
                         say("Сервер отклонил адрес получателя (550 5.1.1 Recipient refused)",
                             "The server refused the recipient (550 5.1.1 Recipient refused)"),
                     "ok: sent10@example.test [" + number + ", " + filial + ",1010] Sent Ltd"}));
    EXPECT_EQ(log[3], "Отправка завершена. Успешно отправлено: 1 Ошибок: 1");
    // The on-screen memo may lag behind logLines, so it is polled for up to 2 s until it equals
    // the joined lines.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->memLog()->toPlainText() == log.join('\n'); }, 2000));

    // Only the client whose letter was sent moves from state 1 to 2. The refused client keeps both
    // its state and its hashes.
    EXPECT_EQ(state(10), "2");
    EXPECT_EQ(state(40), "1");
    EXPECT_EQ(hashes(40), before40);
    // Picks client 10's login whose hash matches neither md5(client id || login) nor md5(login).
    // That is the login given a password by this run.
    const QString newLogin10 = adminValue(
        "select wbl_login_md5 from tev.tev_web_logins where wbl_web_client_id = 10 and wbl_password_md5 "
        "<> tev.tev_utils__calc_md5(wbl_web_client_id || wbl_login_md5) and wbl_password_md5 <> "
        "tev.tev_utils__calc_md5(wbl_login_md5)");
    ASSERT_FALSE(newLogin10.isEmpty());
    // Its stored hash equals the portal md5 of "New-" plus the login, the password set in the
    // dialog.
    EXPECT_EQ(adminValue("select wbl_password_md5 from tev.tev_web_logins where wbl_login_md5 = '" +
                         newLogin10 + "'"),
              md5Of("New-" + newLogin10));

    // The letter announced the very password that was applied.
    ASSERT_EQ(server.messages().size(), 1);
    const QString text = server.messages()[0]["text"].toString();
    EXPECT_TRUE(text.contains("Пароль: New-" + newLogin10)) << text.toStdString();
    EXPECT_EQ(server.messages()[0]["subject"].toString(), "Invitation");
    EXPECT_EQ(server.messages()[0]["from_addr"].toString(), "noreply@portal.test");

    framework::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    // The fixed clock is installed only around the save and restored straight after, so the
    // timestamp in the file name is known and later code sees the previous clock again.
    const framework::Clock* previous = framework::setClock(&clock);
    window->btnSaveLogClick();
    framework::setClock(previous);
    // The number is padded to 4 digits and the filial to 2. For example, "12" and "3" give
    // "001203_sendlog_20260304050607.log".
    const QString logFile = module->folder.path() + "/" +
                            QString("%1%2_sendlog_20260304050607.log")
                                .arg(number.toInt(), 4, 10, QChar('0'))
                                .arg(filial.toInt(), 2, 10, QChar('0'));
    QFile saved(logFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << logFile.toStdString();
    // The file holds each log line followed by a newline, hence the join plus a trailing '\n'.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), log.join('\n') + '\n');
    // The presenter was cleared earlier, so the save confirmation is the only request.
    ASSERT_EQ(presenter.requests().size(), 1);
    EXPECT_EQ(presenter.requests()[0].text, "Лог сохранен в файл: " + logFile);

    // Once the run is over, reject closes the window without asking.
    window->reject();
    EXPECT_EQ(closed, 1);
}

// Advanced security: a temporary login's letter says the password will be generated; looking
// through the letters writes nothing anywhere.
TEST_F(TfmMailEditTest, PreviewWritesNothing)
{
    // The upsert turns advanced password security on whether or not the row exists yet.
    adminValue("insert into tev.tev_configs(param_name, param_val) values ('ADV_PASS_SECUR', '1') "
               "on conflict (param_name) do update set param_val = '1'");
    // The cached config query is closed, so the window opened next reads the new flag.
    module->dm->queries().oqTEVConfigs->close();
    const QString before3 = hashes(3), before9 = hashes(9);
    const QString state3 = state(3);
    auto window =
        open({entry(3, "Temp Co", "client3@example.test"), entry(9, "No Logins Co", "client9@example.test"),
              entry(1, "First Co", "buh1@example.test")});
    ASSERT_TRUE(window->advancedSecurity());
    // Under advanced security the change-passwords button is hidden.
    EXPECT_FALSE(window->btnChangePasswords()->isVisibleTo(window.get()));
    // Snapshot of the first client's login rows, used to prove that preview leaves pwd and pwd_res
    // untouched.
    const QList<TLetterLogin> rowsBefore = window->logins(0);

    QList<QString> letters;
    QList<std::pair<bool, bool>> buttons;
    // Walks the three letters, recording each text and the enabled state of Prev and Next. The
    // third Next click lands on a disabled button, and Qt ignores clicks on disabled buttons, so
    // the position stays at the last letter. One Prev then moves from index 2 to index 1, the
    // second client.
    runner.answer = answerDialog<TfmMailPreview>([&](TfmMailPreview& d) {
        for (int step = 0; step < 3; ++step) {
            letters << d.letter()->toPlainText();
            buttons.append({d.btnPrev()->isEnabled(), d.btnNext()->isEnabled()});
            d.btnNext()->click();
        }
        d.btnPrev()->click();
        EXPECT_EQ(d.position(), 1);
        EXPECT_EQ(d.lblClient()->text(), "Письмо для клиента: No Logins Co");
        return int(QDialog::Accepted);
    });
    window->btnPreviewClick();
    ASSERT_EQ(letters.size(), 3);
    // Prev is disabled only on the first letter and Next only on the last.
    EXPECT_EQ(buttons, (QList<std::pair<bool, bool>>{{false, true}, {true, true}, {true, false}}));
    // Client 3's temporary login gets the "will be generated" wording instead of a password.
    // Client 9 has no logins and gets the text that refers to the administrator.
    EXPECT_TRUE(letters[0].contains("Пароль: пароль будет сгенерирован автоматически"))
        << letters[0].toStdString();
    EXPECT_TRUE(letters[1].contains("Клиент: No Logins Co")) << letters[1].toStdString();
    EXPECT_TRUE(letters[1].contains("обратитесь к администратору.")) << letters[1].toStdString();

    // Nothing moved: hashes, state, the window's own login rows and the log are all as before.
    EXPECT_EQ(hashes(3), before3);
    EXPECT_EQ(hashes(9), before9);
    EXPECT_EQ(state(3), state3);
    ASSERT_EQ(window->logins(0).size(), rowsBefore.size());
    for (int i = 0; i < rowsBefore.size(); ++i) {
        EXPECT_EQ(window->logins(0)[i].pwd, rowsBefore[i].pwd);
        EXPECT_EQ(window->logins(0)[i].pwd_res, rowsBefore[i].pwd_res);
    }
    EXPECT_TRUE(window->logLines().isEmpty());
    // Turns the flag off again for the tests that follow.
    adminValue("update tev.tev_configs set param_val = '0' where param_name = 'ADV_PASS_SECUR'");
}

// With "save on exit" the templates and settings come back at the next opening; without it only
// the flag is written.
TEST_F(TfmMailEditTest, ClosingSavesTemplatesAndSettingsOnlyWhenAsked)
{
    const QDir folder(module->folder.path());
    {
        // The first opening shows the defaults. The footer edit is dropped because save on exit is
        // off, so no footer file appears.
        auto window = open({entry(1, "First Co", "buh1@example.test")});
        // Defaults: the catalogue texts cut at "##", the port 25, the subject text.
        EXPECT_EQ(
            window->memBody()->toPlainText(),
            "       Клиент: %CLIENT_NAME%\n       Логин: %LOGIN%\n       Пароль: %PASSWORD%\n       Дата "
            "блокировки: %BLOCK_DATE%");
        EXPECT_EQ(window->edPort()->text(), "25");
        EXPECT_EQ(window->edSubject()->text(), "Тема письма");
        EXPECT_FALSE(window->chkAuth()->isChecked());
        EXPECT_FALSE(window->edUser()->isEnabled());
        EXPECT_FALSE(window->chkRequireStartTls()->isChecked());
        EXPECT_FALSE(window->chkVerifyCertificate()->isChecked());
        EXPECT_TRUE(window->edCaFile()->text().isEmpty());
        window->memFooter()->setPlainText("Не сохранится");
        window->reject();
        EXPECT_FALSE(folder.exists(MailTemplateFiles::kFooterFile));
    }
    // The settings file as an older console left it, readable by everybody.
    const QString ini = module->dm->iniFile().path();
    ASSERT_TRUE(QFile::exists(ini));
    // Group and others may read the file beforehand, so the check at the end shows that saving
    // takes those rights away.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    {
        auto window = open({entry(1, "First Co", "buh1@example.test")});
        // The footer edit from the unsaved session did not come back.
        EXPECT_NE(window->memFooter()->toPlainText(), "Не сохранится");
        window->chkSaveOnExit()->setChecked(true);
        window->chkAuth()->setChecked(true);
        // Implicit TLS leaves nothing for STARTTLS to do.
        EXPECT_TRUE(window->chkRequireStartTls()->isEnabled());
        window->chkRequireStartTls()->setChecked(true);
        window->chkTls()->setChecked(true);
        EXPECT_FALSE(window->chkRequireStartTls()->isEnabled());
        // The CA file field is editable only while certificate verification is checked.
        EXPECT_FALSE(window->edCaFile()->isEnabled());
        window->chkVerifyCertificate()->setChecked(true);
        EXPECT_TRUE(window->edCaFile()->isEnabled());
        window->edCaFile()->setText("/etc/company/ca.pem");
        window->edUser()->setText("mailer");
        window->edPassword()->setText("secret pw");
        window->edHost()->setText("smtp.example.test");
        window->edPort()->setText("2525");
        window->edSubject()->setText("Приглашение №1");
        window->memFooter()->setPlainText("С уважением ✓\nОператор");
        window->reject();
        EXPECT_TRUE(folder.exists(MailTemplateFiles::kFooterFile));
        // No file with ".tmp" in its name is left in the folder after saving.
        EXPECT_FALSE(folder.entryList(QDir::Files).join(',').contains(".tmp"))
            << folder.entryList().join(',').toStdString();
    }
    {
        // The third opening reloads every saved setting and the footer.
        auto window = open({entry(1, "First Co", "buh1@example.test")});
        EXPECT_TRUE(window->chkSaveOnExit()->isChecked());
        EXPECT_TRUE(window->chkAuth()->isChecked());
        EXPECT_TRUE(window->edUser()->isEnabled());
        EXPECT_TRUE(window->chkTls()->isChecked());
        EXPECT_TRUE(window->chkRequireStartTls()->isChecked());
        EXPECT_TRUE(window->chkVerifyCertificate()->isChecked());
        EXPECT_EQ(window->edCaFile()->text(), "/etc/company/ca.pem");
        EXPECT_EQ(window->edUser()->text(), "mailer");
        EXPECT_EQ(window->edHost()->text(), "smtp.example.test");
        EXPECT_EQ(window->edPort()->text(), "2525");
        EXPECT_EQ(window->edSubject()->text(), "Приглашение №1");
        EXPECT_EQ(window->memFooter()->toPlainText(), "С уважением ✓\nОператор");
    }
    // AuthRequired is stored as "YES", while the other flags are stored as "1".
    EXPECT_EQ(module->dm->iniFile().readString("Mail", "AuthRequired"), "YES");
    EXPECT_EQ(module->dm->iniFile().readString("Mail", "SaveOnExit"), "1");
    EXPECT_EQ(module->dm->iniFile().readString("Mail", "RequireStartTls"), "1");
    EXPECT_EQ(module->dm->iniFile().readString("Mail", "VerifyCertificate"), "1");
    EXPECT_EQ(module->dm->iniFile().readString("Mail", "CaFile"), "/etc/company/ca.pem");
    // The SMTP password is kept in clear, in a file that is now the owner's alone.
    EXPECT_EQ(module->dm->iniFile().readString("Mail", "AuthPassword"), "secret pw");
    // Mask of every group and other bit. After saving none of them remain, and the owner can still
    // read the file.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(ini) & others, QFile::Permissions());
    EXPECT_TRUE(QFile::permissions(ini) & QFile::ReadOwner);

    // A template that cannot be written: named in the error, the later files and settings stay as
    // they were, and the window stays open with its edits.
    {
        auto window = open({entry(1, "First Co", "buh1@example.test")});
        // The body template is replaced by a directory of the same name, so writing it fails.
        ASSERT_TRUE(QFile::remove(folder.filePath(MailTemplateFiles::kBodyFile)));
        ASSERT_TRUE(folder.mkdir(MailTemplateFiles::kBodyFile));
        window->memFooter()->setPlainText("Не дойдёт");
        window->edHost()->setText("other.example.test");
        int closed = 0;
        QObject::connect(window.get(), &QDialog::finished, [&] { ++closed; });
        presenter.clear();
        // With save on exit checked, reject tries to save. The failure is reported with the file
        // named, and the window stays open.
        window->reject();
        EXPECT_EQ(closed, 0);
        ASSERT_EQ(presenter.requests().size(), 1);
        EXPECT_TRUE(presenter.requests()[0].text.startsWith("Error saving DEDAdizeMailBody.txt. "))
            << presenter.requests()[0].text.toStdString();
        // The footer and SMTPHost keep the values of the previous save, not the edits made in this
        // window.
        EXPECT_EQ(MailTemplateFiles::load(folder.filePath(MailTemplateFiles::kFooterFile), {}),
                  "С уважением ✓\nОператор");
        EXPECT_EQ(module->dm->iniFile().readString("Mail", "SMTPHost"), "smtp.example.test");
        // With save on exit unchecked, reject closes the window without trying to write.
        window->chkSaveOnExit()->setChecked(false);
        window->reject();
        EXPECT_EQ(closed, 1);
    }
}

// Advanced security: a temporary login gets one generated password per run; both letters of a
// client announce it, and only a sent letter applies it.
TEST_F(TfmMailEditTest, GeneratedPasswordsAreTheAnnouncedOnesAndOnlySentLettersApplyThem)
{
    SmtpServer server("refuse-rcpt");
    adminValue("insert into tev.tev_configs(param_name, param_val) values ('ADV_PASS_SECUR', '1') "
               "on conflict (param_name) do update set param_val = '1'");
    module->dm->queries().oqTEVConfigs->close();
    // Client 3's temporary login, whose stored hash and flag are checked after the run.
    const QString login3 = adminValue(
        "select wbl_login_md5 from tev.tev_web_logins where wbl_web_client_id = 3 and wbl_temp_password = 1");
    ASSERT_FALSE(login3.isEmpty());
    const QString before13 = hashes(13);
    // Client 3's two addresses, separated by "; ", make two letters. sentCount therefore counts
    // letters: 2 sent to client 3 and 1 refused for client 13.
    auto window = open({entry(3, "Two Addresses Co", "a3@example.test; b3@example.test"),
                        entry(13, "Refused Co", "refused13@example.test")});
    ASSERT_TRUE(window->advancedSecurity());
    window->edHost()->setText("127.0.0.1");
    window->edPort()->setText(server.portText());
    window->edSender()->setText("noreply@portal.test");
    window->btnSendClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isSending(); }, 30000));
    EXPECT_EQ(window->sentCount(), 2);
    EXPECT_EQ(window->failedCount(), 1);

    ASSERT_EQ(server.messages().size(), 2);
    QStringList announced;
    for (const QJsonObject& m : server.messages()) {
        const QString text = m["text"].toString();
        // "Пароль: " is 8 characters (6 letters, a colon and a space). The password runs from
        // there to the end of the line.
        const int at = text.indexOf("Пароль: ");
        ASSERT_GE(at, 0) << text.toStdString();
        announced << text.mid(at + 8).section('\n', 0, 0);
    }
    // Both letters of the client carry one password, and it is a real one rather than the "will be
    // generated" wording.
    EXPECT_EQ(announced[0], announced[1]);
    EXPECT_NE(announced[0], "пароль будет сгенерирован автоматически");
    // The stored hash is the md5 of the announced password, and the temporary flag stays 1.
    EXPECT_EQ(adminValue("select wbl_password_md5 || '/' || wbl_temp_password from tev.tev_web_logins where "
                         "wbl_login_md5 = '" +
                         login3 + "'"),
              md5Of(announced[0]) + "/1");
    // The refused client's logins are unchanged.
    EXPECT_EQ(hashes(13), before13);
    adminValue("update tev.tev_configs set param_val = '0' where param_name = 'ADV_PASS_SECUR'");
}

TEST_F(TfmMailEditTest, UnreadableTemplateStopsTheWindowAndNamesTheFile)
{
    // A directory with the body template's name makes reading the template fail.
    ASSERT_TRUE(QDir(module->folder.path()).mkdir(MailTemplateFiles::kBodyFile));
    TfmMailEdit::Execute(*module->dm, {entry(1, "First Co", "buh1@example.test")}, nullptr);
    // No dialog was opened. The only effect is one error message naming the file.
    EXPECT_TRUE(runner.dialogs.isEmpty());
    ASSERT_EQ(presenter.requests().size(), 1);
    EXPECT_TRUE(presenter.requests()[0].text.startsWith("Error proccessing DEDAdizeMailBody.txt. "))
        << presenter.requests()[0].text.toStdString();
}

} // namespace

namespace {

// A lost connection: Send says so with the catalogue's text before any letter goes out (their
// states and passwords could not be stored), as often as it is pressed; after re-registration the
// same Send works.
TEST_F(TfmMailEditTest, LostConnectionSendsNothingAndSendWorksAfterReRegistration)
{
    SmtpServer server("plain");
    // Forcing state 1 makes a move to 2 visible after a successful send.
    adminValue("update tev.tev_web_clients set wbc_client_state = 1 where wbc_id = 10");
    const QString before = hashes(10);
    auto window = open({entry(10, "Sent Ltd", "sent10@example.test")});
    window->edHost()->setText("127.0.0.1");
    window->edPort()->setText(server.portText());
    window->edSender()->setText("noreply@portal.test");

    // Ends the module's database session while the window stays open.
    endConnection(*module->dm->session());
    // Each of two presses yields exactly one message with the catalogue text and starts no run.
    for (int attempt = 0; attempt < 2; ++attempt) {
        userAction([&] { window->btnSendClick(); });
        EXPECT_FALSE(window->isSending());
        ASSERT_EQ(presenter.count(), attempt + 1);
        EXPECT_EQ(presenter.last().text, lang::tr(u"rstrNotConnectByLan"));
    }
    // Send stays usable, no letter reached the server, and state and hashes are untouched.
    EXPECT_TRUE(window->btnSend()->isEnabled());
    EXPECT_TRUE(server.messages().isEmpty());
    EXPECT_EQ(state(10), "1");
    EXPECT_EQ(hashes(10), before);

    // After reconnecting, the same window sends normally. The message count stays at 2, so a
    // successful run raises no message.
    ASSERT_TRUE(module->dm->Connect());
    window->btnSendClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isSending(); }, 30000));
    EXPECT_EQ(window->sentCount(), 1);
    EXPECT_EQ(server.messages().size(), 1);
    EXPECT_EQ(state(10), "2");
    EXPECT_EQ(presenter.count(), 2);
}

} // namespace

namespace {

// The portal function, replaced by one that raises for as long as the object lives.
struct FailingPasswordGenerator
{
    // pg_get_functiondef returns a full CREATE OR REPLACE statement. Running it in the destructor
    // restores the function even when an ASSERT ends the test early.
    FailingPasswordGenerator()
        : original(adminValue("select pg_get_functiondef('tev.tev_utils__generate_new_password'::regproc)"))
    {
        // The replacement raises on every call, so any letter that needs a generated password
        // cannot be built.
        adminValue("create or replace function tev.tev_utils__generate_new_password() returns text language "
                   "plpgsql as $$ begin raise exception 'generator out of order'; end $$");
    }
    ~FailingPasswordGenerator() { adminValue(original); }
    QString original;
};

// Advanced security and a portal that cannot generate passwords: the temporary login's letter fails
// alone with its own line, the other client's letter goes, and the run ends as every run does.
TEST_F(TfmMailEditTest, LetterThatCannotBeBuiltFailsAloneAndTheRunEnds)
{
    SmtpServer server("plain");
    adminValue("insert into tev.tev_configs(param_name, param_val) values ('ADV_PASS_SECUR', '1') "
               "on conflict (param_name) do update set param_val = '1'");
    module->dm->queries().oqTEVConfigs->close();
    const QString state3 = state(3), before3 = hashes(3);
    // The generator is replaced before the window opens and stays broken until the end of the
    // test.
    FailingPasswordGenerator failing;
    auto window = open({entry(3, "Temp Co", "a3@example.test; b3@example.test"),
                        entry(9, "No Logins Co", "client9@example.test")});
    ASSERT_TRUE(window->advancedSecurity());
    window->edHost()->setText("127.0.0.1");
    window->edPort()->setText(server.portText());
    window->edSender()->setText("noreply@portal.test");
    window->btnSendClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isSending(); }, 30000));
    EXPECT_TRUE(window->btnSend()->isEnabled());
    EXPECT_TRUE(window->btnSaveLog()->isEnabled());
    EXPECT_TRUE(window->btnExit()->isEnabled());
    EXPECT_EQ(window->sentCount(), 1);
    // Both addresses of client 3 fail, each with its own line, and client 9's single letter is
    // sent.
    EXPECT_EQ(window->failedCount(), 2);

    const QStringList& log = window->logLines();
    // Only the failed letters mention client 3's name, and each line carries the database's error
    // text.
    const QStringList failed = log.filter("Temp Co");
    ASSERT_EQ(failed.size(), 2) << log.join('\n').toStdString();
    for (const QString& line : failed) {
        EXPECT_TRUE(line.startsWith("Error:  ")) << line.toStdString();
        EXPECT_TRUE(line.contains(say("письмо не составлено: ", "the letter could not be built: ")))
            << line.toStdString();
        EXPECT_TRUE(line.contains("generator out of order")) << line.toStdString();
    }
    EXPECT_EQ(log.last(), "Отправка завершена. Успешно отправлено: 1 Ошибок: 2");
    ASSERT_EQ(server.messages().size(), 1);
    // The only letter that reached the server went to client 9.
    EXPECT_EQ(server.messages()[0]["to"].toString(), "client9@example.test");
    // Nothing half-written for the client whose letters failed.
    EXPECT_EQ(state(3), state3);
    EXPECT_EQ(hashes(3), before3);

    // The window closes as after any run.
    int closed = 0;
    QObject::connect(window.get(), &QDialog::finished, [&] { ++closed; });
    window->reject();
    EXPECT_EQ(closed, 1);
    adminValue("update tev.tev_configs set param_val = '0' where param_name = 'ADV_PASS_SECUR'");
}

// 40 letters to a server that never greets: Esc asks first ("no" keeps sending); Stop keeps the
// letters not yet handed to a connection, the ones on their way time out, nothing is applied.
TEST_F(TfmMailEditTest, StopWithASilentServerSendsNoMoreAndAppliesNothing)
{
    // This server accepts connections but never greets.
    SmtpServer silent("silent");
    adminValue("update tev.tev_web_clients set wbc_client_state = 1 where wbc_id = 10");
    const QString before = hashes(10);
    QStringList addresses;
    // Forty addresses of one client make forty letters.
    for (int i = 0; i < 40; ++i)
        addresses << QStringLiteral("silent%1@example.test").arg(i);
    auto window = open({entry(10, "Sent Ltd", addresses.join("; "))});
    // Shorter timeouts let the connections stuck on the silent server give up within the 30 s
    // wait.
    window->setTimeouts(5000, 2000);
    window->edHost()->setText("127.0.0.1");
    window->edPort()->setText(silent.portText());
    window->edSender()->setText("noreply@portal.test");
    int closed = 0;
    QObject::connect(window.get(), &QDialog::finished, [&] { ++closed; });
    // Stop is enabled only while sending.
    EXPECT_FALSE(window->btnStop()->isEnabled());

    window->btnSendClick();
    ASSERT_TRUE(window->isSending());
    EXPECT_TRUE(window->btnStop()->isEnabled());
    EXPECT_EQ(window->progressText(), say("0 из 40", "0 of 40"));
    // Answering "no" to the Esc question keeps the run going, with Stop still enabled.
    presenter.answer(lang::mrNo);
    window->reject();
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_TRUE(window->isSending());
    EXPECT_TRUE(window->btnStop()->isEnabled());

    // Every connection has its letter once the server counts eight of them.
    EXPECT_EQ(
        silent.statsWhen([](const QJsonObject& s) { return s["sessions"].toInt() >= 8; })["sessions"].toInt(),
        8);
    presenter.answer(lang::mrYes);
    // Esc with a "yes" stops the run. The window stays open, and Stop is disabled because stopping
    // has already happened.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_EQ(presenter.count(), 2);
    EXPECT_EQ(closed, 0);
    // The letters not handed out are settled at once; the eight on their way are still out.
    EXPECT_TRUE(window->isSending());
    EXPECT_FALSE(window->btnStop()->isEnabled());
    // The 40 − 8 = 32 letters not yet handed to a connection are settled at once. The progress
    // shows them while the eight are still out.
    EXPECT_EQ(window->progressText(), say("32 из 40", "32 of 40"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isSending(); }, 30000));
    EXPECT_EQ(window->sentCount(), 0);
    // The eight letters already out time out and fail. None is sent.
    EXPECT_EQ(window->failedCount(), 8);

    const QStringList& log = window->logLines();
    EXPECT_EQ(log.filter(say("Не отправлено:  silent", "Not sent:  silent")).size(), 32)
        << log.join('\n').toStdString();
    // The eight connections timed out alike: said once.
    EXPECT_EQ(log.filter(" ErrorCode = 28 ").size(), 1) << log.join('\n').toStdString();
    // The summary adds the not-sent count after the usual sent and failed counts.
    EXPECT_EQ(log.last(), "Отправка завершена. Успешно отправлено: 0 Ошибок: 8" +
                              say(" Не отправлено: 32", " Not sent: 32"));
    // Nothing is applied: the state stays 1 and the hashes are unchanged.
    EXPECT_EQ(state(10), "1");
    EXPECT_EQ(hashes(10), before);
    EXPECT_TRUE(window->btnExit()->isEnabled());
    // After the run, reject closes without another question, so the message count stays at 2.
    window->reject();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(presenter.count(), 2);
}

} // namespace

namespace {

// The settings reach the gateway: STARTTLS on a submission-style server whose certificate comes from
// the company's CA, checked. Also a picture of the settings page when TEV_MAIL_SCREENSHOT names a
// file.
TEST_F(TfmMailEditTest, VerifiedStartTlsThroughTheSettingsPage)
{
    const QString ca = SmtpServer::testCaFolder();
    // The server presents a certificate signed by the test CA in that folder.
    SmtpServer server("starttls", ca + "/server.pem", ca + "/server-key.pem");
    adminValue("update tev.tev_web_clients set wbc_client_state = 1 where wbc_id = 10");
    const QString picture = qEnvironmentVariable("TEV_MAIL_SCREENSHOT");
    // The picture in English takes the shipped English language file.
    const bool english = !picture.isEmpty() && qEnvironmentVariable("TEV_MAIL_SCREENSHOT_LANG") == "eng";
    if (english) {
        const QString shipped = QFileInfo(QStringLiteral(TEV_SMTP_SERVER)).absolutePath() +
                                "/../../resources/lang/DEDAdize_eng.ini";
        ASSERT_TRUE(QFile::copy(shipped, module->folder.path() + "/DEDAdize_eng.ini"));
        lang::TTranslator::instance().FindLanguages("DEDAdize");
        lang::TTranslator::instance().SetLanguage(9);
    }
    auto window = open({entry(10, "Sent Ltd", "sent10@example.test")});
    window->edHost()->setText("localhost");
    window->edPort()->setText(server.portText());
    window->chkAuth()->setChecked(true);
    window->edUser()->setText("mailer");
    window->edPassword()->setText("secret pw");
    window->edSender()->setText("noreply@portal.test");
    window->chkRequireStartTls()->setChecked(true);
    window->chkVerifyCertificate()->setChecked(true);
    window->edCaFile()->setText(ca + "/ca.pem");
    EXPECT_EQ(window->chkRequireStartTls()->text(), say("Требовать STARTTLS", "Require STARTTLS"));
    EXPECT_EQ(window->chkVerifyCertificate()->text(),
              say("Проверять сертификат сервера", "Verify the server's certificate"));
    if (!picture.isEmpty()) {
        // The window is shown and given 100 ms to paint before it is grabbed, then hidden again.
        window->resize(760, 720);
        window->show();
        QTest::qWait(100);
        EXPECT_TRUE(window->grab().save(picture));
        window->hide();
    }
    // The language is switched back before sending, so the log texts compared afterwards are the
    // default ones.
    if (english)
        lang::TTranslator::instance().SetLanguage(25);

    window->btnSendClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isSending(); }, 30000));
    EXPECT_EQ(window->sentCount(), 1) << window->logLines().join('\n').toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    // One authentication took place, and it happened over TLS.
    EXPECT_EQ(server.stats()["auth_tls"].toArray(), QJsonArray{true});
    EXPECT_EQ(state(10), "2");

    // Without the CA file the same server is refused, and the client stays as it was.
    adminValue("update tev.tev_web_clients set wbc_client_state = 1 where wbc_id = 10");
    // Without the CA file the certificate fails verification. The letter fails, the log carries
    // the error once, the server still holds one message, and the state stays 1.
    window->edCaFile()->clear();
    window->btnSendClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isSending(); }, 30000));
    EXPECT_EQ(window->sentCount(), 0);
    EXPECT_EQ(window->failedCount(), 1);
    EXPECT_EQ(window->logLines().filter("ErrorCode = 60 ").size(), 1)
        << window->logLines().join('\n').toStdString();
    EXPECT_EQ(server.messages().size(), 1);
    EXPECT_EQ(state(10), "1");
}

} // namespace
