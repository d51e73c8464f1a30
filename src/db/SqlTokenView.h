#pragma once

#include "SqlTokenizer.h"

#include <QList>
#include <QString>
#include <QStringView>

// Internal to the Oracle-dialect rewrites of SqlAdapter: what they all read of a text.
namespace db::sqladapter {

using Kind = SqlToken::Kind;

// Tokens [b, e).
struct Range
{
    int b = 0;
    int e = 0;
};

// The tokens of one text with their parentheses matched, and the questions every rewrite asks
// of them.
class SqlTokenView
{
public:
    explicit SqlTokenView(const QString& sql);

    QStringView text(int i) const { return mToks[i].text(mSrc); }
    Kind kind(int i) const { return mToks[i].kind; }
    bool isName(int i) const
    {
        return i >= 0 && i < mN && (kind(i) == Kind::Identifier || kind(i) == Kind::QuotedIdentifier);
    }
    bool isKw(int i, const char* kw) const
    {
        return i >= 0 && i < mN && kind(i) == Kind::Identifier &&
               text(i).compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    // First non-blank token at or after i, e when none before e.
    int nextSig(int i, int e) const
    {
        while (i < e && mToks[i].isBlank())
            ++i;
        return i;
    }
    // Last non-blank token before i, b - 1 when none from b.
    int prevSig(int i, int b) const
    {
        --i;
        while (i >= b && mToks[i].isBlank())
            --i;
        return i;
    }
    // The closing parenthesis of an opening one at i when it lies before e, else -1.
    int closeOf(int i, int e) const
    {
        const int c = mMatch[i];
        return c > i && c < e ? c : -1;
    }
    bool opensSubquery(int i) const
    {
        const int j = nextSig(i + 1, mN);
        return isKw(j, "SELECT") || isKw(j, "WITH");
    }
    Range trimmed(Range r) const
    {
        r.b = nextSig(r.b, r.e);
        r.e = prevSig(r.e, r.b) + 1;
        return r;
    }
    // Oracle's name comparison: unquoted names upper-cased, quoted ones exact.
    QString normalisedName(int i) const;
    // Splits [b, e) at separators of one kind that lie outside parentheses.
    QList<Range> splitLevel(int b, int e, Kind sep) const;

protected:
    const QString& mSrc;
    QList<SqlToken> mToks;
    int mN;
    QList<int> mMatch;
    // What the text holds at all, so that a rewrite it cannot need is not looked for.
    bool mHasOuterJoin = false;
    bool mHasDual = false;
    bool mHasConcat = false;
};

} // namespace db::sqladapter
