#pragma once

#include "FilterExpression.h"

#include <QDate>
#include <QDateTime>
#include <QStringView>
#include <QTime>
#include <vector>

// Internal to FilterExpression: the compiled form of a filter, which the parser
// (FilterParser.cpp) builds from the lexer's tokens (FilterLexer.cpp) and the evaluator
// (FilterEvaluator.cpp) runs over rows.
namespace db::filterexpr {

enum class Cmp : quint8
{
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge
};

// SQL's three-valued truth: a comparison with NULL is neither true nor false.
enum class Truth : quint8
{
    False,
    True,
    Unknown
};

// A literal with every reading it may need at run time prepared once, at compile time.
struct Literal
{
    enum Kind : quint8
    {
        Null,
        Number,
        String
    };
    Kind kind = Null;
    QString text; // a number as written, or a string's content
    bool hasNumber = false;
    bool isInt = false;
    qlonglong i = 0;
    double d = 0;
    bool hasDate = false;
    bool wallClock = true; // no explicit offset: compare by local date and time
    QDate date;
    QTime time;
    QDateTime dateTime;
};

struct Operand
{
    bool isField = false;
    int index = -1; // field index, or index into the literals
};

struct Node
{
    enum Kind : quint8
    {
        And,
        Or,
        Not,
        Compare,
        IsNull,
        IsNotNull
    };
    Kind kind = Compare;
    Cmp cmp = Cmp::Eq;
    int first = 0; // And/Or: children[first .. first + count); Not: the operand node in first
    int count = 0;
    Operand a, b;
};

struct Number
{
    bool isInt = false;
    qlonglong i = 0;
    double d = 0;
};

// A point in time as compared here: local date and time where both sides have them (cheap and
// what a user types), the real instant when one side carries an offset.
struct Moment
{
    bool wallClock = true;
    QDate date;
    QTime time;
    QDateTime instant;

    QDateTime toInstant() const { return wallClock ? QDateTime(date, time) : instant; }
};

// Readings of a text as a number or a point in time, shared by the parser (literals are read once)
// and the evaluator (a row's text is read when compared). FilterValueParsing.cpp.
bool parseNumber(QStringView text, Number& n);
// "dd.MM.yyyy[ hh:mm[:ss]]" or ISO 8601 (with 'T' or a blank, optionally with an offset).
bool parseMoment(QStringView text, Moment& m);

// One side of a comparison while a row is evaluated (FilterEvaluator.cpp).
struct Side;

} // namespace db::filterexpr

namespace db {

struct FilterExpression::Program
{
    std::vector<filterexpr::Literal> literals;
    std::vector<filterexpr::Node> nodes;
    std::vector<int> children;
    int root = -1;
    QList<int> fields;

    // Compiles text into this empty program; false for a blank text. FilterParser.cpp.
    bool parse(const QString& text, const std::function<int(const QString&)>& fieldIndex);

    filterexpr::Truth eval(int index, const std::function<QVariant(int)>& value) const;
    filterexpr::Truth compare(const filterexpr::Node& node, const std::function<QVariant(int)>& value) const;
    filterexpr::Side operandSide(const filterexpr::Operand& op, QVariant& holder,
                                 const std::function<QVariant(int)>& value) const;

    class Parser;
};

} // namespace db
