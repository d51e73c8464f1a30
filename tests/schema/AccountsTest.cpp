// What each portal account may do, and the dictionary views through which the coupons
// archive finds other connections.
#include "SchemaTestSupport.h"
#include "Script.h"

#include <QThread>
#include <libpq-fe.h>

using namespace db;

namespace {

const char* kSessionCount = "SELECT s.* FROM v$session s, dba_role_privs priv WHERE s.username = "
                            "priv.grantee AND (priv.granted_role IN "
                            "('TEV_ADMIN_WEB', 'TEV_WEB_USER') OR s.username = UPPER(:p_shema)) AND "
                            "UPPER(program) NOT IN ('DEDADIZE.EXE', "
                            "'RODODUZIRU.EXE') AND status <> 'KILLED'";

// A connection of another program than the console.
class RawConnection
{
public:
    RawConnection(const QString& user, const QString& program)
    {
        auto& fx = PgFixture::instance();
        const QString info =
            QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%4 application_name=%5")
                .arg(fx.host())
                .arg(fx.port())
                .arg(fx.database(), user, program);
        mConn = PQconnectdb(info.toUtf8().constData());
    }
    ~RawConnection() { PQfinish(mConn); }
    bool ok() const { return PQstatus(mConn) == CONNECTION_OK; }

private:
    PGconn* mConn;
};

// Rows of the query once they settle: a connection that just closed leaves the list when its
// server process has gone, a moment later.
int rowsSoon(Query& q, int expected)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        q.open();
        if (q.recordCount() == expected)
            break;
        QThread::msleep(50);
    }
    return q.recordCount();
}

} // namespace

TEST_F(SchemaTest, EachAccountMayCallWhatItsRoleNeeds)
{
    struct Call
    {
        const char* name;
        QVariantList args;
    };
    // Calls that would change nothing lasting (the sessions roll back) but need the right.
    const QList<Call> calls = {
        {"UPDATE_POS", {1, "x", "y", 1, 1}},
        {"change_current_lang", {25}},
        {"SET_CURRENT_TYPE_SORT", {0}},
        {"change_emit_unload", {1, 1}},
        {"set_order_update", {1, 0, 1}},
        {"ins_trntype_group", {"x", 25}},
        {"del_help_type", {10000}},
        {"delete_manager", {3}},
        {"UPD_STATUS", {1}},
        {"SET_TEV_CONFIGS", {"IntervalWeb", "5"}},
        {"update_pass_login", {1, "x", 0}},
        {"ins_client_in_group", {1, 2}},
        {"AUTHENTICATION_MANAGER", {1, "manager1"}},
    };
    // Which accounts may make each call, in the order of `calls`.
    const QMap<QString, QList<bool>> allowed = {
        {"tev_user", {true, true, true, true, true, true, true, true, true, true, true, true, true}},
        {"tev_operator",
         {false, false, false, false, false, true, false, false, true, true, true, true, false}},
        {"tev_manager", {true, false, false, true, false, false, false, false, true, true, true, true, true}},
    };
    for (auto it = allowed.begin(); it != allowed.end(); ++it) {
        auto s = PgFixture::instance().connect(it.key());
        Package p(s.get());
        p.setPackageName("TEV.TEV_UTILS");
        for (int i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE(it.key().toStdString() + " " + calls[i].name);
            const int code = oraCode([&] { p.execProc(calls[i].name, calls[i].args); });
            if (it.value()[i])
                EXPECT_EQ(code, 0);
            else
                EXPECT_EQ(code, 942);
        }
        // Every account reads the views and the emitent list; none reads a table.
        EXPECT_GT(one(*s, "select count(*) from tev.v_tev_web_clients").toInt(), 0);
        EXPECT_EQ(oraCode([&] { one(*s, "select count(*) from tev.tev_web_logins"); }), 942);
        Query list(s.get());
        list.setSql(
            "begin tev.TEV_UTILS.GET_SELECTED_EMITENT(:P_ALL_EMITENT, :P_MANAGER_ID, :P_EMITENT_LIST); end;");
        list.paramByName("P_EMITENT_LIST").setDirection(ParamDirection::CursorOut);
        list.setParam("P_ALL_EMITENT", 0);
        list.setParam("P_MANAGER_ID", 2);
        list.open();
        EXPECT_EQ(list.recordCount(), 2);
    }
    // Scheme owners do not sign in at all, whatever the console would say.
    for (const char* owner : {"tev", "web2"})
        EXPECT_THROW(PgFixture::instance().connect(owner), OraError) << owner;
}

// The settings each account may write: the administrator any, the operator and the manager only
// those their windows write; a refusal is an error the console shows.
TEST_F(SchemaTest, SettingsAreWrittenByRole)
{
    struct Case
    {
        const char* key;
        bool admin, operator_, manager;
    };
    const QList<Case> cases = {
        {"PR_SMTP_SERVER", true, false, false}, // password-recovery mail
        {"FB_SMTP_PASSWORD", true, false, false},
        {"USE_PASS_RECOVERY", true, false, false},
        {"USE_TRNTYPE_GROUP", true, true, false}, // the operator's transaction groups window
        {"USE_TERMS_FOR_WEB", true, true, false},
        {"SMTPServer", true, true, true},               // the exchange settings window
        {"CheckEmailThreadSeparate", true, true, true}, // kept by its first 20 characters
        {"PC_SRV_NAME_WEB_IN", true, true, true},
    };
    for (const char* account : {"tev_user", "tev_operator", "tev_manager"}) {
        auto s = PgFixture::instance().connect(account);
        Package p(s.get());
        p.setPackageName("TEV.TEV_UTILS");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(account) + " " + c.key);
            const QString name(account);
            const bool allowed = name == "tev_user"       ? c.admin
                                 : name == "tev_operator" ? c.operator_
                                                          : c.manager;
            const QString value = "set-by-" + name;
            try {
                p.execProc("SET_TEV_CONFIGS", {c.key, value});
                EXPECT_TRUE(allowed);
                EXPECT_EQ(one(*s, "select param_val from tev.v_tev_configs where param_name = left(:k, 20)",
                              {{"k", QString(c.key)}})
                              .toString(),
                          value);
            } catch (const OraError& e) {
                EXPECT_FALSE(allowed) << e.what();
                EXPECT_EQ(e.code(), 1031);
                EXPECT_TRUE(e.message().contains(QString(c.key).left(20))) << e.what();
            }
        }
        s->rollback();
    }
}

// The administrator sets the exchange account's password through the portal's function, which
// takes a SCRAM verifier for an exchange account and nothing else; no other account may call it.
TEST_F(SchemaTest, AdministratorSetsTheExchangeAccountPasswordOnly)
{
    const auto alterUser = [](Session& s, const QString& user) {
        Script script(&s);
        script.setSql("ALTER USER &User IDENTIFIED BY &new_password");
        script.setMacro("User", user);
        script.setMacro("new_password", "\"Exch-Pass-1\"");
        return oraCode([&] { script.execute(); });
    };
    EXPECT_EQ(alterUser(*session, "TEVWEBEXPORTLOGIN"), 0);
    session->rollback(); // roles belong to the whole cluster: leave the password as it was

    // Another role's name: a console account, a scheme owner, the superuser, the function's owner,
    // a role that is none. (The administrator's own password is its own to change.)
    for (const char* other : {"TEV_OPERATOR", "TEV", "TEV_ADMIN", "TEV_PASSWORD_KEEPER", "NO_SUCH_ROLE"}) {
        EXPECT_EQ(alterUser(*session, other), 1031) << other;
        session->rollback();
    }
    // A password in clear, or anything else that is no verifier, is refused.
    for (const char* notVerifier :
         {"Exch-Pass-1", "md5a3556571e93b0d20722ba62be61e8c2d", "SCRAM-SHA-256$4096:c2FsdA==$eA==:eA=="}) {
        EXPECT_EQ(oraCode([&] {
                      one("select public.tev_set_exchange_password('tevwebexportlogin', :v)",
                          {{"v", QString(notVerifier)}});
                  }),
                  20001)
            << notVerifier;
        session->rollback();
    }

    for (const char* account : {"tev_operator", "tev_manager"}) {
        auto s = PgFixture::instance().connect(account);
        EXPECT_EQ(alterUser(*s, "TEVWEBEXPORTLOGIN"), 942) << account;
    }
}

TEST_F(SchemaTest, ActiveConnectionsOfThePortalAreSeen)
{
    Query count(session.get());
    count.setSql(kSessionCount);
    count.setParam("p_shema", QString("tev"));
    // The console's own connection is the program the query leaves out.
    EXPECT_EQ(rowsSoon(count, 0), 0);
    for (const char* c : {"USERNAME", "PROGRAM", "STATUS"})
        EXPECT_NE(count.findField(c), nullptr) << c;

    // (The scheme owners, which the query also looks for, cannot sign in.)
    struct Case
    {
        const char* user;
        const char* program;
        int rows;
    };
    const QList<Case> cases = {
        {"tevwebexportlogin", "srvTEVWebOutSrvc", 1}, // a web user
        {"tev_manager", "psql", 1},                   // a portal administrator in another program
        {"tev_operator", "DEDAdize.exe", 0},          // another console
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        RawConnection other(c.user, c.program);
        ASSERT_TRUE(other.ok());
        // Within one transaction, as the console keeps it open.
        EXPECT_EQ(rowsSoon(count, c.rows), c.rows);
        if (c.rows) {
            EXPECT_EQ(count.value(0, count.fieldIndex("USERNAME")).toString(), QString(c.user).toUpper());
        }
    }
    EXPECT_EQ(rowsSoon(count, 0), 0);
    EXPECT_TRUE(session->inTransaction());
}
