/*
 * Calls a catalogue routine by name and keeps its parameters as a list the caller fills before
 * running it. prepare() looks the routine up, rebuilds the list from its arguments, with RESULT
 * first for a function, and carries over input values already set. run() passes the arguments by
 * name, copies the output values back into the list and keeps the first cursor the call reports.
 * execProc() runs without rows; open() loads that cursor into the dataset. Setting a new name
 * closes the rows and unprepares, so the next call looks the routine up again.
 */
#include "StoredProc.h"

#include "DbError.h"
#include "PgResult.h"
#include "Session.h"

namespace db {

StoredProc::StoredProc(QObject* parent) : Dataset(parent) {}

StoredProc::StoredProc(Session* session, QObject* parent) : Dataset(parent), mSession(session) {}

void StoredProc::setStoredProcName(const QString& name)
{
    // The same name keeps the prepared parameters and any open rows as they are.
    if (name == mName)
        return;
    // Open rows belong to the old routine, so they are closed before the name changes.
    if (isOpen())
        close();
    mName = name;
    // This only marks the list stale; mParams keeps its values so the next prepare() can carry the
    // inputs over.
    unprepare();
}

Param& StoredProc::paramByName(const QString& name)
{
    // The catalogue is read lazily, only for a name not in the list yet, while unprepared, with a
    // connected session and a routine name set.
    if (!mParams.find(name) && !mPrepared && mSession && mSession->connected() && !mName.isEmpty())
        prepare();
    return mParams.byName(name);
}

void StoredProc::unprepare()
{
    mPrepared = false;
}

void StoredProc::prepare()
{
    // prepare() does nothing again until unprepare(), so each run() reads the catalogue once per
    // name.
    if (mPrepared)
        return;
    if (!mSession)
        throw DbError("Stored procedure has no session");
    QString schema, routine;
    splitRoutineName(mName, schema, routine);
    const QList<RoutineInfo> overloads = lookupRoutine(*mSession, schema, routine);
    // Without arguments to choose by, the overload with the most parameters serves.
    mRoutine = overloads.last();
    ParamList next;
    // A function's return value goes in ahead of the arguments, as an Out parameter named RESULT.
    if (mRoutine.isFunction)
        next.add(
            Param(QStringLiteral("RESULT"), dataTypeForPgType(mRoutine.resultType), ParamDirection::Out));
    for (const auto& arg : mRoutine.args) {
        Param p(arg.name, dataTypeForPgType(arg.pgType), arg.direction);
        // Values set before preparing survive for every direction except Out and CursorOut, which
        // start empty because the call fills them.
        if (const Param* old = mParams.find(arg.name);
            old && arg.direction != ParamDirection::Out && arg.direction != ParamDirection::CursorOut)
            p.setValue(old->value());
        next.add(p);
    }
    mParams = next;
    mPrepared = true;
}

void StoredProc::run(bool wantRows)
{
    prepare();
    // Arguments are matched by name; RESULT is not an argument.
    ParamList args;
    // Copies of the arguments in declaration order, looked up by name, so the RESULT entry of
    // mParams is not passed.
    for (const auto& arg : mRoutine.args)
        args.add(mParams.byName(arg.name));
    PgResult cursor;
    bool haveCursor = false;
    // Only the first cursor the call reports is kept; later ones are dropped.
    callRoutine(*mSession, mRoutine, args, [&](const QString&, const PgResult& rows) {
        if (!haveCursor) {
            cursor = rows;
            haveCursor = true;
        }
    });
    // Output values and RESULT are added back to mParams, where the caller reads them after the
    // call.
    for (int i = 0; i < args.count(); ++i)
        if (args.at(i).isOutput() || args.at(i).name() == QLatin1String("RESULT"))
            mParams.add(args.at(i));
    // execProc() passes false, so a cursor is ignored; with true and no cursor the dataset opens
    // empty.
    if (wantRows) {
        if (haveCursor)
            loadResult(cursor);
        else
            loadEmpty();
    }
}

void StoredProc::execProc()
{
    run(false);
}

void StoredProc::open()
{
    // A second open() closes first, so the routine runs again each time.
    if (isOpen())
        close();
    run(true);
    finishOpen(0);
}

} // namespace db
