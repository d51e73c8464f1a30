/*
 * Tests the settings window against a PostgreSQL database with gtest. Each test opens TfmSettings
 * on a PortalModule, changes controls as a user would, and checks both what the window shows and
 * the rows the portal's tables hold afterwards. Free helper functions read and write those tables
 * through the fixture's admin query, and each answer comes back as a single text. Before every
 * test the fixture copies the settings, templates and web settings tables, and it puts them back
 * once the window and module are gone. RefusedWrite installs a trigger that makes chosen writes
 * fail, so tests can check that a failing save stores nothing and keeps its edits.
 */
#include "TfmSettings.h"

#include "DBGrid.h"
#include "OraError.h"
#include "PgFixture.h"
#include "PortalCodec.h"
#include "PortalModule.h"
#include "PortalSettingsTestValues.h"
#include "Query.h"
#include "RecordingPresenter.h"
#include "ScriptedModalRunner.h"
#include "Session.h"
#include "TdmMain.h"
#include "TfmEditString.h"
#include "TfrmPhraseTranslate.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace PortalSettingsKeys;

namespace {

// Runs SQL through PgFixture's adminQuery rather than through the module's session, and returns
// the result as text that the tests compare directly.
QString admin(const QString& sql)
{
    return PgFixture::instance().adminQuery(sql);
}

// Every stored setting as one text, to see that nothing changed.
QString configsDump()
{
    // Null values appear as '<null>' and rows are joined in name order, so two dumps compare equal
    // exactly when the table holds the same keys and values.
    return admin(QStringLiteral("SELECT string_agg(param_name || '=' || coalesce(param_val, '<null>'), '|' "
                                "ORDER BY param_name) FROM tev.tev_configs"));
}

QString config(const char* key)
{
    // Gives '<missing>' both when there is no row and when the row's value is null, because the
    // outer coalesce also replaces the null that the inner select returns. storedRow below tells
    // those two cases apart.
    return admin(
        QStringLiteral("SELECT coalesce((SELECT param_val FROM tev.tev_configs WHERE param_name = '%1'), "
                       "'<missing>')")
            .arg(QString::fromLatin1(key)));
}

// A key's row: its value, "<null>" for a row without one, "<missing>" for no row.
QString storedRow(const char* key)
{
    // For example, a row holding NULL gives "<null>", no row gives "<missing>", and a row holding
    // "5" gives "5".
    return admin(
        QStringLiteral("SELECT coalesce((SELECT coalesce(param_val, '<null>') FROM tev.tev_configs WHERE "
                       "param_name = '%1'), '<missing>')")
            .arg(QString::fromLatin1(key)));
}

void storeConfig(const char* key, const QString& value)
{
    // Inserts the key's row or overwrites its value. The value is dollar-quoted, so quotes and
    // backslashes in it need no escaping. Both arguments go through one arg call, so a '%' inside
    // the value is not read as a placeholder.
    admin(QStringLiteral(
              "INSERT INTO tev.tev_configs VALUES ('%1', $v$%2$v$) ON CONFLICT (param_name) DO UPDATE "
              "SET param_val = excluded.param_val")
              .arg(QString::fromLatin1(key), value));
}

void dropConfig(const char* key)
{
    // Removing the row, rather than nulling its value, makes the window see the key as missing.
    admin(
        QStringLiteral("DELETE FROM tev.tev_configs WHERE param_name = '%1'").arg(QString::fromLatin1(key)));
}

QString templateText(int id, int lang)
{
    // The header and message are stored as bytes; here they are decoded as UTF-8 and joined by
    // '|'. The result is '<missing>' when no template has that id and language.
    return admin(
        QStringLiteral("SELECT coalesce((SELECT convert_from(template_header, 'UTF8') || '|' || "
                       "convert_from(template_message, 'UTF8') FROM tev.tev_feedback_templates WHERE id = %1 "
                       "AND lang_id = %2), '<missing>')")
            .arg(id)
            .arg(lang));
}

QString sortType()
{
    // Gives pos_sort_type as text, or '0' when the table has no row.
    return admin(
        QStringLiteral("SELECT coalesce((SELECT pos_sort_type::text FROM tev.tev_web_settings), '0')"));
}

// The portal's settings, templates, sort choice and feedback types as a test found them, put back
// when it ends (the test program shares one database).
class SavedPortal
{
public:
    // Drops any copies an earlier run may have left, then copies the three tables into
    // public.st_*.
    SavedPortal()
    {
        admin(QStringLiteral("DROP TABLE IF EXISTS public.st_configs, public.st_templates, public.st_web; "
                             "CREATE TABLE public.st_configs AS SELECT * FROM tev.tev_configs; "
                             "CREATE TABLE public.st_templates AS SELECT * FROM tev.tev_feedback_templates; "
                             "CREATE TABLE public.st_web AS SELECT * FROM tev.tev_web_settings"));
    }
    // Empties each table and refills it from its copy, then drops the copies.
    ~SavedPortal()
    {
        admin(QStringLiteral(
            "DELETE FROM tev.tev_configs; INSERT INTO tev.tev_configs SELECT * FROM public.st_configs; "
            "DELETE FROM tev.tev_feedback_templates; "
            "INSERT INTO tev.tev_feedback_templates SELECT * FROM public.st_templates; "
            "DELETE FROM tev.tev_web_settings; INSERT INTO tev.tev_web_settings SELECT * FROM public.st_web; "
            "DROP TABLE public.st_configs, public.st_templates, public.st_web"));
    }
};

// While it lives, writes into a table that match a condition fail with ORA-20001. The session
// commits before the trigger goes, so whatever a failure left uncommitted would become durable.
class RefusedWrite
{
public:
    // Creates a trigger function that raises an error whose text begins with ORA-20001. It then
    // adds a BEFORE INSERT OR UPDATE row trigger on tev.<table> that fires only when the
    // condition, written over NEW, holds. The trigger name is fixed, so two RefusedWrite objects
    // on the same table at once would clash.
    RefusedWrite(db::Session& session, const QString& table, const QString& condition)
        : mSession(session), mTable(table)
    {
        admin(QStringLiteral(
                  "CREATE OR REPLACE FUNCTION tev.tev_test_refuse() RETURNS trigger LANGUAGE plpgsql "
                  "AS $$ BEGIN RAISE EXCEPTION 'ORA-20001: refused by the test'; END $$; "
                  "CREATE TRIGGER tev_test_refuse BEFORE INSERT OR UPDATE ON tev.%1 FOR EACH ROW WHEN "
                  "(%2) EXECUTE FUNCTION tev.tev_test_refuse()")
                  .arg(table, condition));
    }
    ~RefusedWrite()
    {
        mSession.commit();
        admin(QStringLiteral("DROP TRIGGER tev_test_refuse ON tev.%1").arg(mTable));
    }

private:
    db::Session& mSession;
    QString mTable;
};

class SettingsWindow : public ::testing::Test
{
protected:
    // SavedPortal is created before the module, so the snapshot is taken before anything the
    // module does.
    void SetUp() override
    {
        REQUIRE_PG();
        saved = std::make_unique<SavedPortal>();
        module = std::make_unique<PortalModule>();
    }
    void TearDown() override
    {
        // The window goes first because it was built on module->dm. The module's session is then
        // rolled back so nothing uncommitted outlives the test. The tables are restored last.
        window.reset();
        if (module)
            module->session().rollback();
        module.reset();
        saved.reset();
    }
    TfmSettings& open()
    {
        // Each call replaces the window and destroys the previous one, so a reference returned by
        // an earlier open must not be used after the next call.
        window = std::make_unique<TfmSettings>(nullptr, *module->dm);
        window->ensureCreated();
        window->show();
        return *window;
    }
    // Types text into a line edit as a person would (so the edit's own signals run).
    static void type(QLineEdit* edit, const QString& text)
    {
        // Focus makes the key events reach this edit, and selectAll makes the typed text replace
        // the whole content.
        edit->setFocus();
        edit->selectAll();
        // keyClicks takes Latin letters only; a key event carries any text.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Sets every key to its value of the table.
    static void showTable(TfmSettings& w)
    {
        // After this every control holds a valid, non-default value, so a test can change a single
        // field and see exactly its effect.
        for (const PortalSettingValue& v : NonDefaultPortalSettings()) {
            const QString key = QString::fromLatin1(v.key);
            w.setState(key, FromStored(Key(key), v.stored));
        }
    }
    db::Session& session() { return module->session(); }

    std::unique_ptr<SavedPortal> saved;
    std::unique_ptr<PortalModule> module;
    std::unique_ptr<TfmSettings> window;
};

} // namespace

// Stores every non-default value of the table, then checks each key both ways: the window's state
// equals FromStored of the stored text, and ToStored gives that same text back. After that, saving
// must leave every row as it was.
TEST_F(SettingsWindow, EveryKeyOfTheTableOpensAndIsSavedBackIdentically)
{
    for (const PortalSettingValue& v : NonDefaultPortalSettings())
        storeConfig(v.key, v.stored);
    // The dump is taken after the values are stored, so it is the state the save must reproduce.
    const QString before = configsDump();
    RecordingPresenter presenter;
    TfmSettings& w = open();
    for (const PortalSettingValue& v : NonDefaultPortalSettings()) {
        SCOPED_TRACE(v.key);
        const QString key = QString::fromLatin1(v.key);
        EXPECT_EQ(w.state(key), FromStored(Key(key), v.stored));
        EXPECT_EQ(ToStored(Key(key), w.state(key)), std::optional<QString>(v.stored));
    }
    // Calls accept directly instead of clicking OK. No message may appear and the dialog must end
    // accepted.
    w.accept();
    EXPECT_EQ(presenter.count(), 0);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(configsDump(), before);
}

TEST_F(SettingsWindow, WithoutAnyKeyTheWindowShowsTheDefaultsAndSavesWhatItShows)
{
    // Drops every key the window knows, so each control opens on its default.
    for (const KeyDef& def : Keys())
        dropConfig(def.key);
    RecordingPresenter presenter;
    TfmSettings& w = open();
    EXPECT_EQ(presenter.count(), 0);
    // A missing temporary password length does not keep the window from opening.
    EXPECT_EQ(w.state(QStringLiteral("PR_PASSWORD_LENGTH")).number, 8);
    EXPECT_EQ(w.state(QStringLiteral("PSW_MIN_LENGTH")).number, 5);
    EXPECT_EQ(w.state(QStringLiteral("BLOCK_WARNING_DAYS")).number, 30);
    // No decimal count is selected (-1) when the key is missing, rather than the combo's first
    // entry.
    EXPECT_EQ(w.state(QStringLiteral("AMOUNT_DECIMAL_COUNT")).choice, -1);
    EXPECT_EQ(w.state(QStringLiteral("USE_EMITENT_PATH")).choice, 1);
    EXPECT_FALSE(w.state(QStringLiteral("TYPE_BLOCK_DESCRIBE")).checked);
    EXPECT_EQ(w.state(QStringLiteral("EMT_NAME")).text, QString());
    // Accepted unchanged, every key is written as shown.
    w.OkBtn()->click();
    ASSERT_EQ(presenter.count(), 0) << presenter.last().text.toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    for (const auto& [key, value] :
         QList<std::pair<const char*, const char*>>{{"PSW_MIN_LENGTH", "5"},
                                                    {"PR_PASSWORD_LENGTH", "8"},
                                                    {"BLOCK_WARNING_DAYS", "30"},
                                                    {"PSW_ATTEMPTS_COUNT", "5"},
                                                    {"USE_EMITENT_PATH", "1"},
                                                    {"CAN_SEND_OC_IMM", "0"},
                                                    {"TYPE_BLOCK_DESCRIBE", "-1"},
                                                    {"USE_FEEDBACK", "0"},
                                                    {"AMOUNT_DECIMAL_COUNT", "<null>"},
                                                    {"EMT_NAME", "<null>"}})
        EXPECT_EQ(storedRow(key), QString::fromLatin1(value)) << key;

    // The second open destroys the first window. The new one is set to the table's values, and OK
    // must store exactly those texts.
    TfmSettings& again = open();
    showTable(again);
    again.OkBtn()->click();
    ASSERT_EQ(presenter.count(), 0) << presenter.last().text.toStdString();
    for (const PortalSettingValue& v : NonDefaultPortalSettings())
        EXPECT_EQ(config(v.key), v.stored) << v.key;
}

// Puts values the controls cannot hold into the store. Numbers out of range open at the nearest
// limit, text that is no number opens at the default, and a decimal count the combo lacks opens
// with nothing selected. Each key is then written back as shown.
TEST_F(SettingsWindow, StoredValuesOutsideTheControlsAreShownAndSavedAsShown)
{
    const QString owner = QStringLiteral("  ООО «Старт»  ");
    const QString contacts = QStringLiteral("тел. 1\nфакс 2");
    storeConfig("USE_FEEDBACK", QStringLiteral("0"));
    storeConfig("CAN_SEND_OC_IMM", QStringLiteral("7"));
    storeConfig("AMOUNT_DECIMAL_COUNT", QStringLiteral("1"));
    // Worked limits: 2000 attempts open as 1000, -4 alerts as 0, port 99999 as 65535 and port 0 as
    // 1. The days value "abc" opens as the default 30.
    storeConfig("PSW_ATTEMPTS_COUNT", QStringLiteral("2000"));
    storeConfig("ALERT_FAILED_LOGINS", QStringLiteral("-4"));
    storeConfig("PSW_MIN_LENGTH", QStringLiteral("99"));
    storeConfig("BLOCK_WARNING_DAYS", QStringLiteral("abc"));
    storeConfig("FB_SMTP_PORT", QStringLiteral("99999"));
    storeConfig("PR_SMTP_PORT", QStringLiteral("0"));
    storeConfig("TYPE_BLOCK_DESCRIBE", QStringLiteral("1"));
    storeConfig("EMT_NAME", owner);
    storeConfig("EMT_CONTACTS", contacts);
    dropConfig("PR_PASSWORD_LENGTH");
    // PSW_MIN_LENGTH was stored as 99 and is then dropped, so it opens missing and takes its
    // default 5, just as PR_PASSWORD_LENGTH takes 8.
    dropConfig("PSW_MIN_LENGTH");
    RecordingPresenter presenter;
    TfmSettings& w = open();
    EXPECT_EQ(presenter.count(), 0);
    auto spin = [&](const char* key) {
        return qobject_cast<QSpinBox*>(w.control(QString::fromLatin1(key)))->value();
    };
    auto edit = [&](const char* key) {
        return qobject_cast<QLineEdit*>(w.control(QString::fromLatin1(key)))->text();
    };
    // The stored 7 opens unchecked, with choice button 0 disabled, and is written back as "0".
    EXPECT_FALSE(w.state(QStringLiteral("CAN_SEND_OC_IMM")).checked);
    EXPECT_FALSE(w.choiceButton(QStringLiteral("CAN_SEND_OC_IMM"), 0)->isEnabled());
    EXPECT_EQ(qobject_cast<QComboBox*>(w.control(QStringLiteral("AMOUNT_DECIMAL_COUNT")))->currentIndex(),
              -1);
    EXPECT_EQ(spin("PSW_ATTEMPTS_COUNT"), 1000);
    EXPECT_EQ(spin("ALERT_FAILED_LOGINS"), 0);
    EXPECT_EQ(spin("PSW_MIN_LENGTH"), 5);
    EXPECT_EQ(spin("BLOCK_WARNING_DAYS"), 30);
    EXPECT_EQ(spin("PR_PASSWORD_LENGTH"), 8);
    EXPECT_EQ(edit("FB_SMTP_PORT"), QStringLiteral("65535"));
    EXPECT_EQ(edit("PR_SMTP_PORT"), QStringLiteral("1"));
    EXPECT_EQ(edit("EMT_NAME"), owner);
    // The stored "1" opens blocking checked with choice button 1 selected, and it is written back
    // unchanged.
    EXPECT_TRUE(w.state(QStringLiteral("TYPE_BLOCK_DESCRIBE")).checked);
    EXPECT_TRUE(w.choiceButton(QStringLiteral("TYPE_BLOCK_DESCRIBE"), 1)->isChecked());
    w.OkBtn()->click();
    ASSERT_EQ(presenter.count(), 0) << presenter.last().text.toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    for (const auto& [key, value] :
         QList<std::pair<const char*, QString>>{{"CAN_SEND_OC_IMM", "0"},
                                                {"AMOUNT_DECIMAL_COUNT", "<null>"},
                                                {"PSW_ATTEMPTS_COUNT", "1000"},
                                                {"ALERT_FAILED_LOGINS", "0"},
                                                {"PSW_MIN_LENGTH", "5"},
                                                {"BLOCK_WARNING_DAYS", "30"},
                                                {"PR_PASSWORD_LENGTH", "8"},
                                                {"FB_SMTP_PORT", "65535"},
                                                {"PR_SMTP_PORT", "1"},
                                                {"TYPE_BLOCK_DESCRIBE", "1"},
                                                // Texts nobody touched keep their blanks and line ends.
                                                {"EMT_NAME", owner},
                                                {"EMT_CONTACTS", contacts}})
        EXPECT_EQ(storedRow(key), value) << key;

    // What the administrator types is stored; clearing blocking stores "-1".
    TfmSettings& again = open();
    // Clicking the box checks it and selects choice 0 at once, and the value then written is "1".
    qobject_cast<QCheckBox*>(again.control(QStringLiteral("CAN_SEND_OC_IMM")))->click();
    EXPECT_TRUE(again.choiceButton(QStringLiteral("CAN_SEND_OC_IMM"), 0)->isChecked());
    qobject_cast<QCheckBox*>(again.control(QStringLiteral("TYPE_BLOCK_DESCRIBE")))->click();
    EXPECT_EQ(again.state(QStringLiteral("TYPE_BLOCK_DESCRIBE")).choice, -1);
    auto* name = qobject_cast<QLineEdit*>(again.control(QStringLiteral("EMT_NAME")));
    // The typed name has a blank at each end, and the stored value has both removed. The untouched
    // contacts keep their line break.
    type(name, QStringLiteral(" ООО «Финиш» "));
    QTest::keyClick(name, Qt::Key_Tab);
    again.OkBtn()->click();
    ASSERT_EQ(presenter.count(), 0) << presenter.last().text.toStdString();
    EXPECT_EQ(config("CAN_SEND_OC_IMM"), QStringLiteral("1"));
    EXPECT_EQ(config("TYPE_BLOCK_DESCRIBE"), QStringLiteral("-1"));
    EXPECT_EQ(config("EMT_NAME"), QStringLiteral("ООО «Финиш»"));
    EXPECT_EQ(config("EMT_CONTACTS"), contacts);
}

// A save must always write the sort choice, inserting its row when there is none. When the choice
// cannot be read, every save must fail and write nothing.
TEST_F(SettingsWindow, EverySaveWritesTheSortChoiceAndFailsWholeWhenThePortalCannot)
{
    // With no web settings row the window shows choice 0, and OK inserts exactly one row holding
    // 0.
    admin(QStringLiteral("DELETE FROM tev.tev_web_settings"));
    RecordingPresenter presenter;
    TfmSettings& w = open();
    EXPECT_EQ(w.sortChoice(), 0);
    w.OkBtn()->click();
    ASSERT_EQ(presenter.count(), 0) << presenter.last().text.toStdString();
    EXPECT_EQ(admin(QStringLiteral("SELECT count(*) FROM tev.tev_web_settings WHERE pos_sort_type = 0")),
              QStringLiteral("1"));

    // The choice cannot be read, nor (the procedure asks it first) written: the window opens with
    // "по №", and a save stores nothing and says why.
    admin(QStringLiteral("ALTER FUNCTION tev.tev_utils__get_current_type_sort() RENAME TO tev_test_sort"));
    // Its destructor renames the function back even when an ASSERT returns early, because locals
    // are destroyed on that return.
    struct RestoreSort
    {
        ~RestoreSort()
        {
            admin(QStringLiteral(
                "ALTER FUNCTION tev.tev_test_sort() RENAME TO tev_utils__get_current_type_sort"));
        }
    } restore;
    // The window must still open without a message, and with choice 0, although the function
    // cannot be found.
    TfmSettings& again = open();
    EXPECT_EQ(presenter.count(), 0);
    EXPECT_EQ(again.sortChoice(), 0);
    auto* name = qobject_cast<QLineEdit*>(again.control(QStringLiteral("EMT_NAME")));
    // A typed edit gives the save something to write.
    type(name, QStringLiteral("Никогда"));
    const QString before = configsDump();
    // The save shows one message, the dialog is not accepted, and the typed name stays in its
    // field.
    again.OkBtn()->click();
    EXPECT_EQ(presenter.count(), 1);
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_EQ(name->text(), QStringLiteral("Никогда"));
    // Rolls back whatever the failed save left open in the window's session, then compares the
    // stored settings.
    session().rollback();
    EXPECT_EQ(configsDump(), before);
}

// Changes the owner, the minimum length, a feedback template and the sort choice, then makes one
// key's write fail. All writes must be undone while the window keeps its edits. A second accept,
// made after the trigger is gone, must store everything.
TEST_F(SettingsWindow, AWriteFailingPartWayStoresNothingAndKeepsTheWindowWithItsEdits)
{
    const QString before = configsDump();
    const QString templateBefore = templateText(1, 25);
    const QString sortBefore = sortType();
    RecordingPresenter presenter;
    TfmSettings& w = open();
    auto* name = qobject_cast<QLineEdit*>(w.control(QStringLiteral("EMT_NAME")));
    type(name, QStringLiteral("Новый владелец"));
    qobject_cast<QSpinBox*>(w.control(QStringLiteral("PSW_MIN_LENGTH")))->setValue(12);
    type(w.templateHeader(1), QStringLiteral("Новая тема"));
    ASSERT_TRUE(w.templatesChanged(TfmSettings::FeedbackTemplates));
    // 1 - sortBefore picks the other of choices 0 and 1: stored "0" clicks button 1, and stored
    // "1" clicks button 0.
    w.sortButton(1 - sortBefore.toInt())->click();
    {
        // The key written late in the order fails, after the owner's name went out.
        RefusedWrite refused(session(), QStringLiteral("tev_configs"),
                             QStringLiteral("NEW.param_name = 'PSW_MIN_LENGTH'"));
        // accept validates and saves. The trigger refuses the PSW_MIN_LENGTH write, and its error
        // text reaches the shown message.
        w.accept();
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("refused by the test")));
        EXPECT_NE(w.result(), QDialog::Accepted);
        // The window stays open with the name and the template edit still marked as changed, so
        // the same window can try again.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(name->text(), QStringLiteral("Новый владелец"));
        EXPECT_TRUE(w.templatesChanged(TfmSettings::FeedbackTemplates));
    }
    // Read after RefusedWrite committed on leaving its block, so any write the failed save had
    // left pending would show up here.
    EXPECT_EQ(configsDump(), before);
    EXPECT_EQ(templateText(1, 25), templateBefore);
    EXPECT_EQ(sortType(), sortBefore);

    // The same window saves once the portal takes the writes.
    presenter.clear();
    // presenter was cleared just above, so a count of 0 means this second save showed nothing.
    w.accept();
    ASSERT_EQ(presenter.count(), 0) << presenter.last().text.toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(config("EMT_NAME"), QStringLiteral("Новый владелец"));
    EXPECT_EQ(config("PSW_MIN_LENGTH"), QStringLiteral("12"));
    // The stored template is header, '|', message, and only the header was edited.
    EXPECT_TRUE(templateText(1, 25).startsWith(QStringLiteral("Новая тема|")));
    EXPECT_EQ(sortType(), QString::number(1 - sortBefore.toInt()));
}

// Each row fills a fresh window with the table's values and applies one change. Validate must then
// pass, when the row's message is empty, or report that message, page and focus widget. accept
// must then show the same message and move to that page.
TEST_F(SettingsWindow, ApplyChecksTheFieldsAndStopsAtTheFirstFailure)
{
    const QString mandatory = QStringLiteral("Не заполнено обязательное поле: ");
    // One case: the trace name, the change, the expected message, the failing field's page index,
    // and the object name of the widget that should take focus.
    struct Row
    {
        const char* name;
        std::function<void(TfmSettings&)> change;
        QString message; // empty: accepted
        int page;
        QString focus;
    };
    // Returns null when the key's control is no line edit, so every key passed to it must name a
    // line edit.
    auto edit = [](TfmSettings& w, const char* key) {
        return qobject_cast<QLineEdit*>(w.control(QString::fromLatin1(key)));
    };
    // Sets only the checked flag of the key's state. The state's other members take their
    // defaults.
    auto box = [](TfmSettings& w, const char* key, bool on) { w.setState(QString::fromLatin1(key), {on}); };
    const QList<Row> rows = {
        {"everything filled", [](TfmSettings&) {}, {}, 0, {}},
        {"feedback server empty",
         [&](TfmSettings& w) { edit(w, "FB_SMTP_SERVER")->setText(QStringLiteral("  ")); },
         mandatory + QStringLiteral("SMTP сервер"), 1, QStringLiteral("edtFB_SMTP_SERVER")},
        {"feedback sender before receiver",
         [&](TfmSettings& w) {
             // Both addresses are emptied, and the expected message names the sender, so the
             // sender is checked before the receiver.
             edit(w, "FB_SENDER_EMAIL")->clear();
             edit(w, "FB_RECEIVER_EMAIL")->clear();
         },
         mandatory + QStringLiteral("Адрес отправителя"), 1, QStringLiteral("edtFB_SENDER_EMAIL")},
        {"feedback user with authentication", [&](TfmSettings& w) { edit(w, "FB_SMTP_LOGIN")->clear(); },
         mandatory + QStringLiteral("Пользователь"), 1, QStringLiteral("edtFB_SMTP_LOGIN")},
        {"feedback user without authentication",
         [&](TfmSettings& w) {
             edit(w, "FB_SMTP_LOGIN")->clear();
             // With authentication off, the empty user is no longer required.
             box(w, "FB_USE_AUTH", false);
         },
         {},
         0,
         {}},
        {"feedback off: its fields may be empty",
         [&](TfmSettings& w) {
             // Feedback goes off first, so every feedback field emptied below is skipped.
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
             // "smtp" is no number and "portal" no address, yet with recovery off neither is
             // reported.
             edit(w, "PR_SMTP_PORT")->setText(QStringLiteral("smtp"));
             edit(w, "PR_SENDER_EMAIL")->setText(QStringLiteral("portal"));
         },
         {},
         0,
         {}},
        {"addresses mail systems take",
         [&](TfmSettings& w) {
             // A host without a dot, a display name in angle brackets, a Cyrillic domain, a quoted
             // name containing a comma, and receivers joined by ';' must all pass.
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
             // 250 letters, a line break and 4 letters make 255 characters. The break counts as
             // two, giving 256, one over the limit. By contrast, 255 'Ж' pass although in UTF-8
             // they take 510 bytes, so the limit counts characters.
             w.setState(QStringLiteral("EMT_CONTACTS"), {false, -1, 0, QString(250, QChar(u'x')) + "\nyyyy"});
         },
         QStringLiteral("Значение длиннее 255 символов (переводы строк считаются за два): EMT_CONTACTS"), 0,
         QStringLiteral("memEMT_CONTACTS")},
        {"recovery subject too long",
         [&](TfmSettings& w) { type(w.templateHeader(2), QString(256, QChar(u'т'))); },
         QStringLiteral("Заголовок шаблона длиннее 255 символов."), 2, QStringLiteral("edtTemplateHeader2")},
    };
    // Every row gets its own presenter and window, and open destroys the previous window, so no
    // change carries over between rows.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RecordingPresenter presenter;
        TfmSettings& w = open();
        showTable(w);
        r.change(w);
        // Validate is checked first for the failure's details. accept is then run on the same
        // state.
        const std::optional<TfmSettings::Failure> f = w.Validate();
        if (r.message.isEmpty()) {
            // On an unexpected failure the message is printed, to show which check fired.
            EXPECT_FALSE(f.has_value()) << (f ? f->message.toStdString() : std::string());
            continue;
        }
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->message, r.message);
        EXPECT_EQ(f->page, r.page);
        ASSERT_NE(f->focus, nullptr);
        EXPECT_EQ(f->focus->objectName(), r.focus);
        // Page 3 is selected first, so the later page check proves that accept moved to the
        // failing page.
        w.pages()->setCurrentIndex(3);
        w.accept();
        // Exactly one message is shown, the one Validate gave, with the caption "Ошибка", and the
        // dialog is not accepted.
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().text, r.message);
        EXPECT_EQ(presenter.last().caption, QStringLiteral("Ошибка"));
        EXPECT_EQ(w.pages()->currentIndex(), r.page);
        EXPECT_NE(w.result(), QDialog::Accepted);
    }
}

TEST_F(SettingsWindow, FeedbackOnNeedsAtLeastOneType)
{
    // Copies the requests and types aside and empties both tables, requests first, so the window
    // finds no feedback type.
    admin(QStringLiteral("CREATE TABLE public.st_msg AS SELECT * FROM tev.tev_feedback_msg; "
                         "CREATE TABLE public.st_types AS SELECT * FROM tev.tev_type_feedback_msg; "
                         "DELETE FROM tev.tev_feedback_msg; DELETE FROM tev.tev_type_feedback_msg"));
    struct RestoreTypes
    {
        ~RestoreTypes()
        {
            // Types go back before requests. OVERRIDING SYSTEM VALUE lets the copied ids be
            // inserted into identity columns.
            admin(QStringLiteral(
                "INSERT INTO tev.tev_type_feedback_msg OVERRIDING SYSTEM VALUE SELECT * FROM "
                "public.st_types; INSERT INTO tev.tev_feedback_msg OVERRIDING SYSTEM VALUE SELECT * "
                "FROM public.st_msg; DROP TABLE public.st_msg, public.st_types"));
        }
    } restore;
    RecordingPresenter presenter;
    TfmSettings& w = open();
    showTable(w);
    // With no types, Add is enabled but Edit is not, since there is no row to edit.
    w.updateActionsNow();
    EXPECT_TRUE(w.action(TfmSettings::Cmd::acAddFeedbackType)->isEnabled());
    EXPECT_FALSE(w.action(TfmSettings::Cmd::acEditFeedbackType)->isEnabled());
    // Feedback is on and has no type, so Validate fails on page 1 with focus on the types grid.
    const std::optional<TfmSettings::Failure> f = w.Validate();
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->message, QStringLiteral("Не заполнено ни одного типа обращения"));
    EXPECT_EQ(f->page, 1);
    EXPECT_EQ(f->focus, w.grdFeedbackTypes());
    // With feedback off, the empty type list no longer fails.
    w.setState(QStringLiteral("USE_FEEDBACK"), {false});
    EXPECT_FALSE(w.Validate().has_value());
}

TEST_F(SettingsWindow, TemplatesFollowTheirLanguageAndAskBeforeDroppingEdits)
{
    // Both stored texts are read before the window opens, for later comparison.
    const QString russian = templateText(1, 25);
    const QString english = templateText(1, 9);
    RecordingPresenter presenter;
    TfmSettings& w = open();
    QComboBox* languages = w.templateLanguages(TfmSettings::FeedbackTemplates);
    EXPECT_EQ(w.templateLanguage(TfmSettings::FeedbackTemplates), 25);
    EXPECT_EQ(w.templateLanguage(TfmSettings::RecoveryTemplates), 25);
    // The editor holds line feeds while the stored message has CR LF, so the shown text is
    // converted before comparing.
    EXPECT_EQ(w.templateHeader(1)->text() + "|" +
                  w.templateMessage(1)->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")),
              russian);
    EXPECT_FALSE(w.templatesChanged(TfmSettings::FeedbackTemplates));
    // Combo rows are looked up by the language id kept in their item data.
    const int englishRow = languages->findData(9);
    const int russianRow = languages->findData(25);
    ASSERT_GE(englishRow, 0);

    // No: the edit is dropped and the other language shows.
    type(w.templateHeader(1), QStringLiteral("Черновик"));
    EXPECT_TRUE(w.templatesChanged(TfmSettings::FeedbackTemplates));
    // The presenter will answer No to the question raised by switching language with an edit
    // pending.
    presenter.answer(lang::mrNo);
    languages->setCurrentIndex(englishRow);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Шаблон был изменен. Сохранить изменения?"));
    // The header shown now is language 9's, the edit was dropped, and language 25's template is
    // unchanged.
    EXPECT_TRUE(english.startsWith(w.templateHeader(1)->text() + "|"));
    EXPECT_FALSE(w.templatesChanged(TfmSettings::FeedbackTemplates));
    EXPECT_EQ(templateText(1, 25), russian);

    // An unchanged group switches without asking.
    languages->setCurrentIndex(russianRow);
    EXPECT_EQ(presenter.count(), 1);

    // Yes, but the portal refuses: nothing stored, the edit and its language stay.
    type(w.templateHeader(1), QStringLiteral("Тема"));
    {
        // Every write to the templates table fails while this object lives.
        RefusedWrite refused(session(), QStringLiteral("tev_feedback_templates"), QStringLiteral("true"));
        presenter.answer(lang::mrYes);
        languages->setCurrentIndex(englishRow);
        // The count of 3 is the first question, this question and the error from the refused save.
        ASSERT_EQ(presenter.count(), 3);
        EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("refused by the test")));
        // The combo returns to language 25, so the shown texts and the language they belong to
        // stay together.
        EXPECT_EQ(languages->currentIndex(), russianRow);
        EXPECT_EQ(w.templateLanguage(TfmSettings::FeedbackTemplates), 25);
        EXPECT_EQ(w.templateHeader(1)->text(), QStringLiteral("Тема"));
        EXPECT_TRUE(w.templatesChanged(TfmSettings::FeedbackTemplates));
    }
    EXPECT_EQ(templateText(1, 25), russian);

    // Yes: stored under the language it was made for, then the new language shows.
    presenter.answer(lang::mrYes);
    // One more question brings the count to 4. The edit is stored under 25, language 9 is
    // untouched, and its texts now show.
    languages->setCurrentIndex(englishRow);
    EXPECT_EQ(presenter.count(), 4);
    EXPECT_TRUE(templateText(1, 25).startsWith(QStringLiteral("Тема|")));
    EXPECT_EQ(templateText(1, 9), english);
    EXPECT_TRUE(english.startsWith(w.templateHeader(1)->text() + "|"));

    // Cancelling the window writes nothing more; what the question stored stays.
    type(w.templateHeader(1), QStringLiteral("Subject"));
    // reject stores nothing of the "Subject" edit, while what the Yes answer stored stays.
    w.reject();
    EXPECT_EQ(templateText(1, 9), english);
    EXPECT_TRUE(templateText(1, 25).startsWith(QStringLiteral("Тема|")));
}

TEST_F(SettingsWindow, AnEditOfOneRecoveryTemplateSavesBothUnderTheChosenLanguage)
{
    // Removes recovery templates 2 and 3 for language 8, so that language has none.
    admin(QStringLiteral("DELETE FROM tev.tev_feedback_templates WHERE id IN (2, 3) AND lang_id = 8"));
    RecordingPresenter presenter;
    TfmSettings& w = open();
    QComboBox* languages = w.templateLanguages(TfmSettings::RecoveryTemplates);
    const int greek = languages->findData(8);
    ASSERT_GE(greek, 0);
    // Nothing has changed yet, so switching language raises no question.
    languages->setCurrentIndex(greek);
    EXPECT_EQ(presenter.count(), 0);
    // No template yet in that language: empty fields.
    EXPECT_EQ(w.templateHeader(2)->text(), QString());
    EXPECT_EQ(w.templateMessage(3)->toPlainText(), QString());
    // Only template 3 is edited, and only the recovery group becomes changed.
    w.templateMessage(3)->setPlainText(QStringLiteral("Ακολουθήστε:\n%4$s"));
    EXPECT_TRUE(w.templatesChanged(TfmSettings::RecoveryTemplates));
    EXPECT_FALSE(w.templatesChanged(TfmSettings::FeedbackTemplates));
    w.accept();
    ASSERT_EQ(presenter.count(), 0) << presenter.last().text.toStdString();
    // Both templates are written. Template 2 has an empty header and message, giving "|", and
    // template 3's line feed is stored as CR LF.
    EXPECT_EQ(templateText(2, 8), QStringLiteral("|"));
    EXPECT_EQ(templateText(3, 8), QStringLiteral("|Ακολουθήστε:\r\n%4$s"));
}

TEST_F(SettingsWindow, FeedbackTypesAreAddedEditedAndDeletedAtOnce)
{
    RecordingPresenter presenter;
    // The runner answers each modal dialog with its answer function and records the dialogs' class
    // names in dialogs.
    ScriptedModalRunner runner;
    TfmSettings& w = open();
    db::Query* types = w.feedbackTypes();
    const int count = types->recordCount();
    ASSERT_GT(count, 0);
    EXPECT_EQ(w.grdFeedbackTypes()->dataset(), types);

    // The name dialog is accepted with this text.
    runner.answer = answerDialog<TfmEditString>([](TfmEditString& d) {
        d.setText(QStringLiteral("Вопрос по счетам"));
        return int(QDialog::Accepted);
    });
    w.action(TfmSettings::Cmd::acAddFeedbackType)->trigger();
    // The added type becomes the current record, and its row is in the database at once.
    EXPECT_EQ(types->recordCount(), count + 1);
    EXPECT_EQ(types->asString(QStringLiteral("TYPE_NAME_ANSI")), QStringLiteral("Вопрос по счетам"));
    const int added = int(types->asInteger(QStringLiteral("TYPE_ID")));
    EXPECT_EQ(
        admin(
            QStringLiteral("SELECT type_name FROM tev.tev_type_feedback_msg WHERE type_id = %1").arg(added)),
        QStringLiteral("Вопрос по счетам"));

    // Editing renames the type and opens its translations.
    runner.answer = [](QDialog& d) {
        if (auto* edit = dynamic_cast<TfmEditString*>(&d)) {
            edit->setText(QStringLiteral("Вопрос по счетам и актам"));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    runner.dialogs.clear();
    w.action(TfmSettings::Cmd::acEditFeedbackType)->trigger();
    // Editing opens the name dialog and then the translations, and the same record stays current.
    EXPECT_EQ(runner.dialogs, (QStringList{"TfmEditString", "TfrmPhraseTranslate"}));
    EXPECT_EQ(types->asInteger(QStringLiteral("TYPE_ID")), added);
    EXPECT_EQ(types->asString(QStringLiteral("TYPE_NAME_ANSI")), QStringLiteral("Вопрос по счетам и актам"));

    // A type that requests use stays, with the message.
    ASSERT_TRUE(types->locate(QStringLiteral("TYPE_ID"), 1));
    presenter.answer(lang::mrOk);
    // OK answers the delete question. The delete is then refused with a second message, giving a
    // count of 2, and type 1 stays current.
    w.action(TfmSettings::Cmd::acDeleteFeedbackType)->trigger();
    ASSERT_EQ(presenter.count(), 2);
    EXPECT_EQ(presenter.last().text,
              QStringLiteral("Не возможно удалить тип обращения, т.к. существует обращение с таким типом."));
    EXPECT_EQ(types->recordCount(), count + 1);
    EXPECT_EQ(types->asInteger(QStringLiteral("TYPE_ID")), 1);

    // Cancelled, the question deletes nothing; answered OK, the new type goes.
    ASSERT_TRUE(types->locate(QStringLiteral("TYPE_ID"), added));
    // Cancel on the question deletes nothing, making the count 3. OK then removes the added type,
    // making it 4.
    presenter.answer(lang::mrCancel);
    w.action(TfmSettings::Cmd::acDeleteFeedbackType)->trigger();
    EXPECT_EQ(types->recordCount(), count + 1);
    presenter.answer(lang::mrOk);
    w.action(TfmSettings::Cmd::acDeleteFeedbackType)->trigger();
    EXPECT_EQ(presenter.count(), 4);
    EXPECT_EQ(types->recordCount(), count);

    // Type changes are committed at once: cancelling the window keeps them.
    runner.answer = answerDialog<TfmEditString>([](TfmEditString& d) {
        d.setText(QStringLiteral("Жалоба на АЗС"));
        return int(QDialog::Accepted);
    });
    w.action(TfmSettings::Cmd::acAddFeedbackType)->trigger();
    w.reject();
    // The new type is still there after reject and a rollback, so the add was committed when it
    // was made.
    session().rollback();
    EXPECT_EQ(admin(QStringLiteral(
                  "SELECT count(*) FROM tev.tev_type_feedback_msg WHERE type_name = 'Жалоба на АЗС'")),
              QStringLiteral("1"));
    // Removes the type and its phrase rows by hand, since SavedPortal restores neither table.
    admin(QStringLiteral("DELETE FROM tev.tev_phrases WHERE type_id = 4 AND id IN (SELECT type_id FROM "
                         "tev.tev_type_feedback_msg WHERE type_name = 'Жалоба на АЗС'); DELETE FROM "
                         "tev.tev_type_feedback_msg WHERE type_name = 'Жалоба на АЗС'"));
}

// Checks which controls and type actions each switch enables, how the blocking box sets and drops
// its choice, and that the warning days take no typed digits.
TEST_F(SettingsWindow, SwitchesEnableWhatBelongsToThem)
{
    TfmSettings& w = open();
    auto enabled = [&](const char* key) { return w.control(QString::fromLatin1(key))->isEnabled(); };
    auto click = [&](const char* key) {
        qobject_cast<QAbstractButton*>(w.control(QString::fromLatin1(key)))->click();
    };
    // setState puts the switches into a known state. The later clicks go through the buttons, so
    // the window's handlers run as they would for a user.
    w.setState(QStringLiteral("USE_FEEDBACK"), {true});
    w.setState(QStringLiteral("FB_USE_AUTH"), {false});
    EXPECT_TRUE(enabled("FB_SMTP_SERVER"));
    // Login, password and SSL follow authentication, not feedback, so they are off here although
    // feedback is on.
    EXPECT_FALSE(enabled("FB_SMTP_LOGIN"));
    EXPECT_FALSE(enabled("FB_SMTP_PASSWORD"));
    EXPECT_FALSE(enabled("FB_SMTP_USE_SSL"));
    click("FB_USE_AUTH");
    EXPECT_TRUE(enabled("FB_SMTP_LOGIN"));
    // Action states are read only after updateActionsNow, so the checks do not depend on when the
    // window refreshes them on its own.
    w.updateActionsNow();
    EXPECT_TRUE(w.action(TfmSettings::Cmd::acAddFeedbackType)->isEnabled());
    EXPECT_TRUE(w.action(TfmSettings::Cmd::acEditTranslations)->isEnabled());
    // With feedback off, its fields, the types grid, the feedback template and all four type
    // actions are disabled.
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
    click("USE_PASS_RECOVERY");
    EXPECT_TRUE(enabled("PR_PASSWORD_LENGTH"));

    // Blocking: set, it chooses "from the beginning of the month"; clear, it drops the choice.
    w.setState(QStringLiteral("TYPE_BLOCK_DESCRIBE"), {false});
    EXPECT_FALSE(enabled("USE_BLOCK_WARNING"));
    EXPECT_FALSE(enabled("BLOCK_WARNING_DAYS"));
    // Blocking on selects choice 0 and enables the days. Choice 1 is then picked and blocking
    // cleared, which must drop the choice, so the stored text is "-1".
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
    // Extended password security enables the length and character requirements.
    click("ADV_PASS_SECUR");
    EXPECT_TRUE(enabled("PSW_MIN_LENGTH"));
    EXPECT_TRUE(enabled("PSW_CHARS_REQ"));

    // The days change with the spin buttons only.
    click("TYPE_BLOCK_DESCRIBE");
    auto* days = qobject_cast<QSpinBox*>(w.control(QStringLiteral("BLOCK_WARNING_DAYS")));
    const int before = days->value();
    // Focus is put on the spin box's inner line edit so the key reaches its editor, and the typed
    // digit must leave the value alone.
    days->findChild<QLineEdit*>()->setFocus();
    QTest::keyClicks(days, QStringLiteral("7"));
    EXPECT_EQ(days->value(), before);
    // The spin buttons' path changes it by one.
    days->stepUp();
    EXPECT_EQ(days->value(), before + 1);
}

TEST_F(SettingsWindow, ARefusedTypeNameComesBackInTheDialogAndLongEscapedNamesFit)
{
    RecordingPresenter presenter;
    ScriptedModalRunner runner;
    TfmSettings& w = open();
    const int count = w.feedbackTypes()->recordCount();
    QStringList shown;
    // round counts the name dialogs opened during the first add.
    int round = 0;
    // Greek letters are stored escaped, six characters each: 255 of them fill 1530.
    const QString greek(255, QChar(u'λ'));
    // Round 1 sees an empty dialog and enters the name. Rounds 1 and 2 accept, and round 3
    // cancels.
    runner.answer = answerDialog<TfmEditString>([&](TfmEditString& d) {
        shown << d.text();
        if (++round == 1)
            d.setText(greek);
        return int(round <= 2 ? QDialog::Accepted : QDialog::Rejected);
    });
    {
        RefusedWrite refused(session(), QStringLiteral("tev_type_feedback_msg"), QStringLiteral("true"));
        // Both accepted tries are refused, and each refusal shows an error and reopens the dialog
        // with the name entered. The third dialog is cancelled and the add ends.
        w.action(TfmSettings::Cmd::acAddFeedbackType)->trigger();
    }
    // The first try was refused, the second came back with the same name, the third was cancelled.
    ASSERT_EQ(presenter.count(), 2);
    EXPECT_TRUE(presenter.requests().first().text.contains(QStringLiteral("refused by the test")));
    EXPECT_EQ(shown, (QStringList{QString(), greek, greek}));
    // The two messages are both refusals, and the type count has not changed.
    EXPECT_EQ(w.feedbackTypes()->recordCount(), count);

    round = 1;
    // The new answer ignores round and accepts the name at once.
    runner.answer = answerDialog<TfmEditString>([&](TfmEditString& d) {
        d.setText(greek);
        return int(QDialog::Accepted);
    });
    w.action(TfmSettings::Cmd::acAddFeedbackType)->trigger();
    EXPECT_EQ(presenter.count(), 2);
    ASSERT_EQ(w.feedbackTypes()->recordCount(), count + 1);
    EXPECT_EQ(DecodeUnicodeEscapes(w.feedbackTypes()->asString(QStringLiteral("TYPE_NAME"))), greek);
    // The stored name has 6 × 255 = 1530 characters and decodes back to the 255 letters.
    EXPECT_EQ(w.feedbackTypes()->asString(QStringLiteral("TYPE_NAME")).size(), 6 * 255);
    presenter.answer(lang::mrOk);
    // OK on the delete question removes the type again.
    w.action(TfmSettings::Cmd::acDeleteFeedbackType)->trigger();
    EXPECT_EQ(w.feedbackTypes()->recordCount(), count);
}

namespace {

// The next widget Tab moves to.
QWidget* nextTab(QWidget* from)
{
    // Walks the focus chain, skipping widgets whose policy lacks Tab focus. It does not look at
    // whether a widget is enabled or visible. If the walk comes back to from, it returns from
    // itself.
    QWidget* w = from->nextInFocusChain();
    while (w != from && !(w->focusPolicy() & Qt::TabFocus))
        w = w->nextInFocusChain();
    return w;
}

} // namespace

// Checks where focus starts, a few Tab steps, that OK is the default button inside a button box,
// and that every input field on the pages has a label buddy.
TEST_F(SettingsWindow, KeyboardStartsAtTheOwnerAndEveryFieldIsNamedByItsLabel)
{
    TfmSettings& w = open();
    // Lets pending events run, so the focus given when the window showed is in place before
    // focusWidget is read.
    QApplication::processEvents();
    auto control = [&w](const char* key) { return w.control(QString::fromLatin1(key)); };
    EXPECT_EQ(w.focusWidget(), control("EMT_NAME"));
    EXPECT_EQ(nextTab(control("EMT_NAME")), control("EMT_CONTACTS"));
    EXPECT_EQ(nextTab(control("EMT_CONTACTS")), control("APP_TITLE"));
    EXPECT_EQ(nextTab(control("FB_SMTP_PORT")), control("FB_USE_AUTH"));
    EXPECT_EQ(nextTab(control("PR_ORG_SENDER")), control("PR_PASSWORD_LENGTH"));
    EXPECT_TRUE(w.OkBtn()->isDefault());
    EXPECT_NE(qobject_cast<QDialogButtonBox*>(w.OkBtn()->parentWidget()), nullptr);

    QSet<QWidget*> named;
    // Gathers the buddies of every label in the window, whichever page they are on.
    for (QLabel* label : w.findChildren<QLabel*>())
        if (label->buddy())
            named << label->buddy();
    // Named by what stands before them: the unit by the block timeout, the days by the warning box.
    const QList<QWidget*> besides = {control("LOGIN_BLOCK_TO_HMS"), control("BLOCK_WARNING_DAYS")};
    QStringList unnamed;
    // A widget under the pages counts if it is a line edit, plain text edit, spin box or combo
    // box. A spin box's inner line edit is skipped through its parent, because the spin box itself
    // is the named field.
    for (QWidget* field : w.pages()->findChildren<QWidget*>()) {
        const bool kind = qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field) ||
                          qobject_cast<QAbstractSpinBox*>(field) || qobject_cast<QComboBox*>(field);
        if (kind && !besides.contains(field) && !qobject_cast<QAbstractSpinBox*>(field->parentWidget()) &&
            !named.contains(field))
            unnamed << field->objectName();
    }
    // The names of any fields without a label are printed, separated by spaces.
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u' ').toStdString();
}
