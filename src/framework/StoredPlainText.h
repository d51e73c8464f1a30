#pragma once

#include <QString>

class QPlainTextEdit;

namespace framework {

// Line end a text takes for the line breaks typed into it when it has none of its own.
enum class LineEnd
{
    Lf,
    CrLf
};

// The stored form of a text after an edit in a plain text editor, given what the editor holds
// (QTextDocument::toRawText). An editor turns CR LF and a lone CR into line breaks and reads no-break
// spaces and U+2028 back as blanks and line breaks, so reading it back would rewrite texts nobody
// touched. Here the original comes back exactly while the editor still holds what it was given;
// otherwise only the edited stretch is new: before and after it the original's characters stay as
// they were, and the line breaks typed within it take the original's line end (the most frequent
// one; `fallback` when it has none).
QString StoredTextAfterEdit(const QString& original, const QString& editorText, LineEnd fallback);

// Loads a stored text into a plain text editor and gives back its stored form (StoredTextAfterEdit).
class StoredPlainText
{
public:
    StoredPlainText(QPlainTextEdit* edit, LineEnd fallback);

    // Shows `stored` and remembers it as the original.
    void load(const QString& stored);
    const QString& original() const { return mOriginal; }
    // What to store: the original itself while the text is untouched.
    QString text() const;
    bool isChanged() const { return text() != mOriginal; }

private:
    QPlainTextEdit* mEdit;
    LineEnd mFallback;
    QString mOriginal;
};

} // namespace framework
