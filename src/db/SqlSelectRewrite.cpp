#include "SqlRewriter.h"

// A SELECT that reads FROM DUAL loses its FROM; a subquery in FROM without a name is given one, as
// PostgreSQL before 16 wants. Where the WHERE clause holds (+) marks, SqlOuterJoinRewrite.cpp
// takes over.
namespace db::sqladapter {

bool SqlRewriter::isSetOperator(int i) const
{
    return isKw(i, "UNION") || isKw(i, "INTERSECT") || isKw(i, "MINUS") || isKw(i, "EXCEPT");
}

// A keyword at query level that ends the FROM or WHERE clause.
bool SqlRewriter::endsClause(int i) const
{
    if (isSetOperator(i) || isKw(i, "HAVING") || isKw(i, "WINDOW") || isKw(i, "FETCH") || isKw(i, "OFFSET") ||
        isKw(i, "LIMIT") || isKw(i, "MODEL"))
        return true;
    const int next = nextSig(i + 1, mN);
    if (isKw(i, "GROUP") || isKw(i, "ORDER") || isKw(i, "CONNECT"))
        return isKw(next, "BY");
    if (isKw(i, "START"))
        return isKw(next, "WITH");
    if (isKw(i, "FOR"))
        return isKw(next, "UPDATE");
    return false;
}

// Rewrites the SELECT at s when it reads FROM DUAL or uses (+) joins; -1 when it needs
// nothing, else the index to continue after.
int SqlRewriter::adaptSelect(QString& out, int s, int e)
{
    int fromKw = -1, fromEnd = -1, whereKw = -1, whereEnd = -1;
    int j = s + 1;
    for (; j < e; ++j) {
        const Kind k = kind(j);
        if (k == Kind::LParen) {
            const int c = closeOf(j, e);
            if (c > 0)
                j = c;
            continue;
        }
        if (k == Kind::RParen || k == Kind::Semicolon)
            break;
        if (k != Kind::Identifier)
            continue;
        if (fromKw < 0) {
            if (isKw(j, "FROM"))
                fromKw = j;
            else if (isSetOperator(j))
                break;
        } else if (whereKw < 0) {
            if (isKw(j, "WHERE")) {
                fromEnd = j;
                whereKw = j;
            } else if (endsClause(j)) {
                break;
            }
        } else if (endsClause(j)) {
            break;
        }
    }
    if (fromKw < 0)
        return -1;
    if (whereKw < 0)
        fromEnd = j;
    else
        whereEnd = j;

    const Range from = trimmed({fromKw + 1, fromEnd});
    markMissingAliases(from);
    if (mHasDual && isDual(from)) {
        // PostgreSQL needs no FROM at all; keep the spacing after DUAL, drop the one before FROM.
        int k = fromKw;
        while (k > s + 1 && kind(k - 1) == Kind::Whitespace)
            --k;
        out += text(s);
        put(out, s + 1, k, false);
        return from.e;
    }
    if (!mHasOuterJoin || whereKw < 0)
        return -1;
    return adaptOuterJoins(out, s, fromKw, from, whereKw, whereEnd);
}

void SqlRewriter::markMissingAliases(Range from)
{
    for (int i = from.b; i < from.e; ++i) {
        if (kind(i) != Kind::LParen)
            continue;
        const int c = closeOf(i, from.e);
        if (c < 0)
            continue;
        const int next = nextSig(c + 1, from.e);
        if (opensSubquery(i) &&
            (next == from.e || kind(next) == Kind::Comma || isKw(next, "JOIN") || isKw(next, "LEFT") ||
             isKw(next, "RIGHT") || isKw(next, "INNER") || isKw(next, "FULL") || isKw(next, "CROSS") ||
             isKw(next, "NATURAL") || isKw(next, "ON") || isKw(next, "USING")))
            mMissingAlias.insert(c);
        i = c;
    }
}

bool SqlRewriter::isDual(Range r) const
{
    if (r.e - r.b == 1)
        return isKw(r.b, "DUAL");
    return r.e - r.b == 3 && isKw(r.b, "SYS") && kind(r.b + 1) == Kind::Dot && isKw(r.b + 2, "DUAL");
}

} // namespace db::sqladapter
