/*
 * Splits filter text into tokens in one pass and records each token's start position and length.
 * The list ends with a token positioned at the end of the text. Strings, and names in brackets or
 * double quotes, are unescaped into the token text; numbers keep their spelling as written. AND,
 * OR, NOT, IS and NULL are recognized in any letter case. Every lexical error throws through
 * throwFilterSyntaxError, so a caller gets either the whole list or an exception.
 */
#include "FilterLexer.h"

#include "DbError.h"

namespace db::filterexpr {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// Positions are shown 1-based, so an error at index 0 reads "position 1".
void throwFilterSyntaxError(const QString& text, const QString& what, int pos)
{
    throw DbError(QStringLiteral("Syntax error in filter \"%1\" at position %2: %3")
                      .arg(text)
                      .arg(pos + 1)
                      .arg(what)
                      .toStdString());
}

std::vector<Token> tokenizeFilter(const QString& text)
{
    std::vector<Token> tokens;
    auto fail = [&text](const QString& what, int pos) { throwFilterSyntaxError(text, what, pos); };
    const int n = int(text.size());
    int i = 0;
    while (true) {
        while (i < n && text[i].isSpace())
            ++i;
        Token token;
        token.pos = i;
        // The end token takes the text's length as its position, so the parser can report errors
        // found at the end of the text.
        if (i >= n) {
            tokens.push_back(token);
            break;
        }
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == QLatin1Char('\'')) {
            token.kind = Token::String;
            ++i;
            while (true) {
                if (i >= n)
                    fail(QStringLiteral("unterminated string"), token.pos);
                if (text[i] == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote: 'it''s' gives it's.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('\'')) {
                        token.text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                token.text += text[i++];
            }
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            token.kind = Token::Name;
            ++i;
            while (true) {
                if (i >= n)
                    fail(QStringLiteral("unterminated field name"), token.pos);
                // A doubled closer escapes itself in the same way: [a]]b] gives the name a]b.
                if (text[i] == close) {
                    if (i + 1 < n && text[i + 1] == close) {
                        token.text += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                token.text += text[i++];
            }
            // A name made only of blanks, such as [  ], is refused.
            if (token.text.trimmed().isEmpty())
                fail(QStringLiteral("empty field name"), token.pos);
        } else if (isDigit(c) || (c == QLatin1Char('.') && isDigit(next)) ||
                   ((c == QLatin1Char('-') || c == QLatin1Char('+')) &&
                    (isDigit(next) || (next == QLatin1Char('.') && i + 2 < n && isDigit(text[i + 2]))))) {
            // A sign starts a number only when a digit, or a dot and a digit, follows it, so "-5"
            // and "+.5" are numbers. A lone "-" falls through to the final else and is refused.
            token.kind = Token::Number;
            if (c == QLatin1Char('-') || c == QLatin1Char('+'))
                ++i;
            while (i < n && isDigit(text[i]))
                ++i;
            if (i < n && text[i] == QLatin1Char('.')) {
                ++i;
                while (i < n && isDigit(text[i]))
                    ++i;
            }
            // An exponent is taken only when at least one digit follows. In "1e" the scan stops
            // before 'e', and the check below then reports a malformed number.
            if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
                int j = i + 1;
                if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
                    ++j;
                if (j < n && isDigit(text[j])) {
                    i = j;
                    while (i < n && isDigit(text[i]))
                        ++i;
                }
            }
            // A number run straight into a name character or a second dot, such as "12abc" or
            // "1.2.3", is an error rather than two tokens.
            if (i < n && (isNameChar(text[i]) || text[i] == QLatin1Char('.')))
                fail(QStringLiteral("malformed number"), token.pos);
            // The text keeps the sign and the spelling as written, for example "-1.5e3".
            token.text = text.mid(token.pos, i - token.pos);
        } else if (isNameStart(c)) {
            while (i < n && isNameChar(text[i]))
                ++i;
            token.text = text.mid(token.pos, i - token.pos);
            static const struct
            {
                const char* word;
                Token::Kind kind;
            } keywords[] = {{"AND", Token::And},
                            {"OR", Token::Or},
                            {"NOT", Token::Not},
                            {"IS", Token::Is},
                            {"NULL", Token::Null}};
            token.kind = Token::Name;
            // "and" and "And" both become the And keyword; any other word stays a name.
            for (const auto& keyword : keywords) {
                if (token.text.compare(QLatin1String(keyword.word), Qt::CaseInsensitive) == 0)
                    token.kind = keyword.kind;
            }
        } else if (c == QLatin1Char('(')) {
            token.kind = Token::LParen;
            ++i;
        } else if (c == QLatin1Char(')')) {
            token.kind = Token::RParen;
            ++i;
        } else if (c == QLatin1Char('=')) {
            token.kind = Token::Op;
            token.cmp = Cmp::Eq;
            ++i;
        } else if (c == QLatin1Char('<')) {
            token.kind = Token::Op;
            // "<>" means not-equal and "<=" means less-or-equal; a lone "<" moves on by only one
            // character.
            token.cmp = next == QLatin1Char('>') ? Cmp::Ne : next == QLatin1Char('=') ? Cmp::Le : Cmp::Lt;
            i += token.cmp == Cmp::Lt ? 1 : 2;
        } else if (c == QLatin1Char('>')) {
            token.kind = Token::Op;
            token.cmp = next == QLatin1Char('=') ? Cmp::Ge : Cmp::Gt;
            i += token.cmp == Cmp::Gt ? 1 : 2;
        } else if (c == QLatin1Char('!') && next == QLatin1Char('=')) {
            // "!=" is a second spelling of not-equal; a lone "!" is refused.
            token.kind = Token::Op;
            token.cmp = Cmp::Ne;
            i += 2;
        } else {
            fail(QStringLiteral("unexpected character \"%1\"").arg(c), i);
        }
        // For strings and quoted names, the length includes the quotes, so it spans the source
        // text while token.text holds the unescaped content.
        token.length = i - token.pos;
        tokens.push_back(token);
    }
    return tokens;
}

} // namespace db::filterexpr
