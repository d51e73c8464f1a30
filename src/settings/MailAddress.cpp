/*
 * Checks e-mail fields piece by piece. Split cuts a field into addresses, IsAddress finds the bare
 * address inside an optional display part, and isBareAddress checks its local part and domain.
 * FirstBad joins these to return the first piece that fails.
 */
#include "MailAddress.h"

namespace mailaddress {

namespace {

bool isDomainLabel(QStringView label)
{
    // A label may hold letters and digits of any script, hyphens and underscores, but it may not
    // start or end with a hyphen.
    if (label.isEmpty() || label.startsWith(u'-') || label.endsWith(u'-'))
        return false;
    for (QChar c : label)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            return false;
    return true;
}

bool isDomain(QStringView domain)
{
    // An address literal such as [192.0.2.1].
    if (domain.startsWith(u'[') && domain.endsWith(u']'))
        return domain.size() > 2 && !domain.mid(1, domain.size() - 2).contains(u'[') &&
               !domain.mid(1, domain.size() - 2).contains(u']');
    // An empty label, as in "a..b" or after a trailing dot, fails; a single label such as
    // "localhost" passes.
    for (QStringView label : domain.split(u'.'))
        if (!isDomainLabel(label))
            return false;
    return true;
}

bool isLocalPart(QStringView local)
{
    if (local.isEmpty())
        return false;
    if (local.size() >= 2 && local.startsWith(u'"') && local.endsWith(u'"'))
        return !local.mid(1, local.size() - 2).contains(u'"');
    if (local.startsWith(u'.') || local.endsWith(u'.') || local.contains(u".."))
        return false;
    static const QString forbidden = QStringLiteral("<>()[]\\,;:@\"");
    for (QChar c : local)
        if (c.isSpace() || forbidden.contains(c) || c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool isBareAddress(QStringView address)
{
    // The last @ divides the two parts, so a quoted local part may itself hold an @; an @ at the
    // very start fails.
    const qsizetype at = address.lastIndexOf(u'@');
    return at > 0 && isLocalPart(address.left(at)) && isDomain(address.mid(at + 1));
}

} // namespace

QStringList Split(const QString& field)
{
    QStringList pieces;
    QString piece;
    bool quoted = false;
    int angle = 0;
    const auto flush = [&] {
        const QString t = piece.trimmed();
        if (!t.isEmpty())
            pieces.append(t);
        piece.clear();
    };
    // The quote state toggles on each double quote, and the angle depth counts < against >, so a
    // comma inside a quoted display name or inside angle brackets does not split the field.
    for (QChar c : field) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'<')
            ++angle;
        else if (!quoted && c == u'>' && angle > 0)
            --angle;
        if (!quoted && angle == 0 && (c == u';' || c == u',')) {
            flush();
            continue;
        }
        piece += c;
    }
    flush();
    return pieces;
}

bool IsAddress(const QString& text)
{
    const QString t = text.trimmed();
    // The angle bracket that opens the address, outside a quoted display part.
    qsizetype open = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < t.size() && open < 0; ++i) {
        if (t[i] == u'"')
            quoted = !quoted;
        else if (!quoted && t[i] == u'<')
            open = i;
    }
    // An unclosed quote fails at once.
    if (quoted)
        return false;
    if (open < 0)
        return isBareAddress(t);
    if (!t.endsWith(u'>'))
        return false;
    const QStringView address = QStringView(t).mid(open + 1, t.size() - open - 2).trimmed();
    return !address.contains(u'<') && !address.contains(u'>') && isBareAddress(address);
}

QString FirstBad(const QString& field)
{
    for (const QString& piece : Split(field))
        if (!IsAddress(piece))
            return piece;
    return {};
}

} // namespace mailaddress
