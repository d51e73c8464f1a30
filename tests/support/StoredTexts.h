#pragma once

// Stored texts a plain text editor cannot show as they are (CR LF, a lone CR, no-break spaces,
// U+2028), and an edit of one word made with the keyboard, for the windows that show such texts.

#include <QPlainTextEdit>
#include <QString>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

struct StoredTextCase
{
    const char* name;
    QString text; // each holds the word "beta" once, away from its ends
};

inline const std::vector<StoredTextCase>& storedTextCases()
{
    static const std::vector<StoredTextCase> cases = {
        {"CR LF", QString::fromUtf8("Первая строка\r\nalpha beta gamma\r\nпоследняя\r\n")},
        {"bare LF", QString::fromUtf8("Первая строка\nalpha beta gamma\nпоследняя")},
        {"no-break spaces", QString::fromUtf8("10\u00A0000\u00A0руб. alpha beta gamma\u00A0—\u00A0итог")},
        {"U+2028", QString::fromUtf8("строка\u2028alpha beta gamma\u2028конец")},
        {"mixed", QString::fromUtf8("\u00A0a\r\nalpha beta\u00A0gamma\nc\u2028d\re\r\n")},
    };
    return cases;
}

// The text a case should be stored as after its word was edited.
inline QString editedStoredText(const QString& text)
{
    return QString(text).replace(QStringLiteral("beta"), QStringLiteral("BETA"));
}

// Selects the word "beta" and types "BETA" over it, as the administrator would.
inline void editWord(QPlainTextEdit* edit)
{
    const QTextCursor found = edit->document()->find(QStringLiteral("beta"));
    edit->setTextCursor(found);
    QTest::keyClicks(edit, QStringLiteral("BETA"));
}
