#pragma once

#include "FilterProgram.h"

#include <QString>
#include <vector>

// Internal to FilterExpression: the lexer.
namespace db::filterexpr {

struct Token
{
    enum Kind : quint8
    {
        End,
        Name,
        Number,
        String,
        LParen,
        RParen,
        Op,
        And,
        Or,
        Not,
        Is,
        Null
    };
    Kind kind = End;
    int pos = 0;
    int length = 0;
    QString text; // field name, string content or number as written
    Cmp cmp = Cmp::Eq;
};

// Splits a filter text into tokens, the last one End. Throws DbError for a character or an
// unterminated string or name that no token can hold.
std::vector<Token> tokenizeFilter(const QString& text);

// Throws the DbError of a syntax error at pos (0-based) in text.
[[noreturn]] void throwFilterSyntaxError(const QString& text, const QString& what, int pos);

} // namespace db::filterexpr
