/*
 * Turns a statement that is only a block calling one routine into a CALL. The tokens must come in
 * a fixed order: BEGIN, a dotted name, an optional argument list, a semicolon, END, then only
 * semicolons. The first mismatch returns false. On success, routine, callArgs, text, kind and
 * params of r are filled.
 */
#include "SqlRewriter.h"

namespace db::sqladapter {

// "begin [X.][PKG.]NAME[(args)]; end;"
bool SqlRewriter::adaptProcedureCall(AdaptedSql& r)
{
    int i = nextSig(0, mN);
    if (!isKw(i, "BEGIN"))
        return false;
    i = nextSig(i + 1, mN);
    if (i >= mN || kind(i) != Kind::Identifier)
        return false;
    QStringList parts{text(i).toString().toLower()};
    ++i;
    while (i + 1 < mN && kind(i) == Kind::Dot && kind(i + 1) == Kind::Identifier) {
        parts.append(text(i + 1).toString().toLower());
        i += 2;
    }
    // A bare name or four parts is refused, e.g. "begin p; end;" returns false.
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    i = nextSig(i, mN);
    Range args{0, 0};
    if (i < mN && kind(i) == Kind::LParen) {
        const int c = closeOf(i, mN);
        if (c < 0)
            return false;
        args = {i + 1, c};
        i = nextSig(c + 1, mN);
    }
    if (i >= mN || kind(i) != Kind::Semicolon)
        return false;
    i = nextSig(i + 1, mN);
    if (!isKw(i, "END"))
        return false;
    i = nextSig(i + 1, mN);
    while (i < mN && kind(i) == Kind::Semicolon)
        i = nextSig(i + 1, mN);
    if (i != mN)
        return false;

    // X.PKG.NAME maps to x.pkg__name. A pair whose first part is tev_utils maps to
    // tev_utils__name; any other pair keeps schema.name.
    if (parts.size() == 3)
        r.routine = parts[0] + QLatin1Char('.') + parts[1] + QLatin1String("__") + parts[2];
    else if (parts[0] == QLatin1String("tev_utils"))
        r.routine = parts[0] + QLatin1String("__") + parts[1];
    else
        r.routine = parts[0] + QLatin1Char('.') + parts[1];

    QStringList rendered;
    // Empty parentheses give no arguments. Otherwise each argument adds one callArgs entry: a lone
    // bind gives its text without the first character, anything else an empty string.
    if (trimmed(args).b < args.e) {
        for (const Range& a : splitLevel(args.b, args.e, Kind::Comma)) {
            const Range t = trimmed(a);
            r.callArgs.append(t.e - t.b == 1 && kind(t.b) == Kind::Bind ? text(t.b).mid(1).toString()
                                                                        : QString());
            rendered.append(render(a, false));
        }
    }
    r.kind = AdaptedSql::Kind::ProcedureCall;
    r.text = QLatin1String("CALL ") + r.routine + QLatin1Char('(') + rendered.join(QLatin1String(", ")) +
             QLatin1Char(')');
    r.params = mParams;
    return true;
}

} // namespace db::sqladapter
