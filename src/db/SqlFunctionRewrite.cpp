/*
 * Rewrites single Oracle calls in place. Each adapt method takes the token index i of a candidate
 * name and the end e of the current range. It writes its replacement into out and returns the
 * index to resume at, or -1 when the tokens do not match. adaptNvl and adaptPackageFunction write
 * only a new name and resume just after it, leaving the argument list to the rest of the pass.
 * adaptDecode consumes the whole call through its closing parenthesis.
 */
#include "SqlRewriter.h"

// NVL becomes COALESCE, DECODE becomes CASE, X.TEV_UTILS.NAME( becomes x.tev_utils__name(.
namespace db::sqladapter {

bool SqlRewriter::callFollows(int i, int e) const
{
    // True only when the first significant token before e is an opening parenthesis, so NVL used
    // as a plain column name stays as written.
    const int p = nextSig(i, e);
    return p < e && kind(p) == Kind::LParen;
}

int SqlRewriter::adaptNvl(QString& out, int i, int e)
{
    if (!callFollows(i + 1, e))
        return -1;
    out += QLatin1String("COALESCE");
    return i + 1;
}

int SqlRewriter::adaptPackageFunction(QString& out, int i, int e)
{
    // Three-part form: schema and function are lowercased and joined with "__", e.g.
    // Hr.TEV_UTILS.Fmt( gives hr.tev_utils__fmt(.
    if (i + 4 < e && kind(i + 1) == Kind::Dot && isKw(i + 2, "TEV_UTILS") && kind(i + 3) == Kind::Dot &&
        kind(i + 4) == Kind::Identifier && callFollows(i + 5, e)) {
        out += text(i).toString().toLower();
        out += QLatin1String(".tev_utils__");
        out += text(i + 4).toString().toLower();
        return i + 5;
    }
    if (isKw(i, "TEV_UTILS") && i + 2 < e && kind(i + 1) == Kind::Dot && kind(i + 2) == Kind::Identifier &&
        callFollows(i + 3, e)) {
        out += QLatin1String("tev_utils__");
        out += text(i + 2).toString().toLower();
        return i + 3;
    }
    return -1;
}

Literal SqlRewriter::literalKind(Range r) const
{
    r = trimmed(r);
    if (r.b >= r.e)
        return Literal::None;
    if (r.e - r.b == 1) {
        if (kind(r.b) == Kind::Number || kind(r.b) == Kind::String)
            return Literal::Value;
        if (isKw(r.b, "NULL"))
            return Literal::Null;
        return Literal::None;
    }
    // Longer ranges count as a value only when they are a sign followed by a number as the last
    // token, e.g. "- 5".
    const int num = nextSig(r.b + 1, r.e);
    if (kind(r.b) == Kind::Operator && (text(r.b) == u"-" || text(r.b) == u"+") && num == r.e - 1 &&
        kind(num) == Kind::Number)
        return Literal::Value;
    return Literal::None;
}

// A literal, bind, name or call: safe to put before IS without parentheses.
bool SqlRewriter::isSimpleOperand(Range r) const
{
    r = trimmed(r);
    if (r.b >= r.e)
        return false;
    int j = r.b;
    const Kind k = kind(j);
    if (k == Kind::Number || k == Kind::String || k == Kind::Bind)
        return j + 1 == r.e;
    if (!isName(j))
        return false;
    ++j;
    while (j + 1 < r.e && kind(j) == Kind::Dot && isName(j + 1))
        j += 2;
    // After the dotted name, either nothing follows or a single argument list closing at the very
    // end, so f(x) passes but f(x) + 1 does not.
    j = nextSig(j, r.e);
    if (j == r.e)
        return true;
    const int c = kind(j) == Kind::LParen ? closeOf(j, r.e) : -1;
    return c > 0 && c + 1 == r.e;
}

int SqlRewriter::adaptDecode(QString& out, int i, int e, bool drop)
{
    const int p = nextSig(i + 1, e);
    if (p >= e || kind(p) != Kind::LParen)
        return -1;
    const int c = closeOf(p, e);
    if (c < 0)
        return -1;
    // Arguments are split at commas outside nested parentheses; fewer than three cannot form a
    // WHEN ... THEN pair.
    const QList<Range> args = splitLevel(p + 1, c, Kind::Comma);
    if (args.size() < 3)
        return -1;
    const QString expr = render(args[0], drop);
    // Compound first arguments are parenthesised so IS applies to the whole expression, e.g. a + b
    // gives (a + b) IS NULL.
    const QString lhs = isSimpleOperand(args[0]) ? expr : QLatin1Char('(') + expr + QLatin1Char(')');
    out += QLatin1String("CASE");
    int k = 1;
    // Search and result come in pairs after the first argument. With four arguments only k = 1
    // runs and args[3] becomes ELSE; with five, k is 1 and 3 and there is no ELSE.
    for (; k + 1 < args.size(); k += 2) {
        const QString search = render(args[k], drop);
        out += QLatin1String(" WHEN ");
        switch (literalKind(args[k])) {
        case Literal::Null:
            out += lhs + QLatin1String(" IS NULL");
            break;
        case Literal::Value:
            out += lhs + QLatin1String(" IS NOT DISTINCT FROM ") + search;
            break;
        case Literal::None:
            // Oracle converts between numbers and text implicitly, PostgreSQL does not.
            out += QLatin1Char('(') + expr + QLatin1String(")::text IS NOT DISTINCT FROM (") + search +
                   QLatin1String(")::text");
            break;
        }
        out += QLatin1String(" THEN ");
        out += render(args[k + 1], drop);
    }
    if (k < args.size()) {
        out += QLatin1String(" ELSE ");
        out += render(args[k], drop);
    }
    out += QLatin1String(" END");
    return c + 1;
}

} // namespace db::sqladapter
