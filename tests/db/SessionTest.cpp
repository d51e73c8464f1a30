/*
 * Checks db::Session against a live PostgreSQL database through PgFixture. It covers connecting by
 * service name or by host:port/database, and sign-in failures reported as OraError codes. It also
 * covers what a second connection sees before and after commit, statement-level undo and
 * savepoints, a killed backend followed by a reconnect, the inTransaction helper, the hooks and a
 * registered connect dialog. The helpers connectError, count and exec each wrap one throwaway
 * Session or Query. public.tx_probe is created once for the suite and emptied before every test,
 * and each test must pass REQUIRE_PG before it uses the fixture.
 */
#include "Session.h"

#include "DbError.h"
#include "PgFixture.h"
#include "Query.h"
#include "Transaction.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// Returns the OraError code of a failed connect, or 0 when the connect succeeds, and checks that a
// failure leaves the session disconnected.
int connectError(const QString& server, const QString& user, const QString& password)
{
    Session s;
    s.setServer(server);
    s.setUsername(user);
    s.setPassword(password);
    try {
        s.connect();
    } catch (const OraError& e) {
        EXPECT_FALSE(s.connected());
        return e.code();
    }
    return 0;
}

// The where text is pasted into the statement, not bound, so callers pass fixed conditions.
int count(Session& s, const QString& where)
{
    Query q(&s);
    q.setSql("select count(*) as n from public.tx_probe where " + where);
    q.open();
    return int(q.asInteger("N"));
}

// Binds each map entry by name before executing. A null QString goes in as NULL, as the not-null
// test relies on.
void exec(Session& s, const QString& sql, const QVariantMap& params = {})
{
    Query q(&s);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execSql();
}

class SessionTest : public ::testing::Test
{
protected:
    // Creates the table once, only when a server is reachable, and grants tev_user access to it.
    static void SetUpTestSuite()
    {
        if (!PgFixture::instance().available())
            return;
        PgFixture::instance().adminQuery(
            "CREATE TABLE IF NOT EXISTS public.tx_probe(id integer primary key, note varchar(50) not null);"
            "GRANT SELECT, INSERT, UPDATE, DELETE ON public.tx_probe TO tev_user;");
    }
    // Empties the table before each test, so every count starts at zero.
    void SetUp() override
    {
        if (PgFixture::instance().available())
            PgFixture::instance().adminQuery("DELETE FROM public.tx_probe");
    }
};

} // namespace

TEST_F(SessionTest, ConnectsThroughServiceNames)
{
    REQUIRE_PG();
    // The fixture's service name must be among the names Session knows.
    EXPECT_TRUE(Session::serviceNames().contains(PgFixture::serviceName()));
    auto s = PgFixture::instance().connect();
    EXPECT_TRUE(s->connected());
    // A real backend process id, which the lost-connection tests pass to pg_terminate_backend.
    EXPECT_GT(s->backendPid(), 0);
    // Net service names are not case-sensitive.
    Session lower;
    lower.setServer(PgFixture::serviceName().toLower());
    lower.setUsername("tev_user");
    lower.setPassword("tev_user");
    lower.connect();
    EXPECT_TRUE(lower.connected());
    // host:port/database form.
    Session direct;
    // The same server, given as host:port/database instead of a service name.
    direct.setServer(QStringLiteral("%1:%2/%3")
                         .arg(PgFixture::instance().host())
                         .arg(PgFixture::instance().port())
                         .arg(PgFixture::instance().database()));
    direct.setUsername("tev_user");
    direct.setPassword("tev_user");
    direct.connect();
    EXPECT_TRUE(direct.connected());
}

// The console doubles quotes in the literals it builds and nothing else: its sessions keep
// backslashes literal whatever the database's default.
TEST_F(SessionTest, LiteralsKeepTheirBackslashesWhateverTheDatabaseSays)
{
    REQUIRE_PG();
    auto& fx = PgFixture::instance();
    const QString db = fx.database();
    // The database default is off only while this session connects and is reset right after, so
    // later connections see the usual setting. The session must still keep backslashes literal.
    fx.adminQuery(QStringLiteral("ALTER DATABASE \"%1\" SET standard_conforming_strings = off").arg(db));
    auto s = fx.connect();
    fx.adminQuery(QStringLiteral("ALTER DATABASE \"%1\" RESET standard_conforming_strings").arg(db));
    Query q(s.get());
    // The C++ text gives the SQL 'a\b''c', which reads as a\b'c when the backslash stays literal.
    q.setSql("select 'a\\b''c' as t");
    q.open();
    EXPECT_EQ(q.asString("T"), "a\\b'c");
}

TEST_F(SessionTest, SignInFailuresCarryOracleNumbers)
{
    REQUIRE_PG();
    auto& fx = PgFixture::instance();
    // A NOLOGIN role with a known password: the password is right, yet sign-in is refused.
    const QString locked = "tev_locked_" + fx.database();
    fx.adminQuery(
        QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
                       "CREATE ROLE %1 NOLOGIN PASSWORD 'locked'; END IF; END$$")
            .arg(locked));
    // One sign-in case: a label for the failure message, the connection details and the code
    // expected.
    struct Row
    {
        const char* name;
        QString server;
        QString user;
        QString password;
        int code;
    };
    const QString svc = PgFixture::serviceName();
    // Wrong password and unknown user give the same code. An unknown service name and an empty
    // server share another code. An unknown host gives one code whether it is reached through a
    // service, with a port or as a bare name.
    const Row rows[] = {
        {"wrong password", svc, "tev_user", "wrong", 1017},
        {"unknown user", svc, "nobody_here", "x", 1017},
        {"no password", svc, "tev_user", "", 1005},
        {"account locked", svc, locked, "locked", 28000},
        {"unknown service", "NO_SUCH_SERVICE", "tev_user", "tev_user", 12154},
        {"service host unknown", "TEVNOHOST", "tev_user", "tev_user", 12545},
        {"host unknown", "no-such-host.invalid:5432/x", "tev_user", "tev_user", 12545},
        {"bare host name unknown", "no-such-host.invalid", "tev_user", "tev_user", 12545},
        {"server down", "127.0.0.1:1/x", "tev_user", "tev_user", 12560},
        {"empty server", "", "tev_user", "tev_user", 12154},
    };
    for (const Row& r : rows)
        EXPECT_EQ(connectError(r.server, r.user, r.password), r.code) << r.name;
}

TEST_F(SessionTest, NothingIsDurableBeforeCommit)
{
    REQUIRE_PG();
    // Two separate sessions: a writes and b watches.
    auto a = PgFixture::instance().connect();
    auto b = PgFixture::instance().connect();
    exec(*a, "insert into public.tx_probe values (1, 'one')");
    // b cannot see a's uncommitted row.
    EXPECT_EQ(count(*b, "id = 1"), 0);
    // The insert opened a transaction on a without any explicit begin.
    EXPECT_TRUE(a->inTransaction());
    a->commit();
    EXPECT_EQ(count(*b, "id = 1"), 1);

    exec(*a, "insert into public.tx_probe values (2, 'two')");
    // Rollback removes the uncommitted row even from a's own view.
    a->rollback();
    EXPECT_EQ(count(*a, "id = 2"), 0);

    // Disconnecting without commit loses the work, as Oracle's session end would not commit it.
    exec(*a, "insert into public.tx_probe values (3, 'three')");
    a->disconnect();
    EXPECT_EQ(count(*b, "id = 3"), 0);
}

TEST_F(SessionTest, FailedStatementUndoesOnlyItself)
{
    REQUIRE_PG();
    auto s = PgFixture::instance().connect();
    exec(*s, "insert into public.tx_probe values (10, 'ten')");
    try {
        // The duplicate key fails with code 1, but only this statement is undone; row 10 stays
        // pending.
        exec(*s, "insert into public.tx_probe values (10, 'again')");
        FAIL() << "duplicate accepted";
    } catch (const OraError& e) {
        EXPECT_EQ(e.code(), 1);
    }
    try {
        // The null QString is bound as NULL into the not-null note column, giving code 1400.
        exec(*s, "insert into public.tx_probe values (12, :n)", {{"n", QString()}});
        FAIL() << "null accepted";
    } catch (const OraError& e) {
        EXPECT_EQ(e.code(), 1400);
    }
    exec(*s, "insert into public.tx_probe values (11, 'eleven')");
    // Commit keeps rows 10 and 11 despite the two failures between them.
    s->commit();
    auto other = PgFixture::instance().connect();
    EXPECT_EQ(count(*other, "id in (10, 11)"), 2);
    EXPECT_EQ(count(*other, "note = 'again'"), 0);
}

TEST_F(SessionTest, SavepointsRollBackPartOfTheWork)
{
    REQUIRE_PG();
    auto s = PgFixture::instance().connect();
    exec(*s, "insert into public.tx_probe values (20, 'kept')");
    s->savepoint("BEFORE_EDIT");
    exec(*s, "insert into public.tx_probe values (21, 'undone')");
    s->rollbackToSavepoint("BEFORE_EDIT");
    s->commit();
    // After commit, row 20 is there and row 21, inserted after the savepoint, is not.
    EXPECT_EQ(count(*s, "id = 20"), 1);
    EXPECT_EQ(count(*s, "id = 21"), 0);
}

TEST_F(SessionTest, LostConnectionFailsWith12560AndReconnects)
{
    REQUIRE_PG();
    auto s = PgFixture::instance().connect();
    int changes = 0;
    // Starts true so the test can see the hook report false.
    bool lastState = true;
    s->setConnectionChangeHook([&](Session&, bool connected) {
        ++changes;
        lastState = connected;
    });
    // Kills the session's backend from the admin connection; the session itself is not told.
    PgFixture::instance().adminQuery(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(s->backendPid()));
    try {
        // The first statement meets the dead connection. It fails with code 12560, the session
        // marks itself disconnected and the hook runs once with false.
        count(*s, "true");
        FAIL() << "statement on a dead connection succeeded";
    } catch (const OraError& e) {
        EXPECT_EQ(e.code(), 12560);
    }
    EXPECT_FALSE(s->connected());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(lastState);
    try {
        // Once disconnected, a statement fails with code 3114 until connect is called.
        count(*s, "true");
        FAIL() << "statement without a connection succeeded";
    } catch (const OraError& e) {
        EXPECT_EQ(e.code(), 3114);
    }
    // Reconnecting runs the hook with true, and the table is still empty.
    s->connect();
    EXPECT_TRUE(lastState);
    EXPECT_EQ(count(*s, "true"), 0);
}

TEST_F(SessionTest, OneTransactionHelperCommitsOrRollsBackAndKeepsTheFirstError)
{
    REQUIRE_PG();
    auto s = PgFixture::instance().connect();
    // A run that finishes commits. The rollback after it finds nothing to undo, so both rows
    // remain.
    inTransaction(*s, [&] {
        exec(*s, "insert into public.tx_probe values (1, 'a')");
        exec(*s, "insert into public.tx_probe values (2, 'b')");
    });
    s->rollback();
    EXPECT_EQ(count(*s, "true"), 2);

    // A failure part-way undoes the earlier call of the same run.
    try {
        inTransaction(*s, [&] {
            exec(*s, "insert into public.tx_probe values (3, 'c')");
            // Id 1 exists from the first run, so this insert fails, the helper rolls back row 3
            // and the error is rethrown.
            exec(*s, "insert into public.tx_probe values (1, 'dup')");
        });
        FAIL() << "duplicate key accepted";
    } catch (const OraError& e) {
        EXPECT_EQ(e.code(), 1);
    }
    EXPECT_EQ(count(*s, "id = 3"), 0);

    // A run inside another is part of it: the outer failure undoes the inner run's work too.
    try {
        inTransaction(*s, [&] {
            inTransaction(*s, [&] { exec(*s, "insert into public.tx_probe values (6, 'f')"); });
            exec(*s, "insert into public.tx_probe values (2, 'dup')");
        });
        FAIL() << "duplicate key accepted";
    } catch (const OraError& e) {
        EXPECT_EQ(e.code(), 1);
    }
    EXPECT_EQ(count(*s, "id = 6"), 0);

    // The connection ends inside the run: the error is the lost connection, not the failed
    // roll-back's "not connected".
    try {
        inTransaction(*s, [&] {
            exec(*s, "insert into public.tx_probe values (4, 'd')");
            PgFixture::instance().adminQuery(
                QStringLiteral("SELECT pg_terminate_backend(%1)").arg(s->backendPid()));
            exec(*s, "insert into public.tx_probe values (5, 'e')");
        });
        FAIL() << "run on a dead connection succeeded";
    } catch (const OraError& e) {
        EXPECT_EQ(e.code(), 12560);
    }
    // The roll-back had no connection to use. Ids 4 and 5 are still absent after reconnecting,
    // because the server dropped the uncommitted work.
    s->connect();
    EXPECT_EQ(count(*s, "id >= 4"), 0);
}

TEST_F(SessionTest, HooksSeeEveryAttemptAndError)
{
    REQUIRE_PG();
    Session s;
    s.setServer(PgFixture::serviceName());
    s.setUsername("tev_user");
    s.setPassword("wrong");
    int before = 0;
    // Runs before each connect attempt; throwing Abort for user "tev" stops that attempt.
    s.setBeforeConnectHook([&](Session& session) {
        ++before;
        if (session.username() == QLatin1String("tev"))
            throw Abort();
    });
    // Receives each OraError before it is thrown and may change it; here only the message of code
    // 1017 is replaced.
    s.setErrorHook([](Session&, OraError& e) {
        if (e.code() == 1017)
            e.setMessage("replaced");
    });
    try {
        s.connect();
        FAIL();
    } catch (const OraError& e) {
        // The code is kept while the message is the hook's.
        EXPECT_EQ(e.code(), 1017);
        EXPECT_EQ(e.message(), "replaced");
    }
    s.setUsername("tev");
    // Abort passes through unchanged, and the hook ran for both attempts.
    EXPECT_THROW(s.connect(), Abort);
    EXPECT_EQ(before, 2);
    s.setUsername("tev_user");
    s.setPassword("tev_user");
    s.connect();
    // The error hook applies to statements too.
    Query q(&s);
    q.setSql("select * from public.no_such_view_here");
    try {
        q.open();
        FAIL();
    } catch (const OraError& e) {
        EXPECT_EQ(e.code(), 942);
    }
}

namespace {
// Tries the passwords it is given, one per attempt, like a person retyping.
class ScriptedDialog : public ConnectDialog
{
public:
    // Static, so the test can load the passwords before connect asks the registered factory for a
    // new dialog.
    static inline QStringList passwords;
    // Counts failed attempts across every dialog made in this process, and is never reset.
    static inline int failures = 0;
    // Tries up to connectDialogRetries passwords, taking the next one each time and passing true
    // from the second attempt on. It returns true on the first success, and false once the
    // attempts or the passwords run out.
    bool execute(Session& session) override
    {
        for (int attempt = 0; attempt < session.connectDialogRetries() && !passwords.isEmpty(); ++attempt) {
            session.setPassword(passwords.takeFirst());
            try {
                session.connectAttempt(attempt > 0);
                return true;
            } catch (const OraError&) {
                ++failures;
            }
        }
        return false;
    }
};
} // namespace

TEST_F(SessionTest, PromptingGoesThroughTheRegisteredDialog)
{
    REQUIRE_PG();
    // Registers a factory under a class name, which a session names to get its dialog.
    Session::registerConnectDialog("TScriptedConnect", [] { return std::make_unique<ScriptedDialog>(); });
    Session s;
    s.setServer(PgFixture::serviceName());
    s.setUsername("tev_user");
    s.setConnectDialogClass("TScriptedConnect");
    // With prompting on, connect goes through the named dialog.
    s.setConnectPrompt(true);
    // "bad" fails once and "tev_user" then connects, so the failure count is 1.
    ScriptedDialog::passwords = {"bad", "tev_user"};
    s.connect();
    EXPECT_TRUE(s.connected());
    EXPECT_EQ(ScriptedDialog::failures, 1);

    s.disconnect();
    ScriptedDialog::passwords = {"bad", "worse", "worst", "tev_user"};
    EXPECT_THROW(s.connect(), Abort); // three attempts, then the dialog gives up
    EXPECT_FALSE(s.connected());

    s.setConnectDialogClass("TNoSuchDialog");
    // A dialog class that was never registered gives a DbError.
    EXPECT_THROW(s.connect(), DbError);
}
