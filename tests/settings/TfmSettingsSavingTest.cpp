// The settings window opens on what is stored, however odd, and saves what it shows: all of it
// or, when the portal refuses a part, nothing.
#include "RecordingPresenter.h"
#include "TfmSettingsTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

using namespace PortalSettingsKeys;

// Stores each non-default value of the table, then checks each key both ways: the state equals
// FromStored of its text, and ToStored gives that text back. Saving must then change no row.
TEST_F(SettingsWindow, EveryKeyOfTheTableOpensAndIsSavedBackIdentically)
{
    for (const PortalSettingValue& v : NonDefaultPortalSettings())
        storeConfig(v.key, v.stored);
    // Rows are joined in name order, so equal dumps mean no key was added, removed or changed.
    const QString before = configsDump();
    RecordingPresenter presenter;
    TfmSettings& w = open();
    for (const PortalSettingValue& v : NonDefaultPortalSettings()) {
        SCOPED_TRACE(v.key);
        const QString key = QString::fromLatin1(v.key);
        EXPECT_EQ(w.state(key), FromStored(Key(key), v.stored));
        EXPECT_EQ(ToStored(Key(key), w.state(key)), std::optional<QString>(v.stored));
    }
    // accept is called directly. No message may appear and the dialog must end accepted.
    w.accept();
    EXPECT_EQ(presenter.count(), 0);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(configsDump(), before);
}

// Drops every key the window knows, so each control opens on its default.
TEST_F(SettingsWindow, WithoutAnyKeyTheWindowShowsTheDefaultsAndSavesWhatItShows)
{
    for (const KeyDef& def : Keys())
        dropConfig(def.key);
    RecordingPresenter presenter;
    TfmSettings& w = open();
    EXPECT_EQ(presenter.count(), 0);
    // A missing temporary password length does not keep the window from opening.
    EXPECT_EQ(w.state(QStringLiteral("PR_PASSWORD_LENGTH")).number, 8);
    EXPECT_EQ(w.state(QStringLiteral("PSW_MIN_LENGTH")).number, 5);
    EXPECT_EQ(w.state(QStringLiteral("BLOCK_WARNING_DAYS")).number, 30);
    // A missing decimal count opens with nothing selected (-1), not the first entry.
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

    // The new window replaces the first. Set to the table's values, it must store exactly those
    // texts.
    TfmSettings& again = open();
    showTable(again);
    again.OkBtn()->click();
    ASSERT_EQ(presenter.count(), 0) << presenter.last().text.toStdString();
    for (const PortalSettingValue& v : NonDefaultPortalSettings())
        EXPECT_EQ(config(v.key), v.stored) << v.key;
}

// Stores values the controls cannot hold. Out-of-range numbers open at the nearest limit, text
// that is no number opens at the default, and an unknown decimal count opens unselected. Each is
// written back as shown.
TEST_F(SettingsWindow, StoredValuesOutsideTheControlsAreShownAndSavedAsShown)
{
    const QString owner = QStringLiteral("  ООО «Старт»  ");
    const QString contacts = QStringLiteral("тел. 1\nфакс 2");
    storeConfig("USE_FEEDBACK", QStringLiteral("0"));
    storeConfig("CAN_SEND_OC_IMM", QStringLiteral("7"));
    storeConfig("AMOUNT_DECIMAL_COUNT", QStringLiteral("1"));
    // For example, 2000 attempts open as 1000, -4 alerts as 0, port 99999 as 65535, port 0 as 1,
    // and days "abc" as 30.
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
    // PSW_MIN_LENGTH, stored as 99 above, is dropped here, so it opens at its default 5.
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
    // The stored 7 opens unchecked with choice button 0 disabled, and it is saved as "0".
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
    // Stored "1" opens blocking checked on choice button 1.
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
    // The click checks the box and selects choice 0. The value saved is "1".
    qobject_cast<QCheckBox*>(again.control(QStringLiteral("CAN_SEND_OC_IMM")))->click();
    EXPECT_TRUE(again.choiceButton(QStringLiteral("CAN_SEND_OC_IMM"), 0)->isChecked());
    qobject_cast<QCheckBox*>(again.control(QStringLiteral("TYPE_BLOCK_DESCRIBE")))->click();
    EXPECT_EQ(again.state(QStringLiteral("TYPE_BLOCK_DESCRIBE")).choice, -1);
    auto* name = qobject_cast<QLineEdit*>(again.control(QStringLiteral("EMT_NAME")));
    // Blanks at both ends are typed, and the stored name has them removed. The untouched contacts
    // keep their line break.
    type(name, QStringLiteral(" ООО «Финиш» "));
    QTest::keyClick(name, Qt::Key_Tab);
    again.OkBtn()->click();
    ASSERT_EQ(presenter.count(), 0) << presenter.last().text.toStdString();
    EXPECT_EQ(config("CAN_SEND_OC_IMM"), QStringLiteral("1"));
    EXPECT_EQ(config("TYPE_BLOCK_DESCRIBE"), QStringLiteral("-1"));
    EXPECT_EQ(config("EMT_NAME"), QStringLiteral("ООО «Финиш»"));
    EXPECT_EQ(config("EMT_CONTACTS"), contacts);
}

// A save must always write the sort choice, inserting its row if missing. When the choice cannot
// be read, each save must fail and write nothing.
TEST_F(SettingsWindow, EverySaveWritesTheSortChoiceAndFailsWholeWhenThePortalCannot)
{
    // Without a row the window shows choice 0, and OK inserts exactly one row holding 0.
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
    // Its destructor renames the function back even when an ASSERT returns early, since locals are
    // destroyed on that return.
    struct RestoreSort
    {
        ~RestoreSort()
        {
            admin(QStringLiteral(
                "ALTER FUNCTION tev.tev_test_sort() RENAME TO tev_utils__get_current_type_sort"));
        }
    } restore;
    // Opening must still succeed silently with choice 0.
    TfmSettings& again = open();
    EXPECT_EQ(presenter.count(), 0);
    EXPECT_EQ(again.sortChoice(), 0);
    auto* name = qobject_cast<QLineEdit*>(again.control(QStringLiteral("EMT_NAME")));
    // The typed name gives the save something to write.
    type(name, QStringLiteral("Никогда"));
    const QString before = configsDump();
    // One message, the dialog not accepted, and the name kept in its field.
    again.OkBtn()->click();
    EXPECT_EQ(presenter.count(), 1);
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_EQ(name->text(), QStringLiteral("Никогда"));
    // Rolls back what the failed save left open in the window's session before the dump is
    // compared.
    session().rollback();
    EXPECT_EQ(configsDump(), before);
}

// Edits the owner, the minimum length, a template and the sort choice, and makes one key's write
// fail. All writes must be undone while the window keeps its edits, and the next accept must store
// everything.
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
    // Picks the other of choices 0 and 1: stored "0" clicks button 1, and stored "1" clicks button
    // 0.
    w.sortButton(1 - sortBefore.toInt())->click();
    {
        // The key written late in the order fails, after the owner's name went out.
        RefusedWrite refused(session(), QStringLiteral("tev_configs"),
                             QStringLiteral("NEW.param_name = 'PSW_MIN_LENGTH'"));
        // The trigger refuses the PSW_MIN_LENGTH write, and its error text reaches the message.
        w.accept();
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("refused by the test")));
        EXPECT_NE(w.result(), QDialog::Accepted);
        // The window stays open with its name and template edits, so it can save again.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(name->text(), QStringLiteral("Новый владелец"));
        EXPECT_TRUE(w.templatesChanged(TfmSettings::FeedbackTemplates));
    }
    // Read after RefusedWrite has committed, so any write the failed save left pending would show
    // here.
    EXPECT_EQ(configsDump(), before);
    EXPECT_EQ(templateText(1, 25), templateBefore);
    EXPECT_EQ(sortType(), sortBefore);

    // The same window saves once the portal takes the writes.
    presenter.clear();
    // presenter was cleared, so a count of 0 means this save showed nothing.
    w.accept();
    ASSERT_EQ(presenter.count(), 0) << presenter.last().text.toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(config("EMT_NAME"), QStringLiteral("Новый владелец"));
    EXPECT_EQ(config("PSW_MIN_LENGTH"), QStringLiteral("12"));
    // Stored as header, '|', message, with only the header edited.
    EXPECT_TRUE(templateText(1, 25).startsWith(QStringLiteral("Новая тема|")));
    EXPECT_EQ(sortType(), QString::number(1 - sortBefore.toInt()));
}
