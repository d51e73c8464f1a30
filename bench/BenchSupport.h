/*
 * Helpers shared by the benchmarks. They read the connection string and the emitent id from the
 * environment, open a db::Session from that string, time a piece of work in nanoseconds and take a
 * median of such times. They also prepare the clients query with the same macros and parameters
 * the main window uses. Only benchEmitent checks the environment and exits, so a benchmark calls
 * it before connectBenchDatabase.
 */
#pragma once

// What every benchmark of bench/ shares: the bench database from bench/run's environment and the
// clients list of the large emitent it fills.
#include "PortalCodec.h"
#include "Query.h"
#include "Session.h"
#include "core/SharedQueryTexts.h"

#include <QElapsedTimer>
#include <QMap>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

// Splits a "key=value key=value" string on spaces and cuts each part at its first '=', so
// "password=a=b" gives key "password" and value "a=b". A part without '=' becomes a key with an
// empty value. For a repeated key the last one wins, because QMap::insert replaces.
inline QMap<QString, QString> parseConninfo(const QString& conninfo)
{
    QMap<QString, QString> kv;
    for (const QString& part : conninfo.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        kv.insert(part.section(QLatin1Char('='), 0, 0), part.section(QLatin1Char('='), 1));
    return kv;
}

inline QString conninfo()
{
    return qEnvironmentVariable("TEV_BENCH_CONNINFO");
}

// The emitent bench/run filled with 100,000 clients; exits when the environment is not set.
inline int benchEmitent()
{
    // qEnvironmentVariableIntValue gives 0 both when the variable is unset and when it is not a
    // number, so the single check below covers both cases.
    const int emitent = qEnvironmentVariableIntValue("TEV_BENCH_EMITENT");
    if (conninfo().isEmpty() || emitent == 0) {
        std::fprintf(stderr, "TEV_BENCH_CONNINFO and TEV_BENCH_EMITENT must be set (bench/run sets them)\n");
        std::exit(2);
    }
    return emitent;
}

inline std::unique_ptr<db::Session> connectBenchDatabase()
{
    // Keys missing from the string come back from value() as empty text, so only the slots of
    // those keys stay blank. For example, host=localhost port=5432 dbname=bench gives the server
    // "localhost:5432/bench".
    const auto kv = parseConninfo(conninfo());
    auto session = std::make_unique<db::Session>();
    session->setServer(
        QStringLiteral("%1:%2/%3").arg(kv.value("host"), kv.value("port"), kv.value("dbname")));
    session->setUsername(kv.value("user"));
    session->setPassword(kv.value("password"));
    session->connect();
    return session;
}

// Takes the vector by value, so sorting leaves the caller's vector untouched. For an even count it
// returns the upper middle value: {1,2,3,4} gives index 2, which holds 3. The vector must not be
// empty.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Measures wall-clock time around work() and returns it in nanoseconds as a double.
inline double timed(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed());
}

// The clients query with its macros and parameters as the main window sets them.
inline void setupClients(db::Query& q, int emitent)
{
    q.setSql(QString::fromUtf8(sqltext::qryClients));
    q.setMacro("shema", "tev");
    q.setMacro("ORDER", "ORDER BY");
    q.setMacro("FIELD", "wbc_id");
    const QList<QPair<const char*, const char*>> texts = {{"vNo", "Нет"},
                                                          {"vYes", "Да"},
                                                          {"vCreated", "создан"},
                                                          {"vInvited", "выслано приглашение"},
                                                          {"vNotSubscribes", "без подписки"},
                                                          {"vSubscribe", "с подпиской"},
                                                          {"vBlocked", "заблокирован"},
                                                          {"vUnknown", "неизвестное"}};
    // Each text becomes a quoted SQL literal for its macro, so vYes is replaced by 'Да' inside the
    // query text.
    for (const auto& t : texts)
        q.setMacro(QString::fromLatin1(t.first), QStringLiteral("'%1'").arg(QString::fromUtf8(t.second)));
    q.setParam("emitent_id", emitent);
    q.setParam("rpt", 0);
    // The calculated string field decodes the Unicode escapes in physical column 1 of each row and
    // is declared as depending on WBC_NAME.
    q.addCalculatedField("WBC_NAME_ANSI", db::DataType::String,
                         [](const db::Dataset& ds, int row) {
                             return QVariant(DecodeUnicodeEscapes(ds.physicalValue(row, 1).toString()));
                         },
                         500, {"WBC_NAME"});
    q.setTakesLocalEdits(true);
}

} // namespace bench
