/*
 * Checks the table of portal setting keys and the conversion between a stored text and its control
 * state. FromStored turns a stored text into a ControlState. ToStored turns a state back into
 * text, or into nullopt when there is nothing to store. The tests cover the round trip of
 * non-default values, what malformed or out-of-range texts show, how controls normalise what they
 * store, and the port rule.
 */
#include "PortalSettingsKeys.h"

#include "PortalSettingsTestValues.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace PortalSettingsKeys;

TEST(PortalSettingsKeysTest, EveryKeyOnceAndEveryNonDefaultValueComesBackUnchanged)
{
    // Collecting the keys in a set makes a duplicate show up as a smaller count.
    QSet<QString> keys;
    for (const KeyDef& def : Keys())
        keys.insert(QString::fromLatin1(def.key));
    EXPECT_EQ(keys.size(), Keys().size());
    EXPECT_EQ(keys.size(), 63);
    // NonDefaultPortalSettings must hold one value for each of the 63 keys.
    ASSERT_EQ(NonDefaultPortalSettings().size(), Keys().size());
    for (const PortalSettingValue& v : NonDefaultPortalSettings()) {
        SCOPED_TRACE(v.key);
        const KeyDef& def = Key(QString::fromLatin1(v.key));
        EXPECT_TRUE(IsValid(def, v.stored));
        const ControlState shown = FromStored(def, v.stored);
        // Each sample must show something other than the default. That way the round trip below
        // proves the value itself survives.
        EXPECT_NE(shown, DefaultState(def));
        EXPECT_EQ(ToStored(def, shown), std::optional<QString>(v.stored));
    }
    // An unknown key name throws std::out_of_range rather than giving a default definition.
    EXPECT_THROW(Key(QStringLiteral("LANG_ID")), std::out_of_range);
}

TEST(PortalSettingsKeysTest, NumbersOutOfRangeShowTheirBoundOddTextsTheDefault)
{
    struct Row
    {
        const char* key;
        QString stored;
        ControlState shown;
        // The shown states below list checked, choice, number and text, in that order. Members
        // left out stay at their defaults.
        std::optional<QString> storedBack; // what the shown state would store
    };
    auto text = [](const char* t) { return std::optional<QString>(QString::fromUtf8(t)); };
    const QList<Row> rows = {
        {"CAN_SEND_OC_IMM", "7", {}, text("0")},
        {"CAN_SEND_OC_IMM", "", {}, text("0")},
        {"CAN_SEND_OC_IMM", "1", {true, 0}, text("1")},
        {"TYPE_BLOCK_DESCRIBE", "", {}, text("-1")},
        {"TYPE_BLOCK_DESCRIBE", "0", {true, 0}, text("0")},
        {"TYPE_BLOCK_DESCRIBE", "5", {}, text("-1")},
        {"AMOUNT_DECIMAL_COUNT", "1", {false, -1}, text("")},
        {"CURR_DECIMAL_COUNT", "", {false, -1}, text("")},
        {"CURR_DECIMAL_COUNT", " 4 ", {false, 3}, text("4")},
        {"REPORT_ORDER_BY", "", {false, 0}, text("1")},
        {"USE_EMITENT_PATH", "", {false, 1}, text("1")},
        {"USE_EMITENT_PATH", "x", {false, 1}, text("1")},
        {"LOGIN_BLOCK_TO_HMS", "3", {false, 0}, text("0")},
        {"PSW_MIN_LENGTH", "", {false, -1, 5}, text("5")},
        {"PSW_MIN_LENGTH", "99", {false, -1, 30}, text("30")},
        {"PSW_MIN_LENGTH", "4", {false, -1, 5}, text("5")},
        {"PSW_ATTEMPTS_COUNT", "2000", {false, -1, 1000}, text("1000")},
        {"PSW_ATTEMPTS_COUNT", "99999999999", {false, -1, 1000}, text("1000")},
        {"ALERT_FAILED_LOGINS", " -3 ", {false, -1, 0}, text("0")},
        {"BLOCK_WARNING_DAYS", "2.5", {false, -1, 30}, text("30")},
        {"BLOCK_WARNING_DAYS", "", {false, -1, 30}, text("30")},
        {"BLOCK_WARNING_DAYS", "abc", {false, -1, 30}, text("30")},
        {"PSW_ATTEMPTS_COUNT", "", {false, -1, 5}, text("5")},
        {"PR_PASSWORD_LENGTH", "", {false, -1, 8}, text("8")},
        {"PR_PASSWORD_LENGTH", "long", {false, -1, 8}, text("8")},
        {"USE_FEEDBACK", "yes", {}, text("0")},
        {"USE_FEEDBACK", "2", {}, text("0")},
        {"USE_FEEDBACK", " 1", {true}, text("1")},
        {"FB_SMTP_PORT", "70000", {false, -1, 0, "65535"}, text("65535")},
        {"FB_SMTP_PORT", "0", {false, -1, 0, "1"}, text("1")},
        {"FB_SMTP_PORT", " 587 ", {false, -1, 0, "587"}, text("587")},
        {"FB_SMTP_PORT", "", {}, text("")},
        {"FB_SMTP_PORT", "25a", {false, -1, 0, "25a"}, text("25a")},
        {"EMT_CONTACTS", "a\r\nb", {false, -1, 0, "a\nb"}, text("a\r\nb")},
        {"EMT_NAME", "  Имя  ", {false, -1, 0, "  Имя  "}, text("Имя")},
        {"FB_SMTP_PASSWORD", " p ", {false, -1, 0, " p "}, text(" p ")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " = '" + r.stored.toStdString() + "'");
        const KeyDef& def = Key(QString::fromLatin1(r.key));
        const ControlState shown = FromStored(def, r.stored);
        EXPECT_EQ(shown.checked, r.shown.checked);
        EXPECT_EQ(shown.choice, r.shown.choice);
        EXPECT_EQ(shown.number, r.shown.number);
        EXPECT_EQ(shown.text, r.shown.text);
        EXPECT_EQ(ToStored(def, shown), r.storedBack);
    }
}

TEST(PortalSettingsKeysTest, ControlsStoreTheirTexts)
{
    auto stored = [](const char* key, ControlState s) { return ToStored(Key(QString::fromLatin1(key)), s); };
    // The send box set without a choice has nothing to store; clear, it stores "0" whatever it shows.
    EXPECT_EQ(stored("CAN_SEND_OC_IMM", {true, -1}), std::nullopt);
    EXPECT_EQ(stored("CAN_SEND_OC_IMM", {false, 1}), QStringLiteral("0"));
    // A clear box stores "-1" here rather than "0". Checked, it stores its choice.
    EXPECT_EQ(stored("TYPE_BLOCK_DESCRIBE", {false, 1}), QStringLiteral("-1"));
    EXPECT_EQ(stored("TYPE_BLOCK_DESCRIBE", {true, 1}), QStringLiteral("1"));
    // Lines are stored with CR LF, whatever the edit gave, and the whole text trimmed.
    EXPECT_EQ(stored("EMT_CONTACTS", {false, -1, 0, QStringLiteral("\n a\nb\r\nc \n")}),
              QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(stored("FB_SMTP_PORT", {false, -1, 0, QStringLiteral(" 25 ")}), QStringLiteral("25"));
    // 31 is above the bound and is stored as 30.
    EXPECT_EQ(stored("PSW_MIN_LENGTH", {false, -1, 31}), QStringLiteral("30"));
}

TEST(PortalSettingsKeysTest, Ports)
{
    // Leading zeros are allowed. Zero, values above 65535, signs, spaces and letters are not.
    for (const char* good : {"1", "25", "00465", "65535"})
        EXPECT_TRUE(IsPort(QString::fromLatin1(good))) << good;
    for (const char* bad : {"", "0", "65536", "123456", "-1", "2 5", "x"})
        EXPECT_FALSE(IsPort(QString::fromLatin1(bad))) << bad;
}
