/*
 * Reads numbers typed in a locale's format into digit strings and a double, checks their grouping,
 * and backs a line-edit validator. ParseTypedNumber turns text into a TypedNumber with leading
 * whole zeros and trailing fraction zeros removed. TypedNumberValidator refuses stray characters
 * and too many digits at once, and treats text that does not parse yet as still being typed.
 */
#include "TypedNumber.h"

#include <QStringList>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSign(QChar c)
{
    // U+2212, the minus sign character, counts as a sign along with the ASCII ones.
    return c == QLatin1Char('-') || c == QLatin1Char('+') || c == QChar(0x2212);
}

bool isNegativeSign(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(0x2212);
}

bool isDecimalSeparator(QChar c, const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    if (point == QString(c))
        return true;
    // The locale's decimal point, or a plain point when the locale does not group with points:
    // with comma decimals and space groups, both "1,5" and "1.5" read as 1.5.
    return c == QLatin1Char('.') && locale.groupSeparator() != QStringLiteral(".");
}

bool isGroupSeparator(QChar c, const QLocale& locale)
{
    // White space always separates groups; the locale's group character does so only when it is
    // not also taken as the decimal separator.
    return c.isSpace() || (locale.groupSeparator() == QString(c) && !isDecimalSeparator(c, locale));
}

// What a number may be typed with at all: digits, signs, separators.
bool isNumberCharacter(QChar c, const QLocale& locale)
{
    return isAsciiDigit(c) || isSign(c) || c.isSpace() || c == QLatin1Char('.') || c == QLatin1Char(',') ||
           c == QLatin1Char('\'') || QString(c) == locale.groupSeparator() ||
           QString(c) == locale.decimalPoint();
}

} // namespace

std::optional<qlonglong> TypedNumber::whole() const
{
    // At most 18 digits, so the magnitude always fits a qlonglong; the sign comes from value.
    if (!isWhole() || wholeDigits.size() > 18)
        return std::nullopt;
    const qlonglong magnitude = wholeDigits.toLongLong();
    return value < 0 ? -magnitude : magnitude;
}

std::optional<TypedNumber> ParseTypedNumber(const QString& text, const QLocale& locale)
{
    const QString s = text.trimmed();
    int i = 0;
    bool negative = false;
    // One leading sign at most; plus gives a positive number.
    if (i < s.size() && isSign(s[i]))
        negative = isNegativeSign(s[i++]);

    QStringList groups{QString()};
    QString fraction;
    bool inFraction = false;
    // Digits go to the current group, or to the fraction after the first decimal separator; a
    // group separator starts a new group only before the fraction and right after a digit, so a
    // leading or doubled separator, a second decimal separator or any other character fails.
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isAsciiDigit(c)) {
            (inFraction ? fraction : groups.last()) += c;
        } else if (!inFraction && isDecimalSeparator(c, locale)) {
            inFraction = true;
        } else if (!inFraction && isGroupSeparator(c, locale) && !groups.last().isEmpty()) {
            groups.append(QString());
        } else {
            return std::nullopt;
        }
    }
    // Groups of three after the first, which holds one to three digits.
    if (groups.size() > 1) {
        // With separators, the first group holds one to three digits and every later one exactly
        // three: "1,234,567.5" passes in an English locale, "12,34" fails.
        for (int g = 0; g < groups.size(); ++g)
            if (groups[g].isEmpty() || groups[g].size() > 3 || (g > 0 && groups[g].size() != 3))
                return std::nullopt;
    }
    QString whole = groups.join(QString());
    // A bare sign or nothing at all is not a number; ".5" is one, with whole part 0.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;

    while (whole.size() > 1 && whole.front() == QLatin1Char('0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (!fraction.isEmpty() && fraction.back() == QLatin1Char('0'))
        fraction.chop(1);

    TypedNumber n;
    n.wholeDigits = whole;
    n.fractionDigits = fraction;
    const QString canonical = (negative ? QStringLiteral("-") : QString()) + whole +
                              (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
    bool ok = false;
    // The value comes from the canonical text in the C locale, so "-0,250" in a comma-decimal
    // locale yields digits 0 and 25 and the value -0.25.
    n.value = QLocale::c().toDouble(canonical, &ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QString ShownNumber(double value, int minDecimals, const QLocale& locale)
{
    int decimals = qMax(0, minDecimals);
    // Finds the smallest count of decimals, at least minDecimals and at most 15, whose fixed text
    // reads back as the same double: 0.25 with minimum 0 needs 2.
    while (decimals < 15 && QString::number(value, 'f', decimals).toDouble() != value)
        ++decimals;
    return locale.toString(value, 'f', decimals);
}

int CountDigits(const QString& text)
{
    int digits = 0;
    for (const QChar c : text)
        if (isAsciiDigit(c))
            ++digits;
    return digits;
}

TypedNumberValidator::TypedNumberValidator(int maxDigits, int maxDecimals, QObject* parent)
    : QValidator(parent), mMaxDigits(maxDigits), mMaxDecimals(maxDecimals)
{
}

QValidator::State TypedNumberValidator::validate(QString& input, int&) const
{
    const QLocale locale;
    for (const QChar c : input)
        if (!isNumberCharacter(c, locale))
            return Invalid;
    // A positive mMaxDigits counts every digit, whole and fraction; going over is Invalid, so the
    // keystroke is refused.
    if (mMaxDigits > 0 && CountDigits(input) > mMaxDigits)
        return Invalid;
    const std::optional<TypedNumber> n = ParseTypedNumber(input, locale);
    // Text that does not parse, such as "1,2" on the way to "1,234" in an English locale, or that
    // has too many decimals is Intermediate rather than refused; a negative mMaxDecimals sets no
    // decimal limit.
    if (!n || (mMaxDecimals >= 0 && n->decimals() > mMaxDecimals))
        return Intermediate;
    return Acceptable;
}
