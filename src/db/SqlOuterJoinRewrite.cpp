#include "SqlRewriter.h"

// Oracle's outer joins, "a.k = b.k (+)" in WHERE, become CROSS JOIN of the plain tables followed
// by LEFT JOIN ... ON of the optional ones, each ON holding the conditions that carry its (+).
namespace db::sqladapter {

// One entry of a FROM list.
struct FromItem
{
    Range range;
    QString refName; // alias, else the table's own name; normalised as Oracle compares names
};

// One top-level AND operand of a WHERE clause.
struct Conjunct
{
    Range range;
    int owner = -1;  // FROM item whose column carries (+); -1 for a plain condition
    QList<int> deps; // other FROM items the condition reads
};

namespace {

int findItem(const QList<FromItem>& items, const QString& name)
{
    for (int k = 0; k < items.size(); ++k)
        if (!items[k].refName.isEmpty() && items[k].refName == name)
            return k;
    return -1;
}

} // namespace

// Scans a condition at its own level, outside parentheses and CASE ... END. onToken returns
// false to stop.
template <typename F> void SqlRewriter::scanCondition(Range r, F&& onToken) const
{
    int caseDepth = 0;
    for (int i = r.b; i < r.e; ++i) {
        if (kind(i) == Kind::LParen) {
            const int c = closeOf(i, r.e);
            if (c > 0)
                i = c;
            continue;
        }
        if (isKw(i, "CASE")) {
            ++caseDepth;
        } else if (caseDepth > 0) {
            if (isKw(i, "END"))
                --caseDepth;
        } else if (!onToken(i)) {
            return;
        }
    }
}

bool SqlRewriter::hasTopLevelOr(Range r) const
{
    bool found = false;
    scanCondition(r, [&](int i) {
        found = isKw(i, "OR");
        return !found;
    });
    return found;
}

// Appends the AND operands of a condition; redundant parentheses around operands are looked
// through, a condition with a top-level OR stays whole.
void SqlRewriter::splitConjuncts(Range r, QList<Range>& out) const
{
    r = trimmed(r);
    if (r.b >= r.e)
        return;
    if (hasTopLevelOr(r)) {
        out.append(r);
        return;
    }
    QList<Range> pieces;
    int start = r.b;
    bool between = false;
    scanCondition(r, [&](int i) {
        if (isKw(i, "BETWEEN")) {
            between = true;
        } else if (isKw(i, "AND")) {
            if (between) {
                between = false;
            } else {
                pieces.append({start, i});
                start = i + 1;
            }
        }
        return true;
    });
    pieces.append({start, r.e});
    for (Range piece : pieces) {
        piece = trimmed(piece);
        if (piece.b >= piece.e)
            continue;
        const Range inner{piece.b + 1, piece.e - 1};
        if (kind(piece.b) == Kind::LParen && closeOf(piece.b, piece.e) == piece.e - 1 &&
            !opensSubquery(piece.b) && !hasTopLevelOr(inner))
            splitConjuncts(inner, out);
        else
            out.append(piece);
    }
}

// The qualifier of the column that a (+) at i marks, empty when there is none.
QString SqlRewriter::outerJoinQualifier(int i, int b) const
{
    const int column = prevSig(i, b);
    if (!isName(column))
        return {};
    const int dot = prevSig(column, b);
    if (dot < b || kind(dot) != Kind::Dot)
        return {};
    const int qualifier = prevSig(dot, b);
    return isName(qualifier) ? normalisedName(qualifier) : QString();
}

// Fills owner and deps; false when a (+) cannot be tied to exactly one FROM item.
bool SqlRewriter::classify(Conjunct& c, const QList<FromItem>& items) const
{
    // (+) marks of this level only: subqueries have their own.
    bool ok = true;
    const Range r = c.range;
    for (int i = r.b; i < r.e && ok; ++i) {
        if (kind(i) == Kind::LParen) {
            const int close = closeOf(i, r.e);
            if (close > 0 && opensSubquery(i))
                i = close;
        } else if (kind(i) == Kind::OuterJoin) {
            const int item = findItem(items, outerJoinQualifier(i, r.b));
            if (item < 0 || (c.owner >= 0 && c.owner != item))
                ok = false;
            c.owner = item;
        }
    }
    if (!ok || c.owner < 0)
        return ok;
    // Qualified column references: the qualifier is the next to last part of a dotted name
    // that is not called.
    for (int i = c.range.b; i < c.range.e; ++i) {
        if (!isName(i) || (i > 0 && kind(i - 1) == Kind::Dot))
            continue;
        int last = i;
        QList<int> parts{i};
        while (last + 2 < c.range.e && kind(last + 1) == Kind::Dot && isName(last + 2)) {
            last += 2;
            parts.append(last);
        }
        const int after = nextSig(last + 1, c.range.e);
        if (parts.size() >= 2 && !(after < c.range.e && kind(after) == Kind::LParen)) {
            const int item = findItem(items, normalisedName(parts[parts.size() - 2]));
            if (item >= 0 && item != c.owner && !c.deps.contains(item))
                c.deps.append(item);
        }
        i = last;
    }
    return true;
}

// Parses the FROM list; false when it holds ANSI joins or something else not a table or
// subquery with an optional alias.
bool SqlRewriter::parseFromItems(Range r, QList<FromItem>& items) const
{
    for (Range part : splitLevel(r.b, r.e, Kind::Comma)) {
        part = trimmed(part);
        if (part.b >= part.e)
            return false;
        bool join = false;
        for (int i = part.b; i < part.e && !join; ++i) {
            if (kind(i) == Kind::LParen) {
                const int c = closeOf(i, part.e);
                if (c > 0)
                    i = c;
            } else {
                join = isKw(i, "JOIN") || isKw(i, "ON") || isKw(i, "USING") || isKw(i, "NATURAL");
            }
        }
        if (join)
            return false;
        // The alias, else the table's own name; a subquery without alias cannot be referred to.
        FromItem item{part, {}};
        if (isName(part.e - 1))
            item.refName = normalisedName(part.e - 1);
        items.append(item);
    }
    return true;
}

// Rewrites the SELECT at s whose WHERE clause [whereKw, whereEnd) may tie FROM items together with
// (+); -1 when it holds none that can be rewritten, else the index to continue after.
int SqlRewriter::adaptOuterJoins(QString& out, int s, int fromKw, Range from, int whereKw, int whereEnd)
{
    QList<Range> ranges;
    splitConjuncts({whereKw + 1, whereEnd}, ranges);
    QList<FromItem> items;
    if (!parseFromItems(from, items))
        return -1;
    QList<Conjunct> conjuncts;
    bool anyOuter = false;
    for (const Range& r : ranges) {
        Conjunct c{r, -1, {}};
        if (!classify(c, items))
            return -1;
        anyOuter = anyOuter || c.owner >= 0;
        conjuncts.append(c);
    }
    if (!anyOuter)
        return -1;

    // Plain tables first, then each optional one once the tables its ON reads are joined.
    QList<bool> optional(items.size(), false);
    QList<QList<int>> deps(items.size());
    for (const Conjunct& c : conjuncts) {
        if (c.owner < 0)
            continue;
        optional[c.owner] = true;
        for (int d : c.deps)
            if (!deps[c.owner].contains(d))
                deps[c.owner].append(d);
    }
    QList<int> plain, pending;
    for (int k = 0; k < items.size(); ++k)
        (optional[k] ? pending : plain).append(k);
    if (plain.isEmpty())
        return -1;
    QList<bool> joined(items.size(), false);
    for (int k : plain)
        joined[k] = true;

    out += text(s);
    put(out, s + 1, fromKw, false);
    out += text(fromKw);
    out += u' ';
    for (int k = 0; k < plain.size(); ++k) {
        if (k > 0)
            out += QLatin1String(" CROSS JOIN ");
        out += render(items[plain[k]].range, false);
    }
    while (!pending.isEmpty()) {
        int pick = 0;
        for (int p = 0; p < pending.size(); ++p) {
            bool ready = true;
            for (int d : deps[pending[p]])
                ready = ready && joined[d];
            if (ready) {
                pick = p;
                break;
            }
        }
        const int item = pending.takeAt(pick);
        joined[item] = true;
        out += QLatin1String(" LEFT JOIN ");
        out += render(items[item].range, false);
        out += QLatin1String(" ON (");
        bool first = true;
        for (const Conjunct& c : conjuncts) {
            if (c.owner != item)
                continue;
            if (!first)
                out += QLatin1String(" AND ");
            out += render(c.range, true);
            first = false;
        }
        out += u')';
    }
    bool first = true;
    for (const Conjunct& c : conjuncts) {
        if (c.owner >= 0)
            continue;
        if (first) {
            out += u' ';
            out += text(whereKw);
            out += u' ';
        } else {
            out += QLatin1String(" AND ");
        }
        out += render(c.range, false);
        first = false;
    }
    // The blanks that separated WHERE from what follows.
    for (int k = prevSig(whereEnd, whereKw + 1) + 1; k < whereEnd; ++k)
        if (kind(k) == Kind::Whitespace)
            out += text(k);
    return whereEnd;
}

} // namespace db::sqladapter
