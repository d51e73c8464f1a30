/*
 * Describes each key of the portal settings window as a KeyDef (its kind, its page, and its
 * choices or number bounds) and converts between stored texts and control states. Keys builds the
 * table once and Key finds one entry by name. IsValid judges a stored text, FromStored turns it
 * into a ControlState starting from DefaultState, and ToStored turns a state back into the text to
 * save. Ports, numbers and the two boxes with choices are normalized on the way in, so reading a
 * value and saving it again can rewrite an odd stored value.
 */
#include "PortalSettingsKeys.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace PortalSettingsKeys {

namespace {

KeyDef text(const char* key, Page page)
{
    return {key, Kind::Text, page};
}

KeyDef flag(const char* key, Page page)
{
    return {key, Kind::Flag, page};
}

KeyDef choice(const char* key, Page page, QStringList choices, int defaultChoice)
{
    return {key, Kind::Choice, page, std::move(choices), defaultChoice};
}

KeyDef number(const char* key, Page page, int min, int max, int defaultNumber)
{
    // A number key carries no choices and a defaultChoice of -1.
    return {key, Kind::Number, page, {}, -1, min, max, defaultNumber};
}

// Surrounding spaces are ignored; a text that is not an int, including an empty one, gives
// nothing.
std::optional<int> integer(const QString& stored)
{
    bool ok = false;
    const int value = stored.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A whole number brought into [min, max]; nothing for a text that is no whole number. Read wide, so
// a number too big for an int still shows as the upper bound.
std::optional<int> clamped(const QString& stored, int min, int max)
{
    bool ok = false;
    // For example, with the port bounds, "99999" gives 65535 and "-5" gives 1.
    const qlonglong value = stored.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return int(std::clamp<qlonglong>(value, min, max));
}

constexpr int kMinPort = 1;
constexpr int kMaxPort = 65535;

// A port as its edit shows it: a number brought into range, any other text as it is.
QString portText(const QString& text)
{
    const QString t = text.trimmed();
    if (const std::optional<int> port = clamped(t, kMinPort, kMaxPort))
        return QString::number(*port);
    // A text that is not a number is kept, trimmed, so the edit still shows what was stored.
    return t;
}

// A box with two choices stored as one number: the first choice's value and the next one set the
// box; anything else (its "clear" value and odd texts alike) leaves it clear.
ControlState boxWithChoices(const QString& stored, int firstChoiceValue)
{
    // SendMode passes 1 as the first value: "1" and "2" check the box with choice 0 and 1, and "0"
    // clears it. Blocking passes 0: "0" and "1" check the box, and "-1" clears it.
    const std::optional<int> v = integer(stored);
    if (v && (*v == firstChoiceValue || *v == firstChoiceValue + 1))
        return {true, *v - firstChoiceValue};
    return {};
}

} // namespace

const QList<KeyDef>& Keys()
{
    // This list is built on every call but used only when the static table is first initialized.
    const QStringList decimals = {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3")};
    static const QList<KeyDef> keys = {
        text("EMT_NAME", GeneralPage),
        {"EMT_CONTACTS", Kind::Lines, GeneralPage},
        text("APP_TITLE", GeneralPage),
        flag("CAN_DR_ON_WEB", GeneralPage),
        flag("CAN_OIL_ON_WEB", GeneralPage),
        flag("CAN_CH_ONL_PARAMS", GeneralPage),
        flag("SHOW_REPORT_NAME", GeneralPage),
        {"TYPE_BLOCK_DESCRIBE", Kind::Blocking, GeneralPage},
        flag("SHOW_MAX_CONSUMPTION", GeneralPage),
        flag("SHOW_PETROLTANK", GeneralPage),
        flag("SHOW_ODOMETR", GeneralPage),
        flag("CAN_DD_ON_WEB", GeneralPage),
        flag("CAN_CHANGE_HOLDER", GeneralPage),
        flag("CAN_LOST_CARD", GeneralPage),
        flag("ALLOW_UNBLOCK_CARD", GeneralPage),
        flag("ALLOW_API", GeneralPage),
        flag("POPUP_CARD_SELECTION", GeneralPage),
        {"CAN_SEND_OC_IMM", Kind::SendMode, GeneralPage},
        choice("REPORT_ORDER_BY", GeneralPage, {QStringLiteral("1"), QStringLiteral("2")}, 0),
        choice("DR_ORDER_BY", GeneralPage, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
               0),
        flag("HIDE_TIME", GeneralPage),
        flag("USE_FEEDBACK", FeedbackPage),
        text("FB_SMTP_SERVER", FeedbackPage),
        {"FB_SMTP_PORT", Kind::Port, FeedbackPage},
        flag("FB_USE_AUTH", FeedbackPage),
        text("FB_SMTP_LOGIN", FeedbackPage),
        {"FB_SMTP_PASSWORD", Kind::Password, FeedbackPage},
        flag("FB_SMTP_USE_SSL", FeedbackPage),
        text("FB_SENDER_EMAIL", FeedbackPage),
        text("FB_SENDER_NAME", FeedbackPage),
        text("FB_RECEIVER_EMAIL", FeedbackPage),
        flag("FB_SEND_TO_MANAGER", FeedbackPage),
        flag("USE_PASS_RECOVERY", RecoveryPage),
        text("PR_SMTP_SERVER", RecoveryPage),
        {"PR_SMTP_PORT", Kind::Port, RecoveryPage},
        flag("PR_USE_AUTH", RecoveryPage),
        text("PR_SMTP_LOGIN", RecoveryPage),
        {"PR_SMTP_PASSWORD", Kind::Password, RecoveryPage},
        flag("PR_SMTP_USE_SSL", RecoveryPage),
        text("PR_SENDER_EMAIL", RecoveryPage),
        text("PR_SENDER_NAME", RecoveryPage),
        // The portal needs it; without a stored value the window shows a usual length.
        number("PR_PASSWORD_LENGTH", RecoveryPage, 4, 10, 8),
        text("PR_ORG_SENDER", RecoveryPage),
        choice("AMOUNT_DECIMAL_COUNT", GeneralPage, decimals, -1),
        choice("COST_DECIMAL_COUNT", GeneralPage, decimals, -1),
        choice("CURR_DECIMAL_COUNT", GeneralPage, decimals + QStringList{QStringLiteral("4")}, -1),
        flag("CH_HOLDER_AFTER_SEND", GeneralPage),
        flag("SHOW_INVSBL_POS_TRN", GeneralPage),
        flag("DONT_SHOW_LNR_HOLDER", GeneralPage),
        flag("USE_BLOCK_WARNING", GeneralPage),
        number("BLOCK_WARNING_DAYS", GeneralPage, 0, 180, 30),
        number("PSW_ATTEMPTS_COUNT", SecurityPage, 0, 1000, 5),
        number("ALERT_FAILED_LOGINS", SecurityPage, 0, 1000, 0),
        number("LOGIN_BLOCK_TIMEOUT", SecurityPage, 0, 1000, 5),
        choice("LOGIN_BLOCK_TO_HMS", SecurityPage,
               {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}, 0),
        flag("ADV_PASS_SECUR", SecurityPage),
        flag("PSW_NUMBERS_REQ", SecurityPage),
        flag("PSW_CAPITALS_REQ", SecurityPage),
        flag("TEV_SYMBOLS_REQ", SecurityPage),
        flag("PSW_CHARS_REQ", SecurityPage),
        number("PSW_MIN_LENGTH", SecurityPage, 5, 30, 5),
        choice("USE_EMITENT_PATH", GeneralPage, {QStringLiteral("0"), QStringLiteral("1")}, 1),
        flag("HIDE_LOCATOR", GeneralPage),
    };
    return keys;
}

const KeyDef& Key(const QString& key)
{
    for (const KeyDef& def : Keys())
        if (key == QLatin1String(def.key))
            return def;
    // An unknown name throws std::out_of_range rather than returning an empty definition; the
    // lookup is a linear scan of the table.
    throw std::out_of_range("not a key of the settings window: " + key.toStdString());
}

ControlState DefaultState(const KeyDef& def)
{
    // Only choices and numbers have defaults in the table; every other kind starts from a
    // default-constructed ControlState.
    ControlState s;
    switch (def.kind) {
    case Kind::Choice:
        s.choice = def.defaultChoice;
        break;
    case Kind::Number:
        s.number = def.defaultNumber;
        break;
    default:
        break;
    }
    return s;
}

bool IsValid(const KeyDef& def, const QString& stored)
{
    // An empty stored text is valid for every kind.
    if (stored.isEmpty())
        return true;
    const std::optional<int> v = integer(stored);
    switch (def.kind) {
    case Kind::Text:
    case Kind::Lines:
    case Kind::Password:
        // Text kinds are judged only by their length against kMaxStoredLength.
        return stored.size() <= kMaxStoredLength;
    case Kind::Flag:
        return v && (*v == 0 || *v == 1);
    case Kind::Choice:
        // A choice must match one of its entries exactly after trimming; for example, "4" is valid
        // for CURR_DECIMAL_COUNT only.
        return def.choices.contains(stored.trimmed());
    case Kind::Number:
        return v && *v >= def.min && *v <= def.max;
    case Kind::Port:
        return IsPort(stored.trimmed());
    case Kind::SendMode:
        // 0 is the clear box, and 1 and 2 are the two choices, matching boxWithChoices with a
        // first value of 1.
        return v && *v >= 0 && *v <= 2;
    case Kind::Blocking:
        return v && *v >= -1 && *v <= 1;
    }
    return false;
}

ControlState FromStored(const KeyDef& def, const QString& stored)
{
    // Starting from the defaults means a stored text that fails a kind's conversion leaves the
    // default: "abc" for PR_PASSWORD_LENGTH shows 8.
    ControlState s = DefaultState(def);
    const std::optional<int> v = integer(stored);
    switch (def.kind) {
    case Kind::Text:
    case Kind::Password:
        s.text = stored;
        break;
    case Kind::Lines:
        // Stored CR LF line ends become LF for the editor; ToStored puts them back.
        s.text = QString(stored).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        break;
    case Kind::Flag:
        // Only a stored 1 checks the box; 0, other numbers and non-numbers all leave it clear.
        s.checked = v == 1;
        break;
    case Kind::Choice:
        // A text that matches no entry keeps the default choice, which is -1 (nothing chosen) for
        // the decimal counts.
        if (const qsizetype i = def.choices.indexOf(stored.trimmed()); i >= 0)
            s.choice = int(i);
        break;
    case Kind::Number:
        // Out of range shows (and so is saved as) the nearest bound.
        if (const std::optional<int> n = clamped(stored, def.min, def.max))
            s.number = *n;
        break;
    case Kind::Port:
        s.text = portText(stored);
        break;
    case Kind::SendMode:
        s = boxWithChoices(stored, 1);
        break;
    case Kind::Blocking:
        s = boxWithChoices(stored, 0);
        break;
    }
    return s;
}

std::optional<QString> ToStored(const KeyDef& def, const ControlState& s)
{
    switch (def.kind) {
    case Kind::Text:
        // Plain texts are saved trimmed, while passwords are saved exactly as typed.
        return s.text.trimmed();
    case Kind::Port:
        return portText(s.text);
    case Kind::Password:
        return s.text;
    case Kind::Lines:
        // Line ends are first brought to LF, so a CR LF already present is not doubled: "a\r\nb"
        // becomes "a\nb" and then "a\r\nb".
        return s.text.trimmed()
            .replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    case Kind::Flag:
        return s.checked ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Choice:
        // Nothing chosen (a stored value that is no entry) is saved as the empty text.
        if (s.choice < 0 || s.choice >= def.choices.size())
            return QString();
        return def.choices.at(s.choice);
    case Kind::Number:
        // A number typed out of range is saved as the nearest bound.
        return QString::number(std::clamp(s.number, def.min, def.max));
    case Kind::SendMode:
        if (!s.checked)
            return QStringLiteral("0");
        // A checked box without a valid choice gives nothing to store.
        if (s.choice < 0 || s.choice > 1)
            return std::nullopt;
        // Choices 0 and 1 are stored as 1 and 2, which FromStored reads back through
        // boxWithChoices with a first value of 1.
        return QString::number(s.choice + 1);
    case Kind::Blocking:
        // A clear box, or one without a valid choice, is stored as -1.
        if (!s.checked || s.choice < 0 || s.choice > 1)
            return QStringLiteral("-1");
        return QString::number(s.choice);
    }
    return std::nullopt;
}

bool IsPort(const QString& text)
{
    // At most five digits are allowed, so toInt cannot overflow. "0" and "70000" fail the range
    // check, while a leading zero as in "080" passes as 80.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch())
        return false;
    const int port = text.toInt();
    return port >= kMinPort && port <= kMaxPort;
}

} // namespace PortalSettingsKeys
