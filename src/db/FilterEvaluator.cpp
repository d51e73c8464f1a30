/*
 * Each comparison turns its two operands into Side views, picks a numeric, date or text comparison
 * in compareSides, and maps the three-way result to a Truth through apply. eval walks the node
 * array recursively. And and Or nodes read count child indices from children, starting at first;
 * Not uses first directly as a node index. Field values come from the caller's callback, fetched
 * per operand, and literals come from the program's literals array.
 */
#include "FilterProgram.h"

#include <QDateTime>
#include <cmath>
#include <limits>

// Runs a compiled filter over one row: SQL's three-valued logic, numbers compared as numbers,
// dates as dates, the rest as text.
namespace db {

namespace filterexpr {

// One side of a comparison, pointing into the row's QVariant or the literal; builds no copies.
struct Side
{
    enum Kind : quint8
    {
        Null,
        Int,
        Dbl,
        Str,
        Date,
        DateTime,
        Other
    };
    Kind kind = Null;
    qlonglong i = 0;
    double d = 0;
    // s points into the QVariant or Literal the side was built from, so a Side must not outlive
    // its source.
    const QString* s = nullptr;
    QDate date;
    // Like s, dt points into the source QVariant.
    const QDateTime* dt = nullptr;
    const QVariant* var = nullptr;
    // Set for every literal side, so numberOf, momentOf and textOf can reuse the literal's
    // pre-parsed values and original spelling.
    const Literal* lit = nullptr;
};

namespace {

// What compareSides gives for two sides that have no order (NaN, an invalid date).
constexpr int kIncomparable = 2;

bool isNumeric(Side::Kind k)
{
    return k == Side::Int || k == Side::Dbl;
}

bool isTemporal(Side::Kind k)
{
    return k == Side::Date || k == Side::DateTime;
}

// The pointers go into v's storage through constData, so v must stay alive and unchanged while the
// Side is used. For this reason operandSide keeps a field value in a holder owned by compare.
Side sideOf(const QVariant& v)
{
    Side side;
    if (v.isNull())
        return side;
    switch (v.typeId()) {
    case QMetaType::QString:
        side.kind = Side::Str;
        side.s = static_cast<const QString*>(v.constData());
        break;
    case QMetaType::LongLong:
        side.kind = Side::Int;
        side.i = *static_cast<const qlonglong*>(v.constData());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
        // Bool is counted as an integer, so true compares equal to 1.
        side.kind = Side::Int;
        side.i = v.toLongLong();
        break;
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        // A value above the qlonglong range, such as 2^63, becomes a double and may lose
        // precision.
        if (u <= qulonglong(std::numeric_limits<qlonglong>::max())) {
            side.kind = Side::Int;
            side.i = qlonglong(u);
        } else {
            side.kind = Side::Dbl;
            side.d = double(u);
        }
        break;
    }
    case QMetaType::Double:
        side.kind = Side::Dbl;
        side.d = *static_cast<const double*>(v.constData());
        break;
    case QMetaType::Float:
        side.kind = Side::Dbl;
        side.d = v.toDouble();
        break;
    case QMetaType::QDate:
        side.kind = Side::Date;
        side.date = *static_cast<const QDate*>(v.constData());
        break;
    case QMetaType::QDateTime:
        side.kind = Side::DateTime;
        side.dt = static_cast<const QDateTime*>(v.constData());
        break;
    // Any other type is kept by reference and is turned into text only when compared.
    default:
        side.kind = Side::Other;
        side.var = &v;
        break;
    }
    return side;
}

Side sideOf(const Literal& lit)
{
    Side side;
    side.lit = &lit;
    switch (lit.kind) {
    case Literal::Null:
        break;
    case Literal::Number:
        // Both i and d are copied, so numberOf can use whichever one isInt selects.
        side.kind = lit.isInt ? Side::Int : Side::Dbl;
        side.i = lit.i;
        side.d = lit.d;
        break;
    case Literal::String:
        side.kind = Side::Str;
        side.s = &lit.text;
        break;
    }
    return side;
}

// A text side counts as a number only if it parses as one, so '12' against 12 compares
// numerically. A literal reuses the result stored with it instead of parsing again.
bool numberOf(const Side& side, Number& n)
{
    switch (side.kind) {
    case Side::Int:
        n = {true, side.i, double(side.i)};
        return true;
    case Side::Dbl:
        n = {false, 0, side.d};
        return true;
    case Side::Str:
        if (side.lit) {
            n = {side.lit->isInt, side.lit->i, side.lit->d};
            return side.lit->hasNumber;
        }
        return parseNumber(*side.s, n);
    default:
        return false;
    }
}

bool momentOf(const Side& side, Moment& m)
{
    switch (side.kind) {
    case Side::Date:
        m = {true, side.date, QTime(0, 0), {}};
        return true;
    case Side::DateTime:
        // Local times compare as wall-clock date and time; a value with any other time spec keeps
        // the whole QDateTime and is compared as an instant.
        if (side.dt->timeSpec() == Qt::LocalTime)
            m = {true, side.dt->date(), side.dt->time(), {}};
        else
            m = {false, {}, {}, *side.dt};
        // m is filled even for an invalid value, but false is returned, so compareSides falls back
        // to text for it.
        return side.dt->isValid();
    case Side::Str:
        if (side.lit) {
            m = {side.lit->wallClock, side.lit->date, side.lit->time, side.lit->dateTime};
            return side.lit->hasDate;
        }
        return parseMoment(*side.s, m);
    default:
        return false;
    }
}

// The result refers either to existing text or to buffer, so the caller's buffer must outlive its
// use. Numbers from a literal keep their spelling as written, such as '5.0'.
const QString& textOf(const Side& side, QString& buffer)
{
    switch (side.kind) {
    case Side::Str:
        return *side.s;
    case Side::Int:
    case Side::Dbl:
        if (side.lit)
            return side.lit->text;
        buffer = side.kind == Side::Int ? QString::number(side.i) : QString::number(side.d, 'g', 15);
        return buffer;
    case Side::Date:
        buffer = side.date.toString(Qt::ISODate);
        return buffer;
    case Side::DateTime:
        buffer = side.dt->toString(Qt::ISODateWithMs);
        return buffer;
    default:
        buffer.clear();
        return buffer;
    }
}

template <typename T> int threeWay(const T& x, const T& y)
{
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Two integers compare exactly. If either is a double, both compare as doubles, so 2^53+1 as an
// integer equals 2^53 as a double.
int compareNumbers(const Number& x, const Number& y)
{
    if (x.isInt && y.isInt)
        return threeWay(x.i, y.i);
    // NaN has no order; apply then turns the result into Unknown.
    if (std::isnan(x.d) || std::isnan(y.d))
        return kIncomparable;
    return threeWay(x.d, y.d);
}

int compareMoments(const Moment& x, const Moment& y)
{
    // When both sides are wall-clock moments, they compare by date and then by time with no zone
    // conversion. Otherwise both go through toInstant.
    if (x.wallClock && y.wallClock) {
        if (!x.date.isValid() || !y.date.isValid())
            return kIncomparable;
        const int byDate = threeWay(x.date, y.date);
        return byDate != 0 ? byDate : threeWay(x.time, y.time);
    }
    const QDateTime a = x.toInstant();
    const QDateTime b = y.toInstant();
    if (!a.isValid() || !b.isValid())
        return kIncomparable;
    return threeWay(a, b);
}

// Numbers compare as numbers (a text that reads as one counts), dates as dates, the rest as text.
int compareSides(Side a, Side b)
{
    // Values of other types become text in these locals, which live until the comparison ends.
    QString otherA, otherB;
    if (a.kind == Side::Other) {
        otherA = a.var->toString();
        a.kind = Side::Str;
        a.s = &otherA;
    }
    if (b.kind == Side::Other) {
        otherB = b.var->toString();
        b.kind = Side::Str;
        b.s = &otherB;
    }
    // Numbers take precedence over dates. If either side is numeric and both read as numbers, Int
    // 5 against Str '5.0' gives 0. If either conversion fails, the code falls through to text, so
    // 5 against 'abc' compares '5' with 'abc'.
    if (isNumeric(a.kind) || isNumeric(b.kind)) {
        Number x, y;
        if (numberOf(a, x) && numberOf(b, y))
            return compareNumbers(x, y);
    } else if (isTemporal(a.kind) || isTemporal(b.kind)) {
        Moment x, y;
        if (momentOf(a, x) && momentOf(b, y))
            return compareMoments(x, y);
    }
    QString bufferA, bufferB;
    // QString::compare here is case-sensitive and orders by UTF-16 code units, so 'B' sorts before
    // 'a'.
    const int order = QString::compare(textOf(a, bufferA), textOf(b, bufferB));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// An incomparable order gives Unknown for every operator, including <>.
Truth apply(Cmp cmp, int order)
{
    if (order == kIncomparable)
        return Truth::Unknown;
    bool result = false;
    switch (cmp) {
    case Cmp::Eq:
        result = order == 0;
        break;
    case Cmp::Ne:
        result = order != 0;
        break;
    case Cmp::Lt:
        result = order < 0;
        break;
    case Cmp::Gt:
        result = order > 0;
        break;
    case Cmp::Le:
        result = order <= 0;
        break;
    case Cmp::Ge:
        result = order >= 0;
        break;
    }
    return result ? Truth::True : Truth::False;
}

} // namespace

} // namespace filterexpr

using namespace filterexpr;

Side FilterExpression::Program::operandSide(const Operand& op, QVariant& holder,
                                            const std::function<QVariant(int)>& value) const
{
    if (!op.isField)
        return sideOf(literals[size_t(op.index)]);
    holder = value(op.index);
    return sideOf(holder);
}

// A null on either side gives Unknown before any comparison is made, and b is not fetched at all
// when a is already null.
Truth FilterExpression::Program::compare(const Node& node, const std::function<QVariant(int)>& value) const
{
    QVariant va, vb;
    const Side a = operandSide(node.a, va, value);
    if (a.kind == Side::Null)
        return Truth::Unknown;
    const Side b = operandSide(node.b, vb, value);
    if (b.kind == Side::Null)
        return Truth::Unknown;
    return apply(node.cmp, compareSides(a, b));
}

Truth FilterExpression::Program::eval(int index, const std::function<QVariant(int)>& value) const
{
    const Node& node = nodes[size_t(index)];
    switch (node.kind) {
    // False stops the loop at once; Unknown is remembered. So True AND Unknown gives Unknown, but
    // Unknown AND False gives False.
    case Node::And: {
        Truth result = Truth::True;
        for (int k = 0; k < node.count; ++k) {
            const Truth t = eval(children[size_t(node.first + k)], value);
            if (t == Truth::False)
                return Truth::False;
            if (t == Truth::Unknown)
                result = Truth::Unknown;
        }
        return result;
    }
    // The mirror of And: True stops the loop, so Unknown OR True gives True, while False OR
    // Unknown gives Unknown.
    case Node::Or: {
        Truth result = Truth::False;
        for (int k = 0; k < node.count; ++k) {
            const Truth t = eval(children[size_t(node.first + k)], value);
            if (t == Truth::True)
                return Truth::True;
            if (t == Truth::Unknown)
                result = Truth::Unknown;
        }
        return result;
    }
    case Node::Not: {
        const Truth t = eval(node.first, value);
        // NOT keeps Unknown unchanged and swaps True with False.
        return t == Truth::Unknown ? t : (t == Truth::True ? Truth::False : Truth::True);
    }
    // IS NULL and IS NOT NULL never give Unknown; they test nullness directly.
    case Node::IsNull:
    case Node::IsNotNull: {
        bool null = false;
        if (node.a.isField)
            null = value(node.a.index).isNull();
        else
            null = literals[size_t(node.a.index)].kind == Literal::Null;
        return null == (node.kind == Node::IsNull) ? Truth::True : Truth::False;
    }
    case Node::Compare:
        return compare(node, value);
    }
    // Reached only for a node kind that the switch does not cover.
    return Truth::Unknown;
}

} // namespace db
