// The settings window's fields: what Apply checks, which switches enable what, and the keyboard.
#include "DBGrid.h"
#include "RecordingPresenter.h"
#include "TfmSettingsTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>

using namespace PortalSettingsKeys;

// Each row fills a fresh window with the table's values and applies one change. Validate must then
// pass, when the message is empty, or report that message, page and focus widget. accept must then
// show the same message and switch to that page.
TEST_F(SettingsWindow, ApplyChecksTheFieldsAndStopsAtTheFirstFailure)
{
    const QString mandatory = QStringLiteral("Не заполнено обязательное поле: ");
    // One case: the trace name, the change made to an otherwise valid window, the expected
    // message, the failing field's page index, and the focus widget's object name.
    struct Row
    {
        const char* name;
        std::function<void(TfmSettings&)> change;
        QString message; // empty: accepted
        int page;
        QString focus;
    };
    // Returns null when the key's control is no line edit, so each key given to it must name one.
    auto edit = [](TfmSettings& w, const char* key) {
        return qobject_cast<QLineEdit*>(w.control(QString::fromLatin1(key)));
    };
    // Sets only the checked flag of the state; its other members keep their defaults.
    auto box = [](TfmSettings& w, const char* key, bool on) { w.setState(QString::fromLatin1(key), {on}); };
    // The length rows bound the limit from both sides: 256 'Ж' fail and 255 pass, although 255 of
    // them take 510 bytes in UTF-8, so characters are counted.
    const QList<Row> rows = {
        {"everything filled", [](TfmSettings&) {}, {}, 0, {}},
        {"feedback server empty",
         [&](TfmSettings& w) { edit(w, "FB_SMTP_SERVER")->setText(QStringLiteral("  ")); },
         mandatory + QStringLiteral("SMTP сервер"), 1, QStringLiteral("edtFB_SMTP_SERVER")},
        {"feedback sender before receiver",
         [&](TfmSettings& w) {
             // With both emptied, the expected message names the sender, so the sender is checked
             // first.
             edit(w, "FB_SENDER_EMAIL")->clear();
             edit(w, "FB_RECEIVER_EMAIL")->clear();
         },
         mandatory + QStringLiteral("Адрес отправителя"), 1, QStringLiteral("edtFB_SENDER_EMAIL")},
        {"feedback user with authentication", [&](TfmSettings& w) { edit(w, "FB_SMTP_LOGIN")->clear(); },
         mandatory + QStringLiteral("Пользователь"), 1, QStringLiteral("edtFB_SMTP_LOGIN")},
        {"feedback user without authentication",
         [&](TfmSettings& w) {
             edit(w, "FB_SMTP_LOGIN")->clear();
             // Authentication off makes the empty user acceptable.
             box(w, "FB_USE_AUTH", false);
         },
         {},
         0,
         {}},
        {"feedback off: its fields may be empty",
         [&](TfmSettings& w) {
             // Feedback off first, so every field emptied below is skipped by Validate.
             box(w, "USE_FEEDBACK", false);
             for (const char* key :
                  {"FB_SMTP_SERVER", "FB_SMTP_PORT", "FB_SENDER_EMAIL", "FB_RECEIVER_EMAIL", "FB_SMTP_LOGIN"})
                 edit(w, key)->clear();
         },
         {},
         0,
         {}},
        {"recovery port empty", [&](TfmSettings& w) { edit(w, "PR_SMTP_PORT")->clear(); },
         mandatory + QStringLiteral("Порт"), 2, QStringLiteral("edtPR_SMTP_PORT")},
        {"recovery user with authentication", [&](TfmSettings& w) { edit(w, "PR_SMTP_LOGIN")->clear(); },
         mandatory + QStringLiteral("Пользователь"), 2, QStringLiteral("edtPR_SMTP_LOGIN")},
        {"port out of range",
         [&](TfmSettings& w) { edit(w, "FB_SMTP_PORT")->setText(QStringLiteral("65536")); },
         QStringLiteral("Порт должен быть числом от 1 до 65535."), 1, QStringLiteral("edtFB_SMTP_PORT")},
        {"port and addresses of a feature that is off are not checked",
         [&](TfmSettings& w) {
             box(w, "USE_PASS_RECOVERY", false);
             // Neither the non-numeric port nor the address without '@' is reported while recovery
             // is off.
             edit(w, "PR_SMTP_PORT")->setText(QStringLiteral("smtp"));
             edit(w, "PR_SENDER_EMAIL")->setText(QStringLiteral("portal"));
         },
         {},
         0,
         {}},
        {"addresses mail systems take",
         [&](TfmSettings& w) {
             // A host without a dot, a display name in angle brackets, a Cyrillic domain, a quoted
             // name with a comma, and receivers split by ';' must all pass.
             edit(w, "FB_SENDER_EMAIL")->setText(QStringLiteral("noreply@localhost"));
             edit(w, "FB_RECEIVER_EMAIL")
                 ->setText(QStringLiteral("Администратор <admin@example.com>; admin@почта.рф"));
             edit(w, "PR_SENDER_EMAIL")->setText(QStringLiteral("\"Портал, ТЭВ\" <noreply@tev.example>"));
         },
         {},
         0,
         {}},
        {"one receiver of a list is no address",
         [&](TfmSettings& w) { edit(w, "FB_RECEIVER_EMAIL")->setText(QStringLiteral("a@b.ru; admin")); },
         QStringLiteral("Неверный адрес электронной почты: admin"), 1,
         QStringLiteral("edtFB_RECEIVER_EMAIL")},
        {"sender is no address",
         [&](TfmSettings& w) { edit(w, "PR_SENDER_EMAIL")->setText(QStringLiteral("portal")); },
         QStringLiteral("Неверный адрес электронной почты: portal"), 2, QStringLiteral("edtPR_SENDER_EMAIL")},
        {"owner longer than the store keeps",
         [&](TfmSettings& w) { edit(w, "EMT_NAME")->setText(QString(256, QChar(u'Ж'))); },
         QStringLiteral("Значение длиннее 255 символов (переводы строк считаются за два): EMT_NAME"), 0,
         QStringLiteral("edtEMT_NAME")},
        {"owner as long as the store keeps",
         [&](TfmSettings& w) { edit(w, "EMT_NAME")->setText(QString(255, QChar(u'Ж'))); },
         {},
         0,
         {}},
        {"contacts whose line break makes them too long",
         [&](TfmSettings& w) {
             // 250 letters, one break and 4 letters are 255 characters. Counting the break as two
             // gives 256, one over the limit.
             w.setState(QStringLiteral("EMT_CONTACTS"), {false, -1, 0, QString(250, QChar(u'x')) + "\nyyyy"});
         },
         QStringLiteral("Значение длиннее 255 символов (переводы строк считаются за два): EMT_CONTACTS"), 0,
         QStringLiteral("memEMT_CONTACTS")},
        {"recovery subject too long",
         [&](TfmSettings& w) { type(w.templateHeader(2), QString(256, QChar(u'т'))); },
         QStringLiteral("Заголовок шаблона длиннее 255 символов."), 2, QStringLiteral("edtTemplateHeader2")},
    };
    // Every row gets its own presenter and window. open destroys the previous window, so no row's
    // change leaks into the next.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RecordingPresenter presenter;
        TfmSettings& w = open();
        // With all values valid, only the row's change can make Validate fail.
        showTable(w);
        r.change(w);
        const std::optional<TfmSettings::Failure> f = w.Validate();
        if (r.message.isEmpty()) {
            // An unexpected failure prints its message, naming the check that fired.
            EXPECT_FALSE(f.has_value()) << (f ? f->message.toStdString() : std::string());
            continue;
        }
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->message, r.message);
        EXPECT_EQ(f->page, r.page);
        ASSERT_NE(f->focus, nullptr);
        EXPECT_EQ(f->focus->objectName(), r.focus);
        // Page 3 is chosen first, so the page check after accept proves accept switched pages.
        w.pages()->setCurrentIndex(3);
        w.accept();
        // accept shows exactly one message, Validate's, with the caption "Ошибка", and leaves the
        // dialog not accepted.
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().text, r.message);
        EXPECT_EQ(presenter.last().caption, QStringLiteral("Ошибка"));
        EXPECT_EQ(w.pages()->currentIndex(), r.page);
        EXPECT_NE(w.result(), QDialog::Accepted);
    }
}

// Checks what each switch enables, including the feedback-type actions, how blocking sets and
// drops its choice, and that the days ignore typed digits.
TEST_F(SettingsWindow, SwitchesEnableWhatBelongsToThem)
{
    TfmSettings& w = open();
    auto enabled = [&](const char* key) { return w.control(QString::fromLatin1(key))->isEnabled(); };
    auto click = [&](const char* key) {
        qobject_cast<QAbstractButton*>(w.control(QString::fromLatin1(key)))->click();
    };
    // The switches are put into a known state first. The later clicks use the buttons, so the
    // window's own handlers run.
    w.setState(QStringLiteral("USE_FEEDBACK"), {true});
    w.setState(QStringLiteral("FB_USE_AUTH"), {false});
    EXPECT_TRUE(enabled("FB_SMTP_SERVER"));
    // Login, password and SSL depend on authentication, which is off, although feedback is on.
    EXPECT_FALSE(enabled("FB_SMTP_LOGIN"));
    EXPECT_FALSE(enabled("FB_SMTP_PASSWORD"));
    EXPECT_FALSE(enabled("FB_SMTP_USE_SSL"));
    click("FB_USE_AUTH");
    EXPECT_TRUE(enabled("FB_SMTP_LOGIN"));
    // Actions are read after updateActionsNow, so the result does not hang on when the window
    // refreshes them itself.
    w.updateActionsNow();
    EXPECT_TRUE(w.action(TfmSettings::Cmd::acAddFeedbackType)->isEnabled());
    EXPECT_TRUE(w.action(TfmSettings::Cmd::acEditTranslations)->isEnabled());
    // Feedback off disables its fields, the types grid, the feedback template and all four type
    // actions.
    click("USE_FEEDBACK");
    EXPECT_FALSE(enabled("FB_SMTP_SERVER"));
    EXPECT_FALSE(w.grdFeedbackTypes()->isEnabled());
    EXPECT_FALSE(w.templateHeader(1)->isEnabled());
    w.updateActionsNow();
    for (const char* cmd : {TfmSettings::Cmd::acAddFeedbackType, TfmSettings::Cmd::acEditFeedbackType,
                            TfmSettings::Cmd::acDeleteFeedbackType, TfmSettings::Cmd::acEditTranslations})
        EXPECT_FALSE(w.action(cmd)->isEnabled()) << cmd;

    w.setState(QStringLiteral("USE_PASS_RECOVERY"), {false});
    EXPECT_FALSE(enabled("PR_SMTP_SERVER"));
    EXPECT_FALSE(w.templateMessage(3)->isEnabled());
    // Recovery back on enables its password length as well.
    click("USE_PASS_RECOVERY");
    EXPECT_TRUE(enabled("PR_PASSWORD_LENGTH"));

    // Blocking: set, it chooses "from the beginning of the month"; clear, it drops the choice.
    w.setState(QStringLiteral("TYPE_BLOCK_DESCRIBE"), {false});
    EXPECT_FALSE(enabled("USE_BLOCK_WARNING"));
    EXPECT_FALSE(enabled("BLOCK_WARNING_DAYS"));
    // Blocking on picks choice 0 and enables the days. After choice 1 is picked, clearing blocking
    // drops the choice and the stored text becomes "-1".
    click("TYPE_BLOCK_DESCRIBE");
    EXPECT_TRUE(enabled("BLOCK_WARNING_DAYS"));
    EXPECT_TRUE(w.choiceButton(QStringLiteral("TYPE_BLOCK_DESCRIBE"), 0)->isChecked());
    w.choiceButton(QStringLiteral("TYPE_BLOCK_DESCRIBE"), 1)->click();
    click("TYPE_BLOCK_DESCRIBE");
    EXPECT_FALSE(w.choiceButton(QStringLiteral("TYPE_BLOCK_DESCRIBE"), 1)->isChecked());
    EXPECT_EQ(
        ToStored(Key(QStringLiteral("TYPE_BLOCK_DESCRIBE")), w.state(QStringLiteral("TYPE_BLOCK_DESCRIBE"))),
        QStringLiteral("-1"));

    w.setState(QStringLiteral("ADV_PASS_SECUR"), {false});
    EXPECT_FALSE(enabled("PSW_MIN_LENGTH"));
    EXPECT_FALSE(enabled("TEV_SYMBOLS_REQ"));
    click("ADV_PASS_SECUR");
    EXPECT_TRUE(enabled("PSW_MIN_LENGTH"));
    EXPECT_TRUE(enabled("PSW_CHARS_REQ"));

    // The days change with the spin buttons only.
    click("TYPE_BLOCK_DESCRIBE");
    auto* days = qobject_cast<QSpinBox*>(w.control(QStringLiteral("BLOCK_WARNING_DAYS")));
    const int before = days->value();
    // The inner line edit gets focus so the typed key reaches the editor, and the value must not
    // change.
    days->findChild<QLineEdit*>()->setFocus();
    QTest::keyClicks(days, QStringLiteral("7"));
    EXPECT_EQ(days->value(), before);
    // The spin buttons' step does change it by one.
    days->stepUp();
    EXPECT_EQ(days->value(), before + 1);
}

namespace {

// The next widget Tab moves to.
QWidget* nextTab(QWidget* from)
{
    // Follows the focus chain past widgets without Tab focus in their policy, regardless of
    // enabled or visible state. It returns from itself when the chain comes back to it.
    QWidget* w = from->nextInFocusChain();
    while (w != from && !(w->focusPolicy() & Qt::TabFocus))
        w = w->nextInFocusChain();
    return w;
}

} // namespace

TEST_F(SettingsWindow, KeyboardStartsAtTheOwnerAndEveryFieldIsNamedByItsLabel)
{
    TfmSettings& w = open();
    // Runs pending events so the focus set on showing is in place before focusWidget is read.
    QApplication::processEvents();
    auto control = [&w](const char* key) { return w.control(QString::fromLatin1(key)); };
    EXPECT_EQ(w.focusWidget(), control("EMT_NAME"));
    EXPECT_EQ(nextTab(control("EMT_NAME")), control("EMT_CONTACTS"));
    EXPECT_EQ(nextTab(control("EMT_CONTACTS")), control("APP_TITLE"));
    EXPECT_EQ(nextTab(control("FB_SMTP_PORT")), control("FB_USE_AUTH"));
    EXPECT_EQ(nextTab(control("PR_ORG_SENDER")), control("PR_PASSWORD_LENGTH"));
    EXPECT_TRUE(w.OkBtn()->isDefault());
    EXPECT_NE(qobject_cast<QDialogButtonBox*>(w.OkBtn()->parentWidget()), nullptr);

    // Buddies of every label in the window, on any page.
    QSet<QWidget*> named;
    for (QLabel* label : w.findChildren<QLabel*>())
        if (label->buddy())
            named << label->buddy();
    // Named by what stands before them: the unit by the block timeout, the days by the warning box.
    const QList<QWidget*> besides = {control("LOGIN_BLOCK_TO_HMS"), control("BLOCK_WARNING_DAYS")};
    QStringList unnamed;
    // Line edits, plain text edits, spin boxes and combo boxes under the pages count as fields. A
    // spin box's own inner line edit is skipped through its parent.
    for (QWidget* field : w.pages()->findChildren<QWidget*>()) {
        const bool kind = qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field) ||
                          qobject_cast<QAbstractSpinBox*>(field) || qobject_cast<QComboBox*>(field);
        if (kind && !besides.contains(field) && !qobject_cast<QAbstractSpinBox*>(field->parentWidget()) &&
            !named.contains(field))
            unnamed << field->objectName();
    }
    // Any unlabelled fields' object names are printed, separated by spaces.
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u' ').toStdString();
}
