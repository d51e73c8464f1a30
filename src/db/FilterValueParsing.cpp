#include "FilterProgram.h"

#include <cmath>

namespace db::filterexpr {

bool parseNumber(QStringView text, Number& n)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    n.i = text.toLongLong(&ok);
    if (ok) {
        n.isInt = true;
        n.d = double(n.i);
        return true;
    }
    n.isInt = false;
    n.d = text.toDouble(&ok);
    // toDouble also reads "nan" and "inf", which nobody means as a number here.
    return ok && std::isfinite(n.d);
}

QDate parseDate(const QString& text)
{
    QDate date = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    // QDate's ISO reading ignores whatever follows the date; the time part is not ours to drop.
    if (!date.isValid() && text.size() == 10)
        date = QDate::fromString(text, Qt::ISODate);
    return date;
}

QTime parseTime(const QString& text)
{
    for (const auto* format : {"h:mm:ss", "h:mm", "h:mm:ss.zzz"}) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return {};
}

// "dd.MM.yyyy[ hh:mm[:ss]]" or ISO 8601 (with 'T' or a blank, optionally with an offset).
bool parseMoment(QStringView text, Moment& m)
{
    const QString s = text.trimmed().toString();
    if (s.size() < 8)
        return false;
    const qsizetype blank = s.indexOf(QLatin1Char(' '));
    const QDate date = parseDate(blank < 0 ? s : s.left(blank));
    if (date.isValid()) {
        QTime time(0, 0);
        if (blank >= 0) {
            time = parseTime(s.mid(blank + 1).trimmed());
            if (!time.isValid())
                return false;
        }
        m = {true, date, time, {}};
        return true;
    }
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        return false;
    if (dt.timeSpec() == Qt::LocalTime)
        m = {true, dt.date(), dt.time(), {}};
    else
        m = {false, {}, {}, dt};
    return true;
}
} // namespace db::filterexpr
