// With every statement logged, as an audit setting does, the passwords the console sends still
// stay out of the server's log.
#include "SchemaTestSupport.h"

namespace {

QString admin(const QString& sql)
{
    return PgFixture::instance().adminQuery(sql);
}

// The part of the server's log written from now on. The cluster scripts keep the log beside the
// data folder.
class LogTail
{
public:
    LogTail()
    {
        mPath = admin("select setting from pg_settings where name = 'data_directory'") + "/../server.log";
        mStart = admin(QStringLiteral("select size from pg_stat_file('%1', true)").arg(mPath));
    }
    bool found() const { return !mStart.isEmpty(); }
    QString path() const { return mPath; }
    QString written() const
    {
        return admin(QStringLiteral("select pg_read_file('%1', %2, (pg_stat_file('%1')).size - %2)")
                         .arg(mPath, mStart));
    }

private:
    QString mPath;
    QString mStart;
};

// Every new connection to this program's database logs every statement while it lives.
class StatementsLogged
{
public:
    StatementsLogged()
    {
        admin(QStringLiteral("ALTER DATABASE \"%1\" SET log_statement = 'all'")
                  .arg(PgFixture::instance().database()));
    }
    ~StatementsLogged()
    {
        admin(QStringLiteral("ALTER DATABASE \"%1\" RESET log_statement")
                  .arg(PgFixture::instance().database()));
    }
};

} // namespace

TEST_F(SchemaTest, NoPasswordReachesTheServerLog)
{
    LogTail log;
    ASSERT_TRUE(log.found()) << "no server log at " << log.path().toStdString();
    const QString login = one("select min(wbl_id) from tev.v_tev_web_logins").toString();
    int managerId = 0;
    {
        StatementsLogged logged;
        auto administrator = PgFixture::instance().connect("tev_user");
        db::Package p(administrator.get());
        p.setPackageName("TEV.TEV_UTILS");
        // A regional manager with a password (kept until the end, for the sign-in below).
        p.execProc("create_manager", {"Log Test Manager", "Mgr-Pw-5530", QVariant()});
        managerId = p.paramByName("p_new_manager_id").asInteger();
        administrator->commit();
        // A web login's new password, also in a call that fails (the server logs failed statements
        // with their values unless told not to), a checked candidate, a settings save holding the
        // mail password; all rolled back.
        p.execProc("update_pass_login", {login.toInt(), "Login-Pw-7731", 0});
        EXPECT_EQ(oraCode([&] { p.execProc("update_pass_login", {-1, "Fail-Pw-4410", 0}); }), 1403);
        p.execProc("check_password_security", {"Cand-Pw-9925"});
        p.execProc("set_tev_configs", {"PR_SMTP_PASSWORD", "Smtp-Pw-6612"});
        administrator->rollback();

        // The manager signs in (the regional sign-in's connection), once rightly and once not.
        auto regional = PgFixture::instance().connect("tev_manager");
        db::Package m(regional.get());
        m.setPackageName("TEV.TEV_UTILS");
        EXPECT_EQ(oraCode([&] { m.execProc("authentication_manager", {managerId, "Mgr-Pw-5530"}); }), 0);
        EXPECT_EQ(oraCode([&] { m.execProc("authentication_manager", {managerId, "Wrong-Pw-3187"}); }), 1403);
    }
    ASSERT_GT(managerId, 0);
    session->rollback();
    pkg->execProc("delete_manager", {managerId});
    session->commit();

    const QString written = log.written();
    for (const char* call :
         {"tev_utils__update_pass_login", "tev_utils__check_password_security", "tev_utils__create_manager",
          "tev_utils__set_tev_configs", "tev_utils__authentication_manager"})
        EXPECT_TRUE(written.contains(call)) << call << " was not logged:\n" << written.toStdString();
    for (const char* secret :
         {"Login-Pw-7731", "Fail-Pw-4410", "Cand-Pw-9925", "Mgr-Pw-5530", "Smtp-Pw-6612", "Wrong-Pw-3187"})
        EXPECT_FALSE(written.contains(secret)) << secret << " is in the log:\n" << written.toStdString();
}
