#pragma once

// Every row of every table of a portal schema as text, and the differences between two such
// dumps as readable lines: what a window changed in the database, column by column.
//
// A changed column:  tev_configs[PSW_MIN_LENGTH].param_val: "8" → "5"
// An added row:      tev_events_journal+ {event_type_id: "6", object_name: "PSW_MIN_LENGTH", ...}
// A removed row:     tev_max_limits- [4,1] {max_day_limit: "10040.000", ...}
// Rows are matched by their primary key (the whole row for a table without one); added and removed
// rows leave out empty columns and the columns the database fills itself (journal id, time, user, and
// what it derives from the journalled object).

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <libpq-fe.h>
#include <stdexcept>

namespace tabledump {

struct Table
{
    QStringList key; // primary-key columns; empty: the whole row is the key
    QList<QJsonObject> rows;
};
using Dump = QMap<QString, Table>;

// Columns an added row is shown without: the database makes them up (id, time, user) or derives them
// from the row's object (the journal's emitent, filial, kind of client and owner).
inline const QSet<QString>& leftOutColumns()
{
    static const QSet<QString> columns = {
        QStringLiteral("tev_events_journal.journal_id"), QStringLiteral("tev_events_journal.journal_date"),
        QStringLiteral("tev_events_journal.user_name"),  QStringLiteral("tev_events_journal.emitent_id"),
        QStringLiteral("tev_events_journal.filial_id"),  QStringLiteral("tev_events_journal.cln_type"),
        QStringLiteral("tev_events_journal.owner_name")};
    return columns;
}

inline QString queryValue(PGconn* conn, const QString& sql)
{
    PGresult* r = PQexec(conn, sql.toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    const QString value = ok && PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    const QString error = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    if (!ok)
        throw std::runtime_error(("dump query failed: " + error + "\n" + sql).toStdString());
    return value;
}

// Reads the tables of `schema` (only those named, when some are), each row with every column as text.
inline Dump read(const QString& conninfo, const QString& schema = QStringLiteral("tev"),
                 const QStringList& only = {})
{
    PGconn* conn = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn));
        PQfinish(conn);
        throw std::runtime_error(("dump connection failed: " + message).toStdString());
    }
    Dump dump;
    try {
        const QStringList tables =
            only.isEmpty()
                ? queryValue(conn, QStringLiteral("SELECT string_agg(tablename, ',' ORDER BY tablename) "
                                                  "FROM pg_tables WHERE schemaname = '%1'")
                                       .arg(schema))
                      .split(QLatin1Char(','), Qt::SkipEmptyParts)
                : only;
        for (const QString& table : tables) {
            const QString name = schema + QLatin1Char('.') + table;
            Table t;
            t.key = queryValue(conn,
                               QStringLiteral("SELECT string_agg(a.attname, ',' ORDER BY "
                                              "array_position(i.indkey::int2[], a.attnum)) FROM pg_index i "
                                              "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = "
                                              "ANY (i.indkey) WHERE i.indrelid = '%1'::regclass AND "
                                              "i.indisprimary")
                                   .arg(name))
                        .split(QLatin1Char(','), Qt::SkipEmptyParts);
            // Every column as its text, ordered by all of them.
            const QString rows = queryValue(
                conn, QStringLiteral(
                          "SELECT coalesce(json_agg(r ORDER BY r::text COLLATE \"C\"), '[]')::text FROM "
                          "(SELECT (SELECT jsonb_object_agg(key, value) FROM jsonb_each_text(to_jsonb(t))) "
                          "AS r FROM %1 t) s")
                          .arg(name));
            for (const QJsonValue& row : QJsonDocument::fromJson(rows.toUtf8()).array())
                t.rows.append(row.toObject());
            dump.insert(table, t);
        }
    } catch (...) {
        PQfinish(conn);
        throw;
    }
    PQfinish(conn);
    return dump;
}

// A value as the change lines show it: quoted, with line ends, tabs and spaces other than the blank
// made visible; a long text by its ends, its length and a digest of the whole.
inline QString shown(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("null");
    const QString text = value.toString();
    auto escaped = [](const QString& s) {
        QString out;
        for (QChar c : s) {
            if (c == QLatin1Char('\r'))
                out += QStringLiteral("\\r");
            else if (c == QLatin1Char('\n'))
                out += QStringLiteral("\\n");
            else if (c == QLatin1Char('\t'))
                out += QStringLiteral("\\t");
            else if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                out += QLatin1Char('\\') + c;
            else if ((c.isSpace() && c != QLatin1Char(' ')) || !c.isPrint())
                out += QStringLiteral("\\u") +
                       QString::number(c.unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper();
            else
                out += c;
        }
        return out;
    };
    if (text.size() <= 60)
        return QLatin1Char('"') + escaped(text) + QLatin1Char('"');
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().left(8));
    return QStringLiteral("\"%1…%2\" (%3 chars, %4)")
        .arg(escaped(text.left(24)), escaped(text.right(12)))
        .arg(text.size())
        .arg(digest);
}

// An added or removed row: its columns with a value, made-up ones left out.
inline QString shownRow(const QString& table, const QJsonObject& row)
{
    QStringList parts;
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (it.value().isNull() || leftOutColumns().contains(table + QLatin1Char('.') + it.key()))
            continue;
        parts << it.key() + QStringLiteral(": ") + shown(it.value());
    }
    parts.sort();
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

inline QString keyOf(const Table& t, const QJsonObject& row)
{
    if (t.key.isEmpty())
        return QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact));
    QStringList parts;
    for (const QString& column : t.key)
        parts << row.value(column).toString();
    return parts.join(QLatin1Char(','));
}

// What happened between two dumps, one line per changed column, added row or removed row, sorted.
inline QStringList changes(const Dump& before, const Dump& after)
{
    QStringList lines;
    QStringList tables = before.keys() + after.keys();
    tables.removeDuplicates();
    for (const QString& table : tables) {
        const Table a = before.value(table);
        const Table b = after.value(table);
        const Table& shape = b.rows.isEmpty() ? a : b;
        QMap<QString, QJsonObject> old, now;
        for (const QJsonObject& row : a.rows)
            old.insert(keyOf(shape, row), row);
        for (const QJsonObject& row : b.rows)
            now.insert(keyOf(shape, row), row);
        for (auto it = old.begin(); it != old.end(); ++it) {
            if (!now.contains(it.key())) {
                lines << table + QStringLiteral("- ") +
                             (shape.key.isEmpty() ? QString()
                                                  : QLatin1Char('[') + it.key() + QStringLiteral("] ")) +
                             shownRow(table, it.value());
                continue;
            }
            const QJsonObject& was = it.value();
            const QJsonObject& is = now.value(it.key());
            QStringList columns = was.keys() + is.keys();
            columns.removeDuplicates();
            for (const QString& column : columns)
                if (was.value(column) != is.value(column))
                    lines << QStringLiteral("%1[%2].%3: %4 → %5")
                                 .arg(table, it.key(), column, shown(was.value(column)),
                                      shown(is.value(column)));
        }
        for (auto it = now.begin(); it != now.end(); ++it)
            if (!old.contains(it.key()))
                lines << table + QStringLiteral("+ ") + shownRow(table, it.value());
    }
    lines.sort();
    return lines;
}

// Pairs expected lines with the changes found. "<any>" in an expected line stands for any text (an
// id or a time the database makes up); a line that begins with "?" may be found or not. Returns what
// was expected and did not happen, and what happened and was not expected.
struct Mismatch
{
    QStringList missing;
    QStringList unexpected;
    bool empty() const { return missing.isEmpty() && unexpected.isEmpty(); }
};

inline bool matches(const QString& expected, const QString& line)
{
    const QStringList pieces = expected.split(QStringLiteral("<any>"));
    if (pieces.size() == 1)
        return expected == line;
    if (!line.startsWith(pieces.first()) || !line.endsWith(pieces.last()))
        return false;
    qsizetype at = pieces.first().size();
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
        at = line.indexOf(pieces[i], at);
        if (at < 0)
            return false;
        at += pieces[i].size();
    }
    return at <= line.size() - pieces.last().size();
}

inline Mismatch compare(const QStringList& expected, QStringList found)
{
    Mismatch m;
    for (const QString& entry : expected) {
        const bool optional = entry.startsWith(QLatin1Char('?'));
        const QString line = optional ? entry.mid(1) : entry;
        qsizetype at = -1;
        for (qsizetype i = 0; i < found.size() && at < 0; ++i)
            if (matches(line, found[i]))
                at = i;
        if (at >= 0)
            found.removeAt(at);
        else if (!optional)
            m.missing << line;
    }
    m.unexpected = found;
    return m;
}

} // namespace tabledump
