#include "SqlAdapter.h"

#include "SqlRewriter.h"

// The rewrites run in one pass over the tokens: put copies them to the output and hands each
// place a rewrite may start at to the family that owns it.
namespace db {

AdaptedSql adaptOracleSql(const QString& sql)
{
    return sqladapter::SqlRewriter(sql).run();
}

namespace sqladapter {

SqlRewriter::SqlRewriter(const QString& sql) : SqlTokenView(sql)
{
    if (mHasConcat)
        findConcatChains();
}

AdaptedSql SqlRewriter::run()
{
    AdaptedSql r;
    if (adaptProcedureCall(r) || adaptAlterUser(r))
        return r;
    r.text.reserve(mSrc.size() + mSrc.size() / 4);
    put(r.text, 0, mN, false);
    r.params = mParams;
    return r;
}

QString SqlRewriter::bindRef(int i)
{
    const QString name = text(i).mid(1).toString();
    const QString key = name.toCaseFolded();
    int index = mBindIndex.value(key, 0);
    if (index == 0) {
        mParams.append(name);
        index = int(mParams.size());
        mBindIndex.insert(key, index);
    }
    return QLatin1Char('$') + QString::number(index);
}

// Appends the rewritten tokens [b, e). drop leaves out the (+) marks of this query level.
void SqlRewriter::put(QString& out, int b, int e, bool drop)
{
    for (int i = b; i < e;) {
        if (!mChainAt.isEmpty() && mChainAt[i] >= 0) {
            const ConcatChain& chain = mChains[mChainAt[i]];
            if (chain.e <= e) {
                putConcat(out, chain, drop);
                i = chain.e;
                continue;
            }
        }
        switch (kind(i)) {
        case Kind::Bind:
            out += bindRef(i);
            ++i;
            continue;
        case Kind::OuterJoin:
            if (!drop)
                out += text(i);
            else if (i > b && kind(i - 1) == Kind::Whitespace && out.endsWith(text(i - 1)) &&
                     !(i - 2 >= b && kind(i - 2) == Kind::LineComment))
                out.chop(text(i - 1).size()); // "b.k (+)" becomes "b.k"
            ++i;
            continue;
        case Kind::LParen: {
            const int c = closeOf(i, e);
            if (c > 0 && opensSubquery(i)) {
                out += u'(';
                put(out, i + 1, c, false);
                out += u')';
                if (mMissingAlias.contains(c)) {
                    // PostgreSQL before 16 wants a name for every subquery in FROM.
                    out += QLatin1String(" AS _sub") + QString::number(++mAliasCount);
                }
                i = c + 1;
                continue;
            }
            break;
        }
        case Kind::Identifier: {
            const int next = rewriteName(out, i, e, drop);
            if (next > i) {
                i = next;
                continue;
            }
            break;
        }
        default:
            break;
        }
        out += text(i);
        ++i;
    }
}

// The rewritten range without its surrounding blanks; a trailing line comment keeps its line
// break so that text appended after it is not commented out.
QString SqlRewriter::render(Range r, bool drop)
{
    while (r.b < r.e && kind(r.b) == Kind::Whitespace)
        ++r.b;
    while (r.e > r.b && kind(r.e - 1) == Kind::Whitespace)
        --r.e;
    QString s;
    put(s, r.b, r.e, drop);
    if (r.e > r.b && kind(r.e - 1) == Kind::LineComment)
        s += u'\n';
    return s;
}

// Rewrites what starts at identifier i; returns the index after it, or -1 to copy i as is.
int SqlRewriter::rewriteName(QString& out, int i, int e, bool drop)
{
    if (isKw(i, "SELECT"))
        return adaptSelect(out, i, e);
    const int before = prevSig(i, 0);
    if (before >= 0 && kind(before) == Kind::Dot)
        return -1;
    if (isKw(i, "NVL"))
        return adaptNvl(out, i, e);
    if (isKw(i, "DECODE"))
        return adaptDecode(out, i, e, drop);
    return adaptPackageFunction(out, i, e);
}

} // namespace sqladapter

} // namespace db
