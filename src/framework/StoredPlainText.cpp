/*
 * Turns an editor's text back into stored text while keeping the stored line endings. The original
 * is cut into pieces that match the editor's characters, and the edited span is found by trimming
 * the common head and tail. Only that span is rewritten, with its line breaks in the original's
 * dominant style. StoredPlainText holds the loaded original and an editor, and load must run
 * before text.
 */
#include "StoredPlainText.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVector>
#include <algorithm>

namespace framework {

namespace {

constexpr char16_t kBlockBreak = QChar::ParagraphSeparator;

// The original cut into the pieces an editor shows as one character each: `shown` holds those
// characters as the editor's document keeps them, `start` where each piece begins (one more entry
// for the end).
struct Pieces
{
    QString shown;
    QVector<qsizetype> start;
};

Pieces cut(const QString& original)
{
    Pieces p;
    p.shown.reserve(original.size());
    p.start.reserve(original.size() + 1);
    for (qsizetype i = 0; i < original.size(); ++i) {
        p.start.append(i);
        const char16_t c = original.at(i).unicode();
        switch (c) {
        case u'\r':
            // A CR LF pair is one piece, so the editor's single block break maps back to both
            // characters.
            if (i + 1 < original.size() && original.at(i + 1) == QLatin1Char('\n'))
                ++i;
            p.shown.append(QChar(kBlockBreak));
            break;
        case u'\n':
        case 0xFDD0: // frame marks: the editor starts a new block there
        case 0xFDD1:
            p.shown.append(QChar(kBlockBreak));
            break;
        default:
            p.shown.append(QChar(c));
        }
    }
    p.start.append(original.size());
    return p;
}

QString lineEndOf(const QString& original, LineEnd fallback)
{
    int crlf = 0, lf = 0, cr = 0;
    for (qsizetype i = 0; i < original.size(); ++i) {
        if (original.at(i) == QLatin1Char('\r')) {
            if (i + 1 < original.size() && original.at(i + 1) == QLatin1Char('\n')) {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
        } else if (original.at(i) == QLatin1Char('\n')) {
            ++lf;
        }
    }
    if (crlf == 0 && lf == 0 && cr == 0)
        return fallback == LineEnd::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // Ties favour CR LF, then LF: one CR LF and one LF give CR LF.
    if (crlf >= lf && crlf >= cr)
        return QStringLiteral("\r\n");
    return lf >= cr ? QStringLiteral("\n") : QStringLiteral("\r");
}

} // namespace

QString StoredTextAfterEdit(const QString& original, const QString& editorText, LineEnd fallback)
{
    const Pieces pieces = cut(original);
    const QString& was = pieces.shown;
    if (editorText == was)
        return original;
    const qsizetype shorter = std::min(was.size(), editorText.size());
    qsizetype head = 0;
    while (head < shorter && was.at(head) == editorText.at(head))
        ++head;
    qsizetype tail = 0;
    // The tail is bounded by shorter minus head, so it never overlaps the head in either string.
    while (tail < shorter - head &&
           was.at(was.size() - 1 - tail) == editorText.at(editorText.size() - 1 - tail))
        ++tail;

    const QString lineEnd = lineEndOf(original, fallback);
    // start maps a shown index to an offset in the original: a, CR, LF, b is shown as a, break, b
    // with start 0, 1, 3, 4, and typing c at the end gives head 3 and tail 0, so the output is the
    // original up to offset 4 plus c.
    QString out = original.left(pieces.start[head]);
    for (qsizetype i = head; i < editorText.size() - tail; ++i) {
        const QChar c = editorText.at(i);
        // Enter gives a block break, Shift+Enter U+2028: both are a line break to the administrator.
        if (c == QChar(kBlockBreak) || c == QChar(QChar::LineSeparator))
            out += lineEnd;
        else
            out += c;
    }
    out += original.mid(pieces.start[was.size() - tail]);
    return out;
}

StoredPlainText::StoredPlainText(QPlainTextEdit* edit, LineEnd fallback) : mEdit(edit), mFallback(fallback) {}

void StoredPlainText::load(const QString& stored)
{
    mOriginal = stored;
    mEdit->setPlainText(stored);
}

QString StoredPlainText::text() const
{
    // toRawText keeps paragraph and line separators as characters, which the comparison with cut's
    // pieces relies on.
    return StoredTextAfterEdit(mOriginal, mEdit->document()->toRawText(), mFallback);
}

} // namespace framework
