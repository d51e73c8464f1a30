#include "SqlRewriter.h"

namespace db::sqladapter {

// "ALTER USER u IDENTIFIED BY "p"" (or p unquoted), the password read from the raw text.
bool SqlRewriter::adaptAlterUser(AdaptedSql& r) const
{
    const int alter = nextSig(0, mN);
    const int user = nextSig(alter + 1, mN);
    const int name = nextSig(user + 1, mN);
    const int identified = nextSig(name + 1, mN);
    const int by = nextSig(identified + 1, mN);
    if (!isKw(alter, "ALTER") || !isKw(user, "USER") || !isName(name) || !isKw(identified, "IDENTIFIED"))
        return false;
    QString role = text(name).toString();
    if (kind(name) == Kind::QuotedIdentifier)
        role = role.mid(1, role.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    else
        role = role.toLower();
    // A password change that cannot be read is never sent as written: the password would
    // reach the server's log in clear. An empty password makes the session refuse it.
    r.kind = AdaptedSql::Kind::AlterUserPassword;
    r.text.clear();
    r.role = role;
    r.password.clear();
    if (!isKw(by, "BY"))
        return true;
    const qsizetype n = mSrc.size();
    qsizetype p = mToks[by].pos + mToks[by].len;
    while (p < n && mSrc[p].isSpace())
        ++p;
    QString password;
    if (p < n && mSrc[p] == u'"') {
        ++p;
        for (;; ++p) {
            if (p >= n)
                return true;
            if (mSrc[p] == u'"') {
                if (p + 1 < n && mSrc[p + 1] == u'"') {
                    password += u'"';
                    ++p;
                    continue;
                }
                ++p;
                break;
            }
            password += mSrc[p];
        }
    } else {
        while (p < n && !mSrc[p].isSpace())
            password += mSrc[p++];
        while (password.endsWith(u';'))
            password.chop(1);
    }
    for (; p < n; ++p)
        if (!mSrc[p].isSpace() && mSrc[p] != u';')
            return true;
    r.password = password;
    return true;
}

} // namespace db::sqladapter
