// The installer on a cluster of its own, made as the project's scripts make one (host connections
// on scram-sha-256): what a real portal gets, what a re-install keeps, and what the administrator's
// account cannot do. Roles belong to a whole cluster, so these tests never touch the shared one.
#include "OraError.h"
#include "Package.h"
#include "PgFixture.h"
#include "Script.h"
#include "Session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>

namespace {

// Runs the script in bash after sourcing lib.sh from TEV_ROOT_DIR, so the tev_* shell functions
// exist; the && means nothing runs if the source fails. Output and errors come back as one merged
// text, and the wait is capped at 300000 ms, which is five minutes.
QString runBash(const QString& script, int* status = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("bash", {"-c", "source \"$TEV_ROOT_DIR/scripts/lib.sh\" && " + script});
    p.waitForFinished(300000);
    // A crashed shell reports -1, so it can never pass for exit code 0.
    if (status)
        *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

class PrivateCluster
{
public:
    PrivateCluster()
    {
        // Must be set before the first runBash, whose source line reads $TEV_ROOT_DIR to find
        // lib.sh.
        qputenv("TEV_ROOT_DIR", TEV_SOURCE_DIR);
        int status = 0;
        // The script echoes the directory first and then starts the server. The first output line
        // is taken as the directory and the last as the port, so any lines tev_pg_start prints in
        // between are ignored.
        const QStringList out = runBash("dir=$(tev_cluster_tmpdir tev-install-test) && echo \"$dir\" && "
                                        "tev_pg_start \"$dir\" auto",
                                        &status)
                                    .trimmed()
                                    .split('\n');
        // Success needs at least two lines: for example "/tmp/x" and "5433" give mDir "/tmp/x" and
        // mPort "5433".
        if (status == 0 && out.size() >= 2) {
            mDir = out.first().trimmed();
            mPort = out.last().trimmed();
        } else {
            // On failure the whole output becomes the error text and mPort stays empty, so ok() is
            // false. If the directory line was printed (it starts with '/'), it is kept so the
            // destructor still stops and removes the half-made cluster.
            mError = out.join('\n');
            if (!out.isEmpty() && out.first().startsWith('/'))
                mDir = out.first().trimmed();
        }
    }
    ~PrivateCluster()
    {
        // The stop and the removal are joined with ';', so the directory is removed even when the
        // stop fails.
        if (!mDir.isEmpty())
            runBash(QStringLiteral("tev_pg_stop '%1'; rm -rf '%1'").arg(mDir));
    }
    bool ok() const { return !mPort.isEmpty(); }
    QString error() const { return mError; }
    QString port() const { return mPort; }

    // Builds a libpq keyword/value string with the password single-quoted. The user and password
    // default to tev_admin.
    QString conninfo(const QString& db, const QString& user = "tev_admin",
                     const QString& password = "tev_admin") const
    {
        QString quoted = password;
        quoted.replace('\\', "\\\\").replace('\'', "\\'");
        return QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 password='%4' connect_timeout=10")
            .arg(mPort, db, user, quoted);
    }

    // Runs SQL on a database; the first value, or the error as "ERROR: ..." when it fails.
    QString sql(const QString& db, const QString& statement, const QString& user = "tev_admin",
                const QString& password = "tev_admin") const
    {
        // Each call opens and closes its own connection, so a SET or a temporary table lasts only
        // for this one statement string.
        PGconn* conn = PQconnectdb(conninfo(db, user, password).toUtf8().constData());
        if (PQstatus(conn) != CONNECTION_OK) {
            const QString message = "NO CONNECTION: " + QString::fromUtf8(PQerrorMessage(conn));
            PQfinish(conn);
            return message;
        }
        // When the string holds several statements, PQexec returns only the last result, or the
        // first error, which stops the rest.
        PGresult* r = PQexec(conn, statement.toUtf8().constData());
        QString value;
        const ExecStatusType status = PQresultStatus(r);
        // Returns the first column of the first row. A command, or a query with no rows, gives an
        // empty string, and callers test for that. A failed connection gives "NO CONNECTION: …",
        // which does not start with "ERROR:", so checks for a refused statement cannot pass on a
        // dead connection.
        if (status == PGRES_TUPLES_OK && PQntuples(r) > 0)
            value = QString::fromUtf8(PQgetvalue(r, 0, 0));
        else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            value = "ERROR: " + QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        PQfinish(conn);
        return value;
    }

    bool signsIn(const QString& user, const QString& password, const QString& db = "portal") const
    {
        // No password file or environment may stand in for an empty password.
        const QString info = conninfo(db, user, password) + " passfile=/nonexistent/no-passfile";
        // True only when the connection is fully established with exactly these credentials.
        PGconn* conn = PQconnectdb(info.toUtf8().constData());
        const bool ok = PQstatus(conn) == CONNECTION_OK;
        PQfinish(conn);
        return ok;
    }

    // A console session on a database of this cluster.
    std::unique_ptr<db::Session> session(const QString& user, const QString& password,
                                         const QString& db = "portal") const
    {
        // Whether connectAttempt succeeded is not checked here; the caller gets the session either
        // way.
        auto s = std::make_unique<db::Session>();
        s->setServer(QStringLiteral("127.0.0.1:%1/%2").arg(mPort, db));
        s->setUsername(user);
        s->setPassword(password);
        s->connectAttempt();
        return s;
    }

    // Result of one installer run: the exit code (-1 if the installer crashed) and its merged
    // output.
    struct Run
    {
        int status;
        QString output;
    };
    // Makes sure the database exists, then runs the installer with the given options followed by
    // the administrator's conninfo as the last argument.
    Run install(const QStringList& options, const QString& db) const
    {
        // An empty answer means no such database. The name is pasted into the SQL unquoted, so it
        // must be a plain identifier such as portal_two. The result of CREATE DATABASE is not
        // checked; a failure shows up in the installer's output.
        if (sql("postgres", QStringLiteral("select 1 from pg_database where datname = '%1'").arg(db))
                .isEmpty())
            sql("postgres", QStringLiteral("CREATE DATABASE %1").arg(db));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(TEV_SOURCE_DIR "/portal-schema/install"), QStringList(options)
                                                                             << conninfo(db));
        p.waitForFinished(300000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
    }

private:
    // mPort is empty whenever the cluster is not running, and ok() relies on that.
    QString mDir, mPort, mError;
};

// The four login accounts that the installer reports on. The passwords query in the second test
// lists the same names.
const QStringList kAccounts = {"tev_user", "tev_operator", "tev_manager", "tevwebexportlogin"};

class InstallTest : public ::testing::Test
{
protected:
    // Built once for the whole suite, and only when a server is available. Both tests share the
    // cluster, so roles and passwords left by one are still there for the other.
    static void SetUpTestSuite()
    {
        if (PgFixture::instance().available())
            cluster = std::make_unique<PrivateCluster>();
    }
    // Destroying the cluster stops the server and deletes its directory.
    static void TearDownTestSuite() { cluster.reset(); }

    void SetUp() override
    {
        REQUIRE_PG();
        // Without a running private cluster the test fails here and shows the shell output that
        // explains why.
        ASSERT_TRUE(cluster && cluster->ok())
            << "no private cluster: " << (cluster ? cluster->error() : QString()).toStdString();
    }

    // Writes the text into the temporary directory and returns the full path. Opening for writing
    // truncates the file, so reusing a name replaces the earlier content. The result of open is
    // not checked.
    static QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return f.fileName();
    }

    static std::unique_ptr<PrivateCluster> cluster;
};

std::unique_ptr<PrivateCluster> InstallTest::cluster;

} // namespace

TEST_F(InstallTest, RealPortalHasNoKnownPasswordAndKeepsItsDataOnReinstall)
{
    PrivateCluster& c = *cluster;
    // U+00A0 in UTF-8, placed inside a password so that non-ASCII whitespace must survive as part
    // of it.
    const QByteArray nbsp = QString(QChar(0x00A0)).toUtf8();

    // --no-demo: every login account without a password, the scheme owner without sign-in, no web2.
    PrivateCluster::Run run = c.install({"--no-demo"}, "portal");
    ASSERT_EQ(run.status, 0) << run.output.toStdString();
    for (const QString& account : kAccounts) {
        SCOPED_TRACE(account.toStdString());
        EXPECT_TRUE(run.output.contains(account + ": created without a password"))
            << run.output.toStdString();
        // Neither the account's own name nor an empty password signs in, and pg_authid holds no
        // password at all.
        EXPECT_FALSE(c.signsIn(account, account));
        EXPECT_FALSE(c.signsIn(account, ""));
        EXPECT_EQ(
            c.sql("portal", QStringLiteral("select rolpassword is null from pg_authid where rolname = '%1'")
                                .arg(account)),
            "t");
    }
    EXPECT_TRUE(run.output.contains("scheme tev: created with its base data")) << run.output.toStdString();
    EXPECT_FALSE(c.signsIn("tev", "tev"));
    // bool::text yields 'false' or 'true', so "falsetrue" means no sign-in and no password.
    EXPECT_EQ(c.sql("portal", "select rolcanlogin::text || (rolpassword is null)::text from pg_authid "
                              "where rolname = 'tev'"),
              "falsetrue");
    EXPECT_EQ(c.sql("portal", "select count(*) from pg_roles where rolname = 'web2'"), "0");
    EXPECT_EQ(c.sql("portal", "select count(*) from pg_namespace where nspname = 'web2'"), "0");
    // The demo's mail accounts are not a real portal's.
    EXPECT_EQ(c.sql("portal",
                    "select count(*) from tev.tev_configs where param_name like '%SMTP%PASSWORD' or "
                    "param_name in ('EMT_NAME', 'PR_SMTP_SERVER')"),
              "0");
    // No portal role may create roles or hand roles on, but the password keeper, which nobody can
    // become and which cannot sign in.
    EXPECT_EQ(c.sql("portal",
                    "select string_agg(rolname, ',') from pg_roles where (rolname like 'tev%' or "
                    "rolname = 'web2') and (rolsuper or rolcreaterole or rolcreatedb or rolreplication "
                    "or rolbypassrls) and rolname not in ('tev_admin', 'tev_password_keeper')"),
              "");
    // No membership anywhere in the cluster carries the admin option.
    EXPECT_EQ(c.sql("portal", "select count(*) from pg_auth_members where admin_option"), "0");
    // "falsefalse0" means the keeper cannot sign in, does not inherit, and no role is a member of
    // it.
    EXPECT_EQ(c.sql("portal", "select rolcanlogin::text || rolinherit::text || (select count(*) from "
                              "pg_auth_members where roleid = r.oid) from pg_roles r where rolname = "
                              "'tev_password_keeper'"),
              "falsefalse0");

    // Passwords given to the installer, which sends only their verifiers.
    QTemporaryDir dir;
    // The file covers a comment line, blanks inside a password ("Adm in-Pw 1"), blanks around a
    // name, a CRLF ending, an empty line, '=' inside a password (split at the first '=' only), and
    // non-ASCII text with a no-break space.
    const QString file = writeFile(dir, "passwords",
                                   "# accounts of the real portal\n"
                                   "tev_user=Adm in-Pw 1\n"
                                   " tev_operator =Op-Pw-2\r\n"
                                   "\n"
                                   "tevwebexportlogin=Exch=Pw=3\n"
                                   "tev_manager=Пароль" +
                                       nbsp + "Менеджера\n");
    run = c.install({"--no-demo", "--passwords", file}, "portal");
    ASSERT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_TRUE(c.signsIn("tev_user", "Adm in-Pw 1"));
    EXPECT_TRUE(c.signsIn("tev_operator", "Op-Pw-2"));
    EXPECT_TRUE(c.signsIn("tevwebexportlogin", "Exch=Pw=3"));
    EXPECT_TRUE(c.signsIn("tev_manager", QString::fromUtf8("Пароль" + nbsp + "Менеджера")));
    // Each stored verifier has the SCRAM-SHA-256 form with 4096 iterations.
    EXPECT_EQ(c.sql("portal",
                    "select count(*) from pg_authid where rolname in ('tev_user', 'tev_operator', "
                    "'tev_manager', 'tevwebexportlogin') and rolpassword like 'SCRAM-SHA-256$4096:%'"),
              "4");
    // A file the installer cannot take stops it before anything is changed, and never shows a password.
    const struct
    {
        const char* text;
        const char* says;
    } badFiles[] = {
        {"tev=Owner-Pw-9\n", "line 1: \"tev\" is not one of the accounts"},
        {"tev_user=Adm-Pw-9\ntev_user=Adm-Pw-8\n", "line 2: tev_user has a password already"},
        {"tev_user Adm-Pw-9\n", "line 1: not a \"role=password\" line"},
        {"tev_user=\n", "line 1: the password of tev_user is empty"},
    };
    // Every refusal exits with 2. "Pw-9" appears in three of the files and must never be echoed.
    for (const auto& bad : badFiles) {
        SCOPED_TRACE(bad.text);
        run = c.install({"--no-demo", "--passwords", writeFile(dir, "bad", bad.text)}, "portal");
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.output.contains(bad.says)) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains("Pw-9")) << run.output.toStdString();
    }
    // The password set before the refused runs still works, so the refusals changed nothing.
    EXPECT_TRUE(c.signsIn("tev_user", "Adm in-Pw 1"));

    // What the administrator's account cannot do: take roles, make roles, run programs on the
    // server, plant objects in public, or let its parameters into the log again.
    const QString admin = "tev_user", adminPassword = "Adm in-Pw 1";
    // Each statement runs on its own connection as tev_user and must fail.
    for (const char* statement : {
             "GRANT pg_execute_server_program TO tev_user",
             "GRANT pg_read_server_files TO tev_user",
             "GRANT pg_read_all_data TO tev_user",
             "GRANT pg_write_all_data TO tev_user",
             "GRANT tev TO tev_user",
             "GRANT tev_operator TO tev_user",
             "GRANT tev_password_keeper TO tev_user",
             "CREATE ROLE tev_intruder LOGIN",
             "ALTER ROLE tev_operator PASSWORD 'Taken-1'",
             "ALTER ROLE tev_user CREATEROLE",
             "CREATE TEMP TABLE out_of_server (line text); COPY out_of_server FROM PROGRAM 'id'",
             "COPY (SELECT 1) TO PROGRAM 'cat'",
             "CREATE TABLE public.planted (x integer)",
             "SET log_parameter_max_length = -1",
             "ALTER ROLE tev_user SET log_parameter_max_length = -1",
             "ALTER ROLE tev_user RESET log_parameter_max_length",
         }) {
        // For the two-statement COPY line, the temporary table may be created, but the COPY's
        // error is what comes back.
        EXPECT_TRUE(c.sql("portal", statement, admin, adminPassword).startsWith("ERROR:")) << statement;
    }
    // (log_parameter_max_length_on_error is any user's to set; 0 is also its default.)
    c.sql("portal", "ALTER ROLE tev_user RESET ALL", admin, adminPassword); // may run, but keeps the other
    // setdatabase = 0 is the entry that applies in every database. The 0 limit survives tev_user's
    // own RESET ALL.
    EXPECT_EQ(c.sql("portal", "select 'log_parameter_max_length=0' = any (setconfig) from pg_db_role_setting "
                              "where setrole = 'tev_user'::regrole and setdatabase = 0"),
              "t");
    // tev_user's memberships are exactly these two roles.
    EXPECT_EQ(c.sql("portal", "select string_agg(roleid::regrole::text, ',' order by 1) from pg_auth_members "
                              "where member = 'tev_user'::regrole"),
              "tev_admin_web,tev_connect");
    // The refused ALTER ROLE left tev_operator's password as the file set it.
    EXPECT_TRUE(c.signsIn("tev_operator", "Op-Pw-2"));
    // Another login of the cluster does not reach the portal's database (it does reach others).
    c.sql("postgres", "CREATE ROLE outsider LOGIN PASSWORD 'Outsider-1'");
    EXPECT_FALSE(c.signsIn("outsider", "Outsider-1"));
    EXPECT_TRUE(c.signsIn("outsider", "Outsider-1", "postgres"));

    // The exchange account's password, set the way the console sets it, signs in.
    {
        // The session lives only inside this block and is committed before it ends.
        auto s = c.session(admin, adminPassword);
        db::Script script(s.get());
        script.setSql("ALTER USER &User IDENTIFIED BY &new_password");
        script.setMacro("User", "TEVWEBEXPORTLOGIN");
        // A double-quoted macro value with doubled inner quotes. Stripping the outer quotes and
        // undoubling gives N3w-Exch "4", the password checked below.
        script.setMacro("new_password", "\"N3w-Exch \"\"4\"\"\"");
        script.execute();
        s->commit();
    }
    EXPECT_TRUE(c.signsIn("tevwebexportlogin", "N3w-Exch \"4\""));
    // The password from the file no longer works after the change.
    EXPECT_FALSE(c.signsIn("tevwebexportlogin", "Exch=Pw=3"));

    // Rows written between installs, a password changed by hand, an older scheme that lacks a
    // table and a check.
    {
        // Rows are written as the administrator, through the package, the way the console does it;
        // a re-install must keep them.
        auto s = c.session(admin, adminPassword);
        db::Package p(s.get());
        p.setPackageName("TEV.TEV_UTILS");
        p.execProc("create_manager", {"Между установками", "Mgr-Pw-1", QVariant()});
        p.execProc("set_tev_configs", {"PR_SMTP_SERVER", "mail.portal.example"});
        s->commit();
    }
    // A change made by tev_admin by hand, which a re-install must not undo.
    c.sql("portal", "ALTER ROLE tev_operator PASSWORD 'Between-5'");
    // A database upgraded from PostgreSQL 14 lets everybody create in public.
    c.sql("portal", "GRANT CREATE ON SCHEMA public TO PUBLIC");
    // Makes the schema look older; the next successful install must bring back the table (checked
    // through v_tev_ad_ranges) and the constraint (the "nempty" error).
    c.sql("portal", "DROP TABLE tev.tev_ad_ranges CASCADE; "
                    "ALTER TABLE tev.tev_configs DROP CONSTRAINT tev_configs_param_val_nempty");
    // Gives "managers/journal rows/configs", one text to compare before and after.
    const QString counts = "select (select count(*) from tev.tev_manager) || '/' || (select count(*) from "
                           "tev.tev_events_journal) || '/' || (select count(*) from tev.tev_configs)";
    const QString before = c.sql("portal", counts);
    ASSERT_FALSE(before.startsWith("ERROR")) << before.toStdString();

    // An object of someone else's that depends on the package's views stops the install, which
    // then has changed nothing.
    c.sql("portal", "CREATE VIEW tev.custom_report AS SELECT * FROM tev.v_tev_configs");
    run = c.install({"--no-demo"}, "portal");
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.output.contains("custom_report")) << run.output.toStdString();
    // Equal counts and the still-missing table show that the failed install left the database as
    // it was.
    EXPECT_EQ(c.sql("portal", counts), before);
    EXPECT_EQ(c.sql("portal", "select to_regclass('tev.tev_ad_ranges') is null"), "t");
    c.sql("portal", "DROP VIEW tev.custom_report");

    run = c.install({"--no-demo"}, "portal");
    ASSERT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("scheme tev: upgraded in place, its data kept"))
        << run.output.toStdString();
    // No account is re-created on an upgrade, so none is reported as passwordless.
    EXPECT_FALSE(run.output.contains("without a password")) << run.output.toStdString();
    EXPECT_EQ(c.sql("portal", counts), before);
    EXPECT_EQ(
        c.sql("portal", "select count(*) from tev.tev_manager where manager_name = 'Между установками'"),
        "1");
    EXPECT_EQ(c.sql("portal", "select param_val from tev.tev_configs where param_name = 'PR_SMTP_SERVER'"),
              "mail.portal.example");
    EXPECT_EQ(c.sql("portal", "select count(*) from tev.v_tev_ad_ranges"), "0");
    // The restored constraint refuses the empty value, and its name ending in nempty appears in
    // the error.
    EXPECT_TRUE(c.sql("portal", "INSERT INTO tev.tev_configs VALUES ('X_EMPTY', '')").contains("nempty"));
    EXPECT_TRUE(c.signsIn("tev_operator", "Between-5"));
    EXPECT_TRUE(c.signsIn("tev_user", adminPassword));
    EXPECT_TRUE(c.signsIn("tevwebexportlogin", "N3w-Exch \"4\""));
    // Creating in public is taken away again, though it was granted to PUBLIC between installs.
    EXPECT_TRUE(c.sql("portal", "CREATE TABLE public.planted (x integer)", admin, adminPassword)
                    .startsWith("ERROR:"));
    EXPECT_EQ(c.sql("portal", "select count(*) from tev.v_tev_manager", admin, adminPassword), "1");

    // Dropping the data takes an explicit option.
    run = c.install({"--no-demo", "--drop-data"}, "portal");
    ASSERT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("scheme tev: created with its base data")) << run.output.toStdString();
    EXPECT_EQ(
        c.sql("portal", "select count(*) from tev.tev_manager where manager_name = 'Между установками'"),
        "0");
    EXPECT_TRUE(c.signsIn("tev_operator", "Between-5"));
}

// The demo on a cluster whose accounts exist keeps their passwords; a real portal installed where
// a demo left its passwords is told so.
TEST_F(InstallTest, DemoKeepsExistingAccountsAndARealPortalWarnsOfDemoPasswords)
{
    PrivateCluster& c = *cluster;
    // pg_authid belongs to the whole cluster, so reading it from postgres sees every account. With
    // none of the four roles present, string_agg yields NULL, which comes back as an empty string.
    const QString passwords = "select string_agg(rolname || ':' || coalesce(rolpassword, ''), ',' order by "
                              "rolname) from pg_authid where rolname in ('tev_user', 'tev_operator', "
                              "'tev_manager', 'tevwebexportlogin')";
    const QString existing = c.sql("postgres", passwords);
    PrivateCluster::Run run = c.install({}, "demo");
    ASSERT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("scheme web2: created with demo data")) << run.output.toStdString();
    // The comparison only means something when the accounts already existed before the demo
    // install.
    if (!existing.isEmpty()) {
        EXPECT_EQ(c.sql("postgres", passwords), existing);
    }
    EXPECT_FALSE(c.signsIn("web2", "web2", "demo"));
    EXPECT_NE(c.sql("demo", "select count(*) from web2.tev_web_clients"), "0");

    // A password equal to the role's name, which installing a real portal on this cluster must
    // warn about.
    c.sql("postgres", "ALTER ROLE tev_manager PASSWORD 'tev_manager'");
    run = c.install({"--no-demo"}, "portal_two");
    ASSERT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("warning: tev_manager signs in with its own name"))
        << run.output.toStdString();
}
