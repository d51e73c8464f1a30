/*
 * Turns filter conditions into one SQL condition with named parameters, and lists which operators
 * each data type offers and how they are labelled. Each condition becomes one bracketed part, and
 * the parts are joined with AND or OR. User values are never pasted into the text: they are bound
 * as :FLT_1, :FLT_2 and so on in result.values. Values are parsed by the field's type. The first
 * condition that fails to parse or does not fit its field clears the whole result and leaves only
 * an error message.
 */
#include "FilterSql.h"

#include "Catalogue.h"
#include "GridFields.h"

#include <QDateTime>
#include <QLocale>

namespace gridtools {

namespace {

// Prefixes each '!', '%' and '_' with '!' so that the user's text matches literally in a LIKE with
// ESCAPE '!'. For example, 50%_a!b becomes 50!%!_a!!b.
QString likeEscaped(const QString& value)
{
    QString out;
    out.reserve(value.size() + 4);
    for (const QChar c : value) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('!');
        out += c;
    }
    return out;
}

// Tries the formats in order and keeps the first valid date; an ISO form is accepted last. On
// failure, date is left invalid.
bool parseDate(const QString& text, QDate& date)
{
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid())
            return true;
    }
    return false;
}

// Same scheme for moments with a time part, with and without seconds. A bare day matches none of
// these formats, which lets buildFilterSql fall back to its whole-day handling.
bool parseDateTime(const QString& text, QDateTime& value)
{
    for (const char* format : {"dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm", "d.M.yyyy h:mm:ss", "d.M.yyyy h:mm",
                               "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm"}) {
        value = QDateTime::fromString(text, QString::fromLatin1(format));
        if (value.isValid())
            return true;
    }
    return false;
}

// Gives the SQL symbol for the six comparison operators and nullptr for the rest, which
// buildFilterSql handles before it asks here.
const char* comparison(FilterOperator op)
{
    switch (op) {
    case FilterOperator::Equal:
        return "=";
    case FilterOperator::NotEqual:
        return "<>";
    case FilterOperator::Less:
        return "<";
    case FilterOperator::Greater:
        return ">";
    case FilterOperator::LessOrEqual:
        return "<=";
    case FilterOperator::GreaterOrEqual:
        return ">=";
    default:
        return nullptr;
    }
}

} // namespace

// The first entry is the default operator for a new row in FilterDialog. Blobs can only be tested
// for emptiness, and every list ends with the two emptiness tests. Strings put Contains and
// StartsWith right after the equality tests, while other types list the ordering comparisons
// first.
QList<FilterOperator> filterOperatorsFor(db::DataType type)
{
    using O = FilterOperator;
    switch (type) {
    case db::DataType::Blob:
        return {O::IsEmpty, O::IsNotEmpty};
    case db::DataType::Boolean:
        return {O::Equal, O::NotEqual, O::IsEmpty, O::IsNotEmpty};
    case db::DataType::String:
        return {O::Equal,   O::NotEqual,    O::Contains,       O::StartsWith, O::Less,
                O::Greater, O::LessOrEqual, O::GreaterOrEqual, O::IsEmpty,    O::IsNotEmpty};
    default:
        return {O::Equal,          O::NotEqual, O::Less,       O::Greater, O::LessOrEqual,
                O::GreaterOrEqual, O::Contains, O::StartsWith, O::IsEmpty, O::IsNotEmpty};
    }
}

// Comparison symbols are shown as they are; word operators come from the catalogue.
QString filterOperatorText(FilterOperator op, int langId)
{
    switch (op) {
    case FilterOperator::Equal:
        return QStringLiteral("=");
    case FilterOperator::NotEqual:
        return QStringLiteral("<>");
    case FilterOperator::Less:
        return QStringLiteral("<");
    case FilterOperator::Greater:
        return QStringLiteral(">");
    case FilterOperator::LessOrEqual:
        return QStringLiteral("<=");
    case FilterOperator::GreaterOrEqual:
        return QStringLiteral(">=");
    case FilterOperator::Contains:
        return lang::tr(u"tevstrContains");
    case FilterOperator::StartsWith:
        return lang::tr(u"tevstrStartsWith");
    case FilterOperator::IsEmpty:
        return lang::tr(u"tevstrEmpty");
    case FilterOperator::IsNotEmpty:
        return lang::tr(u"tevstrNotEmpty");
    }
    return {};
}

FilterSql buildFilterSql(const QList<FilterCondition>& conditions, bool useOr, bool caseSensitive, int langId)
{
    FilterSql result;
    // An empty condition list yields kNoFilterText with no parameters and no error.
    if (conditions.isEmpty()) {
        result.text = QString::fromLatin1(kNoFilterText);
        return result;
    }
    QStringList parts;
    int n = 0;
    // Each call stores the value under the next name and returns its placeholder. Numbering runs
    // across all conditions: the first bound value is :FLT_1, the second :FLT_2, and so on.
    auto bind = [&](const QVariant& value) {
        const QString name = QStringLiteral("FLT_%1").arg(++n);
        result.values.insert(name, value);
        return QLatin1Char(':') + name;
    };
    // Drops everything built so far and returns a copy that carries only the message, so a caller
    // never gets a partial condition.
    auto fail = [&](const QString& message) {
        result.text.clear();
        result.values.clear();
        result.error = message;
        return result;
    };

    for (const FilterCondition& c : conditions) {
        const QString field = sqlIdentifier(c.fieldName);
        // Error messages name the field by its trimmed label, or by its name when it has no label.
        const QString shown = c.label.trimmed().isEmpty() ? c.fieldName : c.label.trimmed();
        // Non-string fields are cast to VARCHAR so that Contains and StartsWith can apply LIKE to
        // them.
        const QString asText =
            c.type == db::DataType::String ? field : QStringLiteral("CAST(%1 AS VARCHAR)").arg(field);
        switch (c.op) {
        // Emptiness needs no value and is handled first. For strings, NULL and '' both count as
        // empty through COALESCE; other types are empty only when NULL.
        case FilterOperator::IsEmpty:
            parts << (c.type == db::DataType::String ? QStringLiteral("COALESCE(%1, '') = ''").arg(field)
                                                     : QStringLiteral("%1 IS NULL").arg(field));
            continue;
        case FilterOperator::IsNotEmpty:
            parts << (c.type == db::DataType::String ? QStringLiteral("COALESCE(%1, '') <> ''").arg(field)
                                                     : QStringLiteral("%1 IS NOT NULL").arg(field));
            continue;
        default:
            break;
        }
        // Rejects an operator that the field's type does not list, such as Contains on a Blob
        // field.
        if (!filterOperatorsFor(c.type).contains(c.op))
            return fail(lang::tr(u"tevstrConditionNotForField").arg(shown));
        if (c.value.isEmpty())
            return fail(lang::tr(u"tevstrNoValueForField").arg(shown));
        // Contains wraps the escaped value in % on both sides, while StartsWith puts % only after
        // it. When case is ignored, both sides are upper-cased. A value ab gives %ab% or ab%.
        if (c.op == FilterOperator::Contains || c.op == FilterOperator::StartsWith) {
            const QString pattern = (c.op == FilterOperator::Contains ? QStringLiteral("%") : QString()) +
                                    likeEscaped(c.value) + QStringLiteral("%");
            const QString param = bind(pattern);
            parts << (caseSensitive
                          ? QStringLiteral("%1 LIKE %2 ESCAPE '!'").arg(asText, param)
                          : QStringLiteral("UPPER(%1) LIKE UPPER(%2) ESCAPE '!'").arg(asText, param));
            continue;
        }
        // Only the six comparisons reach this point, so comparison never returns nullptr here.
        const QString op = QString::fromLatin1(comparison(c.op));
        const QString trimmed = c.value.trimmed();
        // The error text quotes the value as typed, before trimming.
        const QString bad = lang::tr(u"tevstrWrongValueForField").arg(c.value, shown);
        switch (c.type) {
        // The trimmed text must be a whole number in plain digits. For example, 42 and -7 bind as
        // 64-bit integers, while 4.0 or 1 000 fail.
        case db::DataType::Integer: {
            bool ok = false;
            const qlonglong v = trimmed.toLongLong(&ok);
            if (!ok)
                return fail(bad);
            parts << QStringLiteral("%1 %2 %3").arg(field, op, bind(v));
            break;
        }
        // Accepts a comma or a full stop as the decimal separator and ignores spaces, then reads
        // the result in the C locale. For example, 1 234,5 becomes 1234.5.
        case db::DataType::Float: {
            bool ok = false;
            QString t = trimmed;
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            t.remove(QLatin1Char(' '));
            const double v = QLocale::c().toDouble(t, &ok);
            if (!ok)
                return fail(bad);
            parts << QStringLiteral("%1 %2 %3").arg(field, op, bind(v));
            break;
        }
        case db::DataType::Date: {
            QDate d;
            if (!parseDate(trimmed, d))
                return fail(bad);
            parts << QStringLiteral("%1 %2 %3").arg(field, op, bind(d));
            break;
        }
        // A full date and time is compared directly. A bare day is widened to the interval from
        // its midnight to the next one, so Greater means from the next midnight on and LessOrEqual
        // means before it.
        case db::DataType::DateTime: {
            QDateTime dt;
            QDate day;
            if (parseDateTime(trimmed, dt)) {
                parts << QStringLiteral("%1 %2 %3").arg(field, op, bind(dt));
            } else if (parseDate(trimmed, day)) {
                // A day given for a moment means the whole day.
                const QDateTime from(day, QTime(0, 0));
                const QDateTime to(day.addDays(1), QTime(0, 0));
                // For a day D, Equal binds both midnights and tests D 00:00 <= field < D+1 00:00,
                // and NotEqual negates that. Less keeps moments before D's midnight, and
                // GreaterOrEqual keeps those from it on.
                switch (c.op) {
                case FilterOperator::Equal: {
                    const QString a = bind(from), b = bind(to);
                    parts << QStringLiteral("%1 >= %2 AND %1 < %3").arg(field, a, b);
                    break;
                }
                case FilterOperator::NotEqual: {
                    const QString a = bind(from), b = bind(to);
                    parts << QStringLiteral("NOT (%1 >= %2 AND %1 < %3)").arg(field, a, b);
                    break;
                }
                case FilterOperator::Less:
                    parts << QStringLiteral("%1 < %2").arg(field, bind(from));
                    break;
                case FilterOperator::GreaterOrEqual:
                    parts << QStringLiteral("%1 >= %2").arg(field, bind(from));
                    break;
                case FilterOperator::Greater:
                    parts << QStringLiteral("%1 >= %2").arg(field, bind(to));
                    break;
                case FilterOperator::LessOrEqual:
                    parts << QStringLiteral("%1 < %2").arg(field, bind(to));
                    break;
                default:
                    break;
                }
            } else {
                return fail(bad);
            }
            break;
        }
        // After trimming and lower-casing, accepts 1, true, yes and the listed Cyrillic word as
        // true, and 0, false, no and its listed counterpart as false. Anything else fails.
        case db::DataType::Boolean: {
            const QString t = trimmed.toLower();
            bool v;
            if (t == QLatin1String("1") || t == QLatin1String("true") || t == QStringLiteral("да") ||
                t == QLatin1String("yes"))
                v = true;
            else if (t == QLatin1String("0") || t == QLatin1String("false") || t == QStringLiteral("нет") ||
                     t == QLatin1String("no"))
                v = false;
            else
                return fail(bad);
            // As text, so that the server takes it for a boolean.
            parts
                << QStringLiteral("%1 %2 %3").arg(field, op, bind(QString::fromLatin1(v ? "true" : "false")));
            break;
        }
        default:
            // Remaining types bind the text as typed, untrimmed.
            parts << QStringLiteral("%1 %2 %3").arg(field, op, bind(c.value));
            break;
        }
    }
    // Each part is bracketed and the whole is wrapped once more, so two conditions joined by OR
    // read ((a) OR (b)) and keep their grouping inside a larger expression.
    QString text = QStringLiteral("(");
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += useOr ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        text += QLatin1Char('(') + parts[i] + QLatin1Char(')');
    }
    text += QLatin1Char(')');
    result.text = text;
    return result;
}

} // namespace gridtools
