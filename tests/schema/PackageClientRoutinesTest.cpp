// Web clients: their logins and passwords, properties, subscriptions and maximum limits.
#include "PackageRoutinesSupport.h"

using namespace db;

namespace {

// For each login of client :pid, works out whether it still has an initial password. DECODE
// compares the stored hash with the hash of client id plus login, then with the hash of the login
// alone. PWD is then that text (defaulting to id plus login) and FLG is 0, or 1 when neither
// matches. Example: client 9 with login newlogin9 gives PWD "9newlogin9".
const char* kOqLogins =
    "SELECT wl.wbl_id, wl.wbl_login_md5 AS lgn, DECODE(wl.wbl_password_md5, "
    "&shema.tev_utils.calc_md5(wc.wbc_id || wl.wbl_login_md5), wc.wbc_id || wl.wbl_login_md5, "
    "&shema.tev_utils.calc_md5(wl.wbl_login_md5), wl.wbl_login_md5, wc.wbc_id || wl.wbl_login_md5) AS pwd, "
    "DECODE(wl.wbl_password_md5, &shema.tev_utils.calc_md5(wc.wbc_id || wl.wbl_login_md5), 0, "
    "&shema.tev_utils.calc_md5(wl.wbl_login_md5), 0, 1) AS flg, "
    "&shema.tev_utils.get_describe_date_end(wc.wbc_id) "
    "AS bdd, wc.wbc_name AS cln, wl.wbl_temp_password as is_temp FROM &shema.v_tev_web_clients wc, "
    "&shema.v_tev_web_logins wl WHERE wl.wbl_web_client_id = wc.wbc_id AND wc.wbc_id = :pid";

} // namespace

TEST_F(SchemaTest, LoginsKeepInitialPasswordsRecognisable)
{
    const int client = 9; // demo client without a client login, one holder without a login
    ASSERT_EQ(pkg->execFunc("CLIENT_LOGIN_EXISTS", {client}).toInt(), 0);
    // Id 0 checks a new login against all of them; "client1" is taken.
    EXPECT_EQ(pkg->execFunc("DUP_LOGIN", {0, "client1"}).toInt(), 1);
    EXPECT_EQ(pkg->execFunc("DUP_LOGIN", {0, "CLIENT1"}).toInt(), 1); // the portal signs in ignoring case
    const int own = one("select wbl_id from tev.v_tev_web_logins where wbl_login_md5 = 'client1'").toInt();
    // Passing the login's own id leaves it out of the check, so it is no duplicate of itself.
    EXPECT_EQ(pkg->execFunc("dup_login", {own, "client1"}).toInt(), 0);

    // The password "9newlogin9" is client id 9 followed by the login, the first initial form that
    // kOqLogins recognises. The new id comes back in P_LOGIN_ID.
    pkg->execProc("CREATELOGIN", {0, client, QVariant(), "newlogin9", "9newlogin9", 1, 1, 0, "", 0});
    const int login = pkg->paramByName("P_LOGIN_ID").asInteger();
    ASSERT_GT(login, 0);
    EXPECT_EQ(pkg->execFunc("CLIENT_LOGIN_EXISTS", {client}).toInt(), 1);
    // A second client login, or a holder of another client, is refused by the portal too.
    EXPECT_EQ(oraCode([&] {
                  pkg->execProc("CREATELOGIN", {0, client, QVariant(), "other9", "x", 1, 1, 0, "", 0});
              }),
              1);
    const int strangeHolder =
        one("select min(card_holder_id) from tev.v_tev_card_holder where client_id_web <> 9").toInt();
    // A holder belonging to another client is refused with 2291.
    EXPECT_EQ(oraCode([&] {
                  pkg->execProc("CREATELOGIN", {0, client, strangeHolder, "h9", "x", 1, 1, 0, "", 0});
              }),
              2291);

    const int holder =
        one("select min(card_holder_id) from tev.v_tev_card_holder where client_id_web = 9").toInt();
    // A holder login whose password equals the login, the second initial form.
    pkg->execProc("CREATELOGIN",
                  {0, client, holder, "holder9", "holder9", 1, 0, 2, "driver@mail.example", 0});
    const int holderLogin = pkg->paramByName("P_LOGIN_ID").asInteger();

    Query logins(session.get());
    logins.setSql(kOqLogins);
    logins.setMacro("shema", "tev");
    logins.setParam("pid", client);
    logins.open();
    ASSERT_EQ(logins.recordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        // client id followed by the login, and the login itself: both initial
        EXPECT_EQ(logins.value(row, logins.fieldIndex("FLG")).toInt(), 0);
        const QString lgn = logins.value(row, logins.fieldIndex("LGN")).toString();
        EXPECT_EQ(logins.value(row, logins.fieldIndex("PWD")).toString(),
                  lgn == "holder9" ? "holder9" : "9newlogin9");
    }

    // A new password given with its last argument 1, after which IS_TEMP below is 1.
    pkg->execProc("update_pass_login", {login, "Other#Pass1", 1});
    Query update(session.get());
    // The dialog's anonymous block, with the schema put in through the &shema macro.
    update.setSql(
        "begin &shema.tev_utils.update_login(:pID, :pLogin, :pIsActive, :pIsJournalising, :pStateHolder, "
        ":pEmail); end;");
    update.setMacro("shema", "tev");
    update.setParam("pID", holderLogin);
    update.setParam("pLogin", QString("driver9"));
    update.setParam("pIsActive", 0);
    update.setParam("pIsJournalising", 1);
    update.setParam("pStateHolder", 1);
    update.setParam("pEmail", QString("new@mail.example"));
    update.execSql();

    logins.open();
    QMap<QString, QPair<int, int>> flags; // login -> (flg, is_temp)
    for (int row = 0; row < logins.recordCount(); ++row)
        flags[logins.value(row, logins.fieldIndex("LGN")).toString()] = {
            logins.value(row, logins.fieldIndex("FLG")).toInt(),
            logins.value(row, logins.fieldIndex("IS_TEMP")).toInt()};
    EXPECT_EQ(flags.value("newlogin9"), qMakePair(1, 1));
    // Renaming changes the hash input, so "holder9" matches neither initial form and FLG turns 1.
    EXPECT_EQ(flags.value("driver9"), qMakePair(1, 0)); // renamed: the old password no longer matches
    EXPECT_EQ(
        one("select l.email || '/' || h.stateholder || '/' || l.wbl_is_active from tev.v_tev_web_logins l "
            "join tev.v_tev_card_holder h on h.card_holder_id = l.card_holder_id where l.wbl_id = :id",
            {{"id", holderLogin}})
            .toString(),
        "new@mail.example/1/0");

    // A locked login is unlocked; an unknown one is no data.
    const int locked =
        one("select min(wbl_id) from tev.v_tev_web_logins where wbl_locked_until is not null").toInt();
    ASSERT_GT(locked, 0);
    pkg->execProc("unlock_login", {locked});
    // Unlocking sets failed attempts to 0 and clears the lock date, shown as '-'.
    EXPECT_EQ(one("select wbl_failed_attempts || '/' || coalesce(to_char(wbl_locked_until, 'YYYY'), '-') "
                  "from tev.v_tev_web_logins where wbl_id = :id",
                  {{"id", locked}})
                  .toString(),
              "0/-");
    EXPECT_EQ(oraCode([&] { pkg->execProc("unlock_login", {999999}); }), 1403);
}

TEST_F(SchemaTest, PasswordSecurityFollowsThePortalSettings)
{
    struct Case
    {
        const char* name;
        QList<QPair<QString, QString>> settings;
        QString password;
        QString code;
    };
    // Each case gives the settings to apply, the password, and the expected answer. Failed rules
    // answer with codes 1 to 5, while forbidden characters come back as themselves: "пароль12"
    // returns "пароль" and "pass word1" returns " ". A missing or non-numeric minimum counts as 5:
    // "abc1" (4 characters) fails and "abcde1" (6) passes.
    const QList<Case> cases = {
        {"too short", {}, "abc1", "1"},
        {"no lower-case letter", {}, "ABCDEFG1", "2"},
        {"no digit", {}, "abcdefgh", "4"},
        {"accepted", {}, "abcdefg1", "0"},
        {"capitals required", {{"PSW_CAPITALS_REQ", "1"}}, "abcdefg1", "3"},
        {"symbols required", {{"TEV_SYMBOLS_REQ", "1"}}, "abcdefG1", "5"},
        {"symbol given", {{"TEV_SYMBOLS_REQ", "1"}}, "abcdeG1!", "0"},
        {"the characters it may not hold", {}, QString::fromUtf8("пароль12"), QString::fromUtf8("пароль")},
        {"a blank is not allowed", {}, "pass word1", " "},
        {"minimum missing means 5", {{"PSW_MIN_LENGTH", ""}}, "abc1", "1"},
        {"minimum missing means 5, accepted", {{"PSW_MIN_LENGTH", ""}}, "abcde1", "0"},
        {"a minimum that is no number means 5", {{"PSW_MIN_LENGTH", "eight"}}, "abcde1", "0"},
        {"nothing required", {{"PSW_CHARS_REQ", "0"}, {"PSW_NUMBERS_REQ", "0"}}, "ABCDEFGH", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The savepoint undoes the case's settings, so every case starts from the same stored
        // configuration.
        session->savepoint("c");
        for (const auto& s : c.settings)
            pkg->execProc("SET_TEV_CONFIGS", {s.first, s.second});
        EXPECT_EQ(pkg->execFunc("check_password_security", {c.password}).toString(), c.code);
        session->rollbackToSavepoint("c");
    }
    // Generated passwords pass the strictest settings.
    for (const char* key : {"PSW_CAPITALS_REQ", "TEV_SYMBOLS_REQ", "PSW_CHARS_REQ", "PSW_NUMBERS_REQ"})
        pkg->execProc("SET_TEV_CONFIGS", {key, "1"});
    pkg->execProc("SET_TEV_CONFIGS", {"PSW_MIN_LENGTH", "12"});
    for (int i = 0; i < 20; ++i) {
        const QString password = pkg->execFunc("generate_new_password").toString();
        EXPECT_EQ(password.size(), 12);
        EXPECT_EQ(pkg->execFunc("check_password_security", {password}).toString(), "0")
            << password.toStdString();
    }
    // The draw is not random()'s: whoever reseeds it does not get the same password twice.
    QStringList seeded;
    for (int i = 0; i < 2; ++i) {
        // Reseeding random() with the same value before each draw must still give two different
        // passwords.
        one("select 1 from (select setseed(0.42)) s");
        seeded << pkg->execFunc("generate_new_password").toString();
    }
    EXPECT_NE(seeded[0], seeded[1]);
}

TEST_F(SchemaTest, ClientPropertiesAndTheBulkEdit)
{
    const int client = 2;
    // Client 11 may not use the API; its other properties stay as they are.
    const QString props =
        "select wbc_client_state || '/' || wbc_description || '/' || allow_create_dr || '/' || "
        "allow_use_api from tev.v_tev_web_clients where wbc_id = 11";
    // Ends with "/0", meaning client 11 may not use the API before the bulk edit.
    const QString before = one(props).toString();
    ASSERT_TRUE(before.endsWith("/0"));
    ASSERT_NE(one("select wbc_description from tev.v_tev_web_clients where wbc_id = 11"), QVariant());

    // Bulk edit: every parameter null but one leaves the others as they are.
    auto group = proc("update_client_from_group");
    group->setParam("P_TEV_ID", 11);
    group->setParam("P_ALLOW_USE_API", 1);
    group->execProc();
    // Only the last field changes: for example "3/desc/1/0" becomes "3/desc/1/1".
    EXPECT_EQ(one(props).toString(), before.chopped(1) + "1");
    // "EmptyString" clears the description; a state outside 1..5 is refused.
    for (int i = 0; i < group->params().count(); ++i)
        group->params().at(i).clear();
    group->setParam("P_TEV_ID", 11);
    group->setParam("P_TEV_DESCRIPTION", QString("EmptyString"));
    group->execProc();
    EXPECT_TRUE(one("select wbc_description from tev.v_tev_web_clients where wbc_id = 11").isNull());
    // The description goes back to null so this call tests only the state; 9 is refused with
    // 20001.
    group->setParam("P_TEV_DESCRIPTION", QVariant());
    group->setParam("P_TEV_STATE", 9);
    EXPECT_EQ(oraCode([&] { group->execProc(); }), 20001);

    // The properties dialog's block, with the schema written in front of the package.
    Query upd(session.get());
    upd.setSql(
        "begin tev.tev_utils.update_client(:pID, :pEMail, :pState, :pDescription, :pAllowDR, :pAllowOIL, "
        ":pUpdEmail, :pAllowDD, :pAllowChHolder, :pAllowLostCrd, :pAllowUnblockCrd, :pAllowChOnlParams, "
        ":pAllowSMS, :pAllowUseAPI); end;");
    const QVariantMap values = {
        {"pID", client},         {"pEMail", QString("a@b.example;c@d.example")},
        {"pState", 3},           {"pDescription", QString::fromUtf8("Первая строка\r\nВторая строка\r\n")},
        {"pAllowDR", 1},         {"pAllowOIL", 0},
        {"pUpdEmail", 1},        {"pAllowDD", 1},
        {"pAllowChHolder", 0},   {"pAllowLostCrd", 1},
        {"pAllowUnblockCrd", 0}, {"pAllowChOnlParams", 1},
        {"pAllowSMS", 1},        {"pAllowUseAPI", 0}};
    // The parameters are set by name, so the map's sorted order does not matter.
    for (auto it = values.begin(); it != values.end(); ++it)
        upd.setParam(it.key(), it.value());
    upd.execSql();
    // The trailing CRLF of the description is dropped while the inner one stays. The ten flags
    // follow the column order: 1,0,1,1,0,1,0,1,1,0.
    EXPECT_EQ(
        one("select wbc_email || '|' || wbc_client_state || '|' || wbc_description || '|' || allow_create_dr "
            "|| allow_create_oil || wbc_update_email || allow_create_dd || allow_change_holder || "
            "allow_lost_card || allow_unblock_card || allow_ch_onl_params || allow_subscribe_on_sms || "
            "allow_use_api from tev.v_tev_web_clients where wbc_id = :id",
            {{"id", client}})
            .toString(),
        QString::fromUtf8("a@b.example;c@d.example|3|Первая строка\r\nВторая строка|1011010110"));

    pkg->execProc("INS_WEB_TEST_CLIENTS", {client});
    EXPECT_EQ(one("select test_client from tev.v_tev_web_clients where wbc_id = 2").toInt(), 1);
    pkg->execProc("DEL_WEB_TEST_CLIENTS", {client});
    EXPECT_EQ(one("select test_client from tev.v_tev_web_clients where wbc_id = 2").toInt(), 0);

    // An invitation moves a created client on; later states stay.
    const int created =
        one("select min(wbc_id) from tev.v_tev_web_clients where wbc_client_state = 1").toInt();
    const int subscribed =
        one("select min(wbc_id) from tev.v_tev_web_clients where wbc_client_state = 4").toInt();
    // State 1 becomes 2, while state 4 is left alone.
    pkg->execProc("UPD_STATUS", {created});
    pkg->execProc("UPD_STATUS", {subscribed});
    EXPECT_EQ(one("select wbc_client_state from tev.v_tev_web_clients where wbc_id = :id", {{"id", created}})
                  .toInt(),
              2);
    EXPECT_EQ(
        one("select wbc_client_state from tev.v_tev_web_clients where wbc_id = :id", {{"id", subscribed}})
            .toInt(),
        4);
    EXPECT_EQ(oraCode([&] { pkg->execProc("UPD_STATUS", {999999}); }), 1403);
}

TEST_F(SchemaTest, SubscriptionsAndTheBlockingDate)
{
    const int client = 5; // subscribed, with a current subscription
    const QDateTime end = at("2031-03-31 18:30:00");
    // The end date carries 456 ms; the next call with the same second is refused through the error
    // parameter, 1, and adds no row.
    pkg->execProc("create_describe", {client, end.addMSecs(456), QString::fromUtf8("Оплата за год")});
    EXPECT_EQ(pkg->paramByName("p_error").asInteger(), 0);
    const int count = one("select count(*) from tev.v_tev_web_describes where wbd_client_id = 5").toInt();
    pkg->execProc("create_describe", {client, end, QString("again")}); // the same date to the second
    EXPECT_EQ(pkg->paramByName("P_ERROR").asInteger(), 1);
    EXPECT_EQ(one("select count(*) from tev.v_tev_web_describes where wbd_client_id = 5").toInt(), count);
    EXPECT_EQ(pkg->execFunc("get_describe_date_end", {client}).toString(), "31.03.2031");

    // The lookup uses the end date without the 456 ms, so it finds the row only if the stored date
    // holds whole seconds.
    const int id = one("select wbd_id from tev.v_tev_web_describes where wbd_client_id = 5 and "
                       "wbd_date_end = :d",
                       {{"d", end}})
                       .toInt();
    pkg->execProc("CHANGE_DESCRIBE", {id, at("2032-01-01 00:00:00"), QString("changed")});
    EXPECT_EQ(pkg->execFunc("get_describe_date_end", {client}).toString(), "01.01.2032");
    pkg->execProc("DELETE_DESCRIBE", {id});
    EXPECT_EQ(oraCode([&] { pkg->execProc("DELETE_DESCRIBE", {id}); }), 1403);

    // Blocked clients have no date; without subscriptions, or with blocking off, the far future.
    const int blocked =
        one("select min(wbc_id) from tev.v_tev_web_clients where wbc_client_state = 5").toInt();
    EXPECT_TRUE(pkg->execFunc("get_describe_date_end", {blocked}).isNull());
    const int bare =
        one("select min(wbc_id) from tev.v_tev_web_clients c where wbc_client_state < 5 and not exists "
            "(select 1 from tev.v_tev_web_describes d where d.wbd_client_id = c.wbc_id)")
            .toInt();
    // With no subscription the end date is 31.12.3030, and TYPE_BLOCK_DESCRIBE -1 gives the same
    // even for client 5; it is put back to 0 afterwards.
    EXPECT_EQ(pkg->execFunc("get_describe_date_end", {bare}).toString(), "31.12.3030");
    pkg->execProc("SET_TEV_CONFIGS", {"TYPE_BLOCK_DESCRIBE", "-1"});
    EXPECT_EQ(pkg->execFunc("get_describe_date_end", {client}).toString(), "31.12.3030");
    pkg->execProc("SET_TEV_CONFIGS", {"TYPE_BLOCK_DESCRIBE", "0"});

    // UpdateClients blocks a subscribed client whose subscriptions have all ended.
    for (const QString& d : column("select wbd_id from tev.v_tev_web_describes where wbd_client_id = 5"))
        pkg->execProc("DELETE_DESCRIBE", {d.toInt()});
    pkg->execProc("create_describe", {client, at("2024-06-30 23:59:59"), QString()});
    Query call(session.get());
    call.setSql("begin &shema.tev_utils.UpdateClients(); end;");
    call.setMacro("shema", "tev");
    call.execSql();
    EXPECT_EQ(one("select wbc_client_state from tev.v_tev_web_clients where wbc_id = 5").toInt(), 5);
    EXPECT_TRUE(pkg->execFunc("get_describe_date_end", {client}).isNull());
}

TEST_F(SchemaTest, MaximumLimitsOfClientsAndEmitents)
{
    const int client =
        one("select min(c.wbc_id) from tev.v_tev_web_clients c where c.wbc_emitent_id = 1 and not "
            "exists (select 1 from tev.v_tev_max_limits l where l.client_id_web = c.wbc_id)")
            .toInt();
    const int service =
        one("select service_id_web from tev.v_tev_service where emitent_id_web = 1 and service_id = 2")
            .toInt();
    // Day 120.5, no week limit, month 3000. The values are stored with three decimals, and a
    // missing week is shown as '-'.
    pkg->execProc("upd_client_max_limit", {client, service, 120.5, QVariant(), 3000.0});
    EXPECT_EQ(
        one("select max_day_limit || '/' || coalesce(max_week_limit::text, '-') || '/' || max_month_limit "
            "from tev.v_tev_max_limits where client_id_web = :c",
            {{"c", client}})
            .toString(),
        "120.500/-/3000.000");
    // A null keeps what the client has: its own value, or none.
    pkg->execProc("upd_client_max_limit", {client, service, QVariant(), QVariant(), 7.0});
    EXPECT_EQ(
        one("select max_day_limit || '/' || coalesce(max_week_limit::text, '-') || '/' || max_month_limit "
            "from tev.v_tev_max_limits where client_id_web = :c",
            {{"c", client}})
            .toString(),
        "120.500/-/7.000");
    const int foreign =
        one("select min(service_id_web) from tev.v_tev_service where emitent_id_web = 4").toInt();
    // A service of another emitent is refused with 2291, and a negative limit with 20001.
    EXPECT_EQ(oraCode([&] {
                  pkg->execProc("upd_client_max_limit", {client, foreign, 1.0, 1.0, 1.0});
              }),
              2291);
    EXPECT_EQ(oraCode([&] {
                  pkg->execProc("upd_client_max_limit", {client, service, -1.0, 1.0, 1.0});
              }),
              20001);
    // Loading the defaults removes the client's own rows.
    pkg->execProc("load_max_limits_defaults", {client});
    EXPECT_EQ(
        one("select count(*) from tev.v_tev_max_limits where client_id_web = :c", {{"c", client}}).toInt(),
        0);
    // The month is read before the update, because its null argument must leave it as it was ('-'
    // when none is stored).
    const QString month =
        one("select max_month_limit::text from tev.v_tev_service where service_id_web = :s", {{"s", service}})
            .toString();
    pkg->execProc("upd_emitent_max_limit", {service, 600.0, 3500.0, QVariant()});
    // A null keeps the stored limit.
    EXPECT_EQ(one("select max_day_limit || '/' || coalesce(max_month_limit::text, '-') from "
                  "tev.v_tev_service where "
                  "service_id_web = :s",
                  {{"s", service}})
                  .toString(),
              "600.000/" + (month.isEmpty() ? QStringLiteral("-") : month));
}
