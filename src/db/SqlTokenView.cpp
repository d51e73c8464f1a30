/*
 * Splits the SQL once into tokens and builds a table pairing each parenthesis with its partner. It
 * also sets flags telling whether (+), DUAL or || occur at all. The rewriters built on it read
 * these instead of rescanning the text.
 */
#include "SqlTokenView.h"

namespace db::sqladapter {

SqlTokenView::SqlTokenView(const QString& sql) : mSrc(sql), mToks(tokenizeSql(sql)), mN(int(mToks.size()))
{
    // Entries stay -1 for unmatched parentheses; a stack pairs each ")" with the latest unclosed
    // "(", and a ")" arriving with an empty stack is left unpaired.
    mMatch.fill(-1, mN);
    QList<int> open;
    for (int i = 0; i < mN; ++i) {
        const Kind k = mToks[i].kind;
        if (k == Kind::LParen) {
            open.append(i);
        } else if (k == Kind::RParen && !open.isEmpty()) {
            const int o = open.takeLast();
            mMatch[o] = i;
            mMatch[i] = o;
        } else if (k == Kind::OuterJoin) {
            mHasOuterJoin = true;
        } else if (k == Kind::Identifier && isKw(i, "DUAL")) {
            mHasDual = true;
        } else if (k == Kind::Operator && text(i) == u"||") {
            mHasConcat = true;
        }
    }
}

QString SqlTokenView::normalisedName(int i) const
{
    if (kind(i) == Kind::QuotedIdentifier) {
        // Quoted names keep their case, and doubled quotes become one, e.g. "a""b" gives a"b.
        // Unquoted names are uppercased.
        QString s = text(i).mid(1).toString();
        if (s.endsWith(u'"'))
            s.chop(1);
        return s.replace(QLatin1String("\"\""), QLatin1String("\""));
    }
    return text(i).toString().toUpper();
}

QList<Range> SqlTokenView::splitLevel(int b, int e, Kind sep) const
{
    QList<Range> parts;
    int start = b;
    // Parenthesised groups are skipped whole. At least one part is always returned, so "a," yields
    // two parts, the second empty.
    for (int i = b; i < e; ++i) {
        if (kind(i) == Kind::LParen) {
            const int c = closeOf(i, e);
            if (c > 0)
                i = c;
        } else if (kind(i) == sep) {
            parts.append({start, i});
            start = i + 1;
        }
    }
    parts.append({start, e});
    return parts;
}

} // namespace db::sqladapter
