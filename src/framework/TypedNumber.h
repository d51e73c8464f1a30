#pragma once

#include <QLocale>
#include <QString>
#include <QValidator>
#include <optional>

// A number as the administrator typed it, read in the interface's locale. The locale's decimal
// separator is the decimal separator (a full stop as well where it is no group separator); blanks
// and the locale's group separator may stand only between groups of three digits of the whole
// part. So "2,5" is 2.5 in Russian and no number in English: never 25.
struct TypedNumber
{
    double value = 0;
    QString wholeDigits;    // without leading zeros, "0" for none
    QString fractionDigits; // without trailing zeros

    bool isWhole() const { return fractionDigits.isEmpty(); }
    int decimals() const { return int(fractionDigits.size()); }
    // The whole number it is, when it is one that fits 64 bits.
    std::optional<qlonglong> whole() const;
};

std::optional<TypedNumber> ParseTypedNumber(const QString& text, const QLocale& locale = QLocale());

// A stored number as a field shows it in the locale: at least `minDecimals` decimals, more when the
// value needs them to read back unchanged, so that opening a field never rounds what it holds.
QString ShownNumber(double value, int minDecimals, const QLocale& locale = QLocale());

// Digits 0-9 in a text.
int CountDigits(const QString& text);

// A number field: only the characters a number is typed with, and at most `maxDigits` digits
// (0: no limit); separators do not count. Text that reads as a number with at most `maxDecimals`
// decimals (-1: any) is acceptable; the rest is intermediate, so the field does not report the
// end of an edit and is not re-shown until it holds such a number. Reads in the default locale.
class TypedNumberValidator : public QValidator
{
    Q_OBJECT

public:
    TypedNumberValidator(int maxDigits, int maxDecimals, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    int mMaxDigits;
    int mMaxDecimals;
};
