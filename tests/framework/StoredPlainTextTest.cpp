#include "StoredPlainText.h"

#include "StoredTexts.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using framework::LineEnd;
using framework::StoredPlainText;

namespace {

// The text with its code units spelled out, so that a CR or a no-break space shows in a failure.
std::string units(const QString& text)
{
    std::string out;
    for (QChar c : text)
        out += c.unicode() < 0x80 && c.unicode() >= 0x20
                   ? std::string(1, char(c.unicode()))
                   : "<" + QString::number(c.unicode(), 16).toStdString() + ">";
    return out;
}

// Selects characters [from, to) of the editor's text, as a drag of the mouse would.
void select(QPlainTextEdit& edit, int from, int to)
{
    QTextCursor c(edit.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
}

} // namespace

TEST(StoredPlainText, UntouchedComesBackExactlyAndAnEditedWordKeepsTheRest)
{
    for (const StoredTextCase& c : storedTextCases()) {
        SCOPED_TRACE(c.name);
        QPlainTextEdit edit;
        StoredPlainText text(&edit, LineEnd::Lf);
        text.load(c.text);
        EXPECT_EQ(units(text.text()), units(c.text));
        EXPECT_FALSE(text.isChanged());

        // Moving about and selecting is no edit.
        edit.moveCursor(QTextCursor::End);
        edit.selectAll();
        EXPECT_FALSE(text.isChanged());

        editWord(&edit);
        EXPECT_EQ(units(text.text()), units(editedStoredText(c.text)));
        EXPECT_TRUE(text.isChanged());

        // Typed back as it was: untouched again.
        edit.setTextCursor(edit.document()->find(QStringLiteral("BETA")));
        QTest::keyClicks(&edit, QStringLiteral("beta"));
        EXPECT_EQ(units(text.text()), units(c.text));
        EXPECT_FALSE(text.isChanged());
    }
}

TEST(StoredPlainText, TypedLineBreaksTakeTheTextsOwnLineEnd)
{
    const struct
    {
        const char* name;
        QString stored;
        LineEnd fallback;
        QString lineEnd; // the one a typed line break becomes
    } rows[] = {
        {"CR LF text", "one\r\ntwo", LineEnd::Lf, "\r\n"},
        {"LF text", "one\ntwo", LineEnd::CrLf, "\n"},
        {"lone CR text", "one\rtwo", LineEnd::CrLf, "\r"},
        {"mostly CR LF", "one\r\ntwo\r\nthree\nfour", LineEnd::Lf, "\r\n"},
        {"no line end, CR LF window", "one", LineEnd::CrLf, "\r\n"},
        {"no line end, LF window", "one", LineEnd::Lf, "\n"},
        {"U+2028 only", QString::fromUtf8("one\u2028two"), LineEnd::CrLf, "\r\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QPlainTextEdit edit;
        StoredPlainText text(&edit, r.fallback);
        text.load(r.stored);
        select(edit, 3, 3);
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClicks(&edit, QStringLiteral("x"));
        // Shift+Enter is a line break to whoever types it, not a U+2028 for the portal.
        QTest::keyClick(&edit, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(&edit, QStringLiteral("y"));
        QString expected = r.stored;
        expected.insert(3, r.lineEnd + "x" + r.lineEnd + "y");
        EXPECT_EQ(units(text.text()), units(expected));
    }
}

TEST(StoredPlainText, ANoBreakSpaceReplacedByABlankIsAnEdit)
{
    QPlainTextEdit edit;
    StoredPlainText text(&edit, LineEnd::CrLf);
    const QString stored = QString::fromUtf8("10\u00A0000 руб.");
    text.load(stored);
    select(edit, 2, 3);
    QTest::keyClick(&edit, Qt::Key_Space);
    EXPECT_EQ(text.text(), QString::fromUtf8("10 000 руб."));
    // What is typed or pasted stays what it is, a no-break space included.
    select(edit, 2, 3);
    edit.insertPlainText(QString(QChar(0x00A0)));
    EXPECT_EQ(text.text(), stored);
    // Everything gone, and a new text for an empty one.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(text.text(), QString());
    text.load(QString());
    EXPECT_FALSE(text.isChanged());
    QTest::keyClicks(&edit, QStringLiteral("new"));
    EXPECT_EQ(text.text(), QStringLiteral("new"));
}

TEST(StoredPlainText, OnlyTheEditedStretchIsNew)
{
    // Raw editor texts (block breaks U+2029) against the original, without an editor.
    const QChar block(QChar::ParagraphSeparator);
    const struct
    {
        const char* name;
        QString original;
        QString editor;
        QString expected;
    } rows[] = {
        {"untouched CR and CR LF", "a\rb\r\nc", QString("a%1b%1c").arg(block), "a\rb\r\nc"},
        {"frame marks", QString::fromUtf8("a\uFDD0b"), QString("a%1b").arg(block),
         QString::fromUtf8("a\uFDD0b")},
        {"one of two no-break spaces deleted", QString::fromUtf8("a\u00A0\u00A0b"),
         QString::fromUtf8("a\u00A0b"), QString::fromUtf8("a\u00A0b")},
        {"a line joined", "a\r\nb\r\nc", QString("ab%1c").arg(block), "ab\r\nc"},
        {"text added at the end", "a\r\nb", QString("a%1b%1c").arg(block), "a\r\nb\r\nc"},
        {"text added at the start", "a\r\nb", QString("z%1a%1b").arg(block), "z\r\na\r\nb"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(units(framework::StoredTextAfterEdit(r.original, r.editor, LineEnd::Lf)), units(r.expected))
            << r.name;
}
