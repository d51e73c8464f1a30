/*
 * Integration tests of TdmMain against the PostgreSQL fixture's portal database. Each test signs
 * in through SignedIn, then compares what the data module reads and writes with values fetched
 * through the fixture's admin connection. They cover the shared queries opening with their
 * captions, calculated text fields, the config store, service host claiming through a swappable
 * service manager, the visibility toggles on acquirers and emitents, and password changes for
 * exchange accounts. Every test starts with REQUIRE_PG(). adminValue returns its result as a
 * QString, so ids are converted with toInt() before being bound as parameters.
 */
#include "ComputerName.h"
#include "CoreTestSupport.h"
#include "InMemoryServiceManager.h"
#include "OraError.h"
#include "PgFixture.h"
#include "Query.h"
#include "Session.h"
#include "SharedQueries.h"
#include "StoredProc.h"
#include "TdmMain.h"

#include <gtest/gtest.h>

namespace {

// A data module signed in to the fixture's portal as the administrator, bound like the main window does.
class SignedIn
{
public:
    SignedIn()
    {
        coreTestApp();
        // The INI names a server and makes TEV the only flagged scheme before TdmMain is
        // constructed. The session's server is then set to the fixture's service name before
        // connecting, so the sign-in goes to the fixture.
        folder.write({"[CONNECTION]", "server=TEVTEST", "user=tev_user", "[SCHEMES]", "TEV=1"});
        dm = std::make_unique<TdmMain>();
        dm->session()->setServer(PgFixture::serviceName());
        dm->session()->setUsername("tev_user");
        dm->session()->setPassword("tev_user");
        dm->session()->connectAttempt();
        // BindToSession is called only after connectAttempt, once the session is signed in.
        dm->BindToSession();
    }
    // Declared before dm, so dm is destroyed first and the folder still exists while TdmMain tears
    // down.
    AppFolder folder;
    std::unique_ptr<TdmMain> dm;
};

// Goes through the fixture's admin connection rather than the data module's session, so it sees
// only what that session has committed; the cp_probe checks below rely on this.
QString adminValue(const QString& sql)
{
    return PgFixture::instance().adminQuery(sql);
}

} // namespace

TEST(TdmMainPortal, EverySharedQueryOpensWithItsCaptions)
{
    REQUIRE_PG();
    SignedIn s;
    SharedQueries& q = s.dm->queries();
    // min() picks one existing id from each view. If a view were empty the result would be an
    // empty string, and toInt() would give 0.
    const QString client = adminValue("select min(wbl_web_client_id) from tev.v_tev_web_logins");
    const QString owner = adminValue("select min(emitent_id_web_owner) from tev.v_tev_pos");
    // Every macro named here gets the literal 'x', so qryLogins's text is complete before it is
    // opened.
    for (db::Query* text : {q.qryLogins}) {
        for (const char* m :
             {"vNo", "vYes", "vClientAccess", "vAllCardsAllAccounts", "vCardsAllAccounts", "vCards"})
            text->setMacro(m, "'x'");
    }
    q.qryLogins->setParam("pID", client.toInt());
    q.qryJournal->setParam("pID", client.toInt());
    // 25 is the language id that SettingsStore expects under LANG_ID.
    q.qryJournal->setParam("pLangId", 25);
    q.oqDescribes->setParam("id", client.toInt());
    q.oqEmitentSelect->setParam("P_ALL_EMITENT", 1);
    q.oquPOSes->setParam("emitent_id", owner.toInt());
    q.oquTrnTypes->setParam("emitent_id", owner.toInt());
    q.oquHoldersForLogin->setParam("P_CLIENT_ID", client.toInt());
    q.oqLogins->setParam("pid", client.toInt());
    q.oqEmitentPos->setParam("P_EMITENT_ID_WEB_OWNER", owner.toInt());
    q.oqMaxLimitsEmitent->setParam("pEmitentIDWeb", owner.toInt());
    q.oqMaxLimitsClient->setParam("pClientIDWeb", client.toInt());
    q.oqFeedBackTypes->setParam("pLang", 25);
    q.oqMessageTemplates->setParam("pLangID", 25);
    q.oqMessageTemplates->setParam("pID", 1);
    // Captions are applied once, before any query is opened; the loop below checks that they are
    // on the fields each open creates.
    q.ApplyCaptions();
    for (db::Query* query :
         {q.qryLogins,          q.qryJournal,        q.oqDescribes,        q.oqEmitentSelect,
          q.oquPOSes,           q.oquTrnTypes,       q.oquHoldersForLogin, q.oqLogins,
          q.oqHelpType,         q.oqEmitentPos,      q.oqOrderUnload,      q.oqOrderDownload,
          q.oqMaxLimitsEmitent, q.oqMaxLimitsClient, q.oqManager,          q.oqFeedBackTypes,
          q.oqMessageTemplates, q.oqLangs,           q.oqEmitentSecurity,  q.oqTEVConfigs,
          q.oqDBVersion}) {
        // Names the failing query in every failure message raised inside this iteration.
        SCOPED_TRACE(query->objectName().toStdString());
        ASSERT_NO_THROW(query->open());
        // displayColumns lists, by query name, the columns that must exist, be visible and carry a
        // label. ASSERT_NE ends the test at the first missing column, so no later line
        // dereferences a null field.
        for (const QString& column : SharedQueries::displayColumns(query->objectName())) {
            const db::Field* f = query->findField(column);
            ASSERT_NE(f, nullptr) << column.toStdString();
            EXPECT_TRUE(f->isVisible()) << column.toStdString();
            EXPECT_FALSE(f->displayLabel().isEmpty());
        }
    }
    EXPECT_EQ(q.qryLogins->fieldByName("WBL_LOGIN").displayLabel(), QString::fromUtf8("Логин"));
    EXPECT_EQ(q.oqEmitentPos->fieldByName("EMITENT_NAME_ANSI").displayLabel(), QString::fromUtf8("Эквайер"));
    EXPECT_FALSE(q.qryLogins->fieldByName("IS_TEMP").isVisible());

    // The stored procedure is opened like a query, with the smallest manager_id as its parameter;
    // only the presence of EMITENT_NAME_ANSI in its result is checked.
    q.ospGetFreeEmitent->setParam("P_MANAGER_ID",
                                  adminValue("select min(manager_id) from tev.v_tev_manager").toInt());
    EXPECT_NO_THROW(q.ospGetFreeEmitent->open());
    EXPECT_NE(q.ospGetFreeEmitent->findField("EMITENT_NAME_ANSI"), nullptr);
}

TEST(TdmMainPortal, CalculatedTexts)
{
    REQUIRE_PG();
    SignedIn s;
    db::Query* emitents = s.dm->queries().oqEmitentSelect;
    emitents->setParam("P_ALL_EMITENT", 1);
    emitents->open();
    // The result is empty when every emitent has a filial number, and then the check for the empty
    // filial part is skipped.
    const QString noFilial =
        adminValue("select emitent_id_web from tev.v_tev_emitent where filial_number is null limit 1");
    if (!noFilial.isEmpty()) {
        ASSERT_TRUE(emitents->locate("EMITENT_ID_WEB", noFilial.toInt()));
        // With no filial the name shows nothing between the comma and the closing bracket, hence
        // ", ] ".
        EXPECT_TRUE(emitents->asString("FULL_EM_NAME").contains(", ] "))
            << emitents->asString("FULL_EM_NAME").toStdString();
    }
    emitents->first();
    const QString full = emitents->asString("FULL_EM_NAME");
    // The full name starts with the emitent number in brackets, e.g. number 12 gives "[12, ...".
    EXPECT_TRUE(full.startsWith('[' + emitents->asString("EMITENT_NUMBER") + ", ")) << full.toStdString();
    // TYPE_CHANGE 0 maps to one text; every other value maps to the second text.
    EXPECT_EQ(emitents->asString("TYPE_CHANGE_STR"), emitents->asInteger("TYPE_CHANGE") == 0
                                                         ? QString::fromUtf8("по сети")
                                                         : QString::fromUtf8("по эл. почте"));

    struct Row
    {
        const char* flags;
        const char* text;
    };
    // Each of the three flag characters switches on one label, and the chosen labels are joined
    // with '/'. For example "101" gives the first and third labels, "ОЦ/БК". "000" and the empty
    // string both give an empty text.
    for (const Row& r :
         {Row{"101", "ОЦ/БК"}, Row{"000", ""}, Row{"111", "ОЦ/ЛНР/БК"}, Row{"010", "ЛНР"}, Row{"", ""}})
        EXPECT_EQ(HelpTypeText(r.flags), QString::fromUtf8(r.text)) << r.flags;
    // SingleBytePortalText turns each of the two escapes in this input into '?', while
    // DecodedPortalText turns them into the characters é and α.
    EXPECT_EQ(SingleBytePortalText(QString("Caf\\u00E9 \\u03B1")), QString::fromUtf8("Caf? ?"));
    EXPECT_EQ(DecodedPortalText(QString("Caf\\u00E9 \\u03B1")), QString::fromUtf8("Café α"));
}

TEST(TdmMainPortal, SettingsStore)
{
    REQUIRE_PG();
    SignedIn s;
    TdmMain& dm = *s.dm;
    EXPECT_EQ(dm.GetConfigValue("LANG_ID"), "25");
    // An unknown key reads as an empty string rather than failing.
    EXPECT_EQ(dm.GetConfigValue("NO_SUCH_KEY_AT_ALL"), "");
    // A key is read and written by its first 20 characters.
    dm.SetConfigValue("TEV_CONSOLE_TEST_KEY", "first");
    // "TEV_CONSOLE_TEST_KEY" is exactly 20 characters, so the longer key is cut to it and finds
    // the value just written.
    EXPECT_EQ(dm.GetConfigValue("TEV_CONSOLE_TEST_KEY_AND_MORE"), "first");
    // A second write to the same key replaces the value. The admin query then reads exactly that
    // row from tev.v_tev_configs.
    dm.SetConfigValue("TEV_CONSOLE_TEST_KEY", "second");
    EXPECT_EQ(dm.GetConfigValue("TEV_CONSOLE_TEST_KEY"), "second");
    EXPECT_EQ(adminValue("select param_val from tev.v_tev_configs where param_name = 'TEV_CONSOLE_TEST_KEY'"),
              "second");
    EXPECT_EQ(dm.GetDBVersion().left(7), "2.9.5.1");
}

TEST(TdmMainPortal, ServiceHostsAreClaimedOnlyWhenInstalledHere)
{
    REQUIRE_PG();
    SignedIn s;
    TdmMain& dm = *s.dm;
    InMemoryServiceManager services;
    // setServiceManager returns the manager it replaces, which is put back at the end of the test.
    IServiceManager* previous = setServiceManager(&services);
    dm.SetConfigValue("PC_SRV_NAME_WEB_IN", "");
    dm.SetConfigValue("PC_SRV_NAME_WEB_OUT", "");
    // With no service installed, the empty host is returned as it is and nothing is written to the
    // config.
    EXPECT_EQ(dm.GetServiceHostIn().trimmed(), "");
    EXPECT_EQ(dm.GetConfigValue("PC_SRV_NAME_WEB_IN").trimmed(), ""); // nothing written

    // Once the out-service is installed on this computer, GetServiceHostOut claims the upper-cased
    // computer name and stores it under PC_SRV_NAME_WEB_OUT.
    services.install("srvTEVWebOutSrvc", "/usr/lib/tev/srvTEVWebOutSrvc");
    EXPECT_EQ(dm.GetServiceHostOut(), ComputerName().toUpper());
    EXPECT_EQ(dm.GetConfigValue("PC_SRV_NAME_WEB_OUT"), ComputerName().toUpper());
    // A host that is already set is returned unchanged, even though the service is installed here.
    dm.SetConfigValue("PC_SRV_NAME_WEB_OUT", "OTHERHOST");
    EXPECT_EQ(dm.GetServiceHostOut(), "OTHERHOST"); // a set host stays
    setServiceManager(previous);
}

// The emitent windows reach these; a refused write is passed on (after the list is read again) and
// a walk over the acquirers stores all rows or none.
TEST(TdmMainPortal, VisibilitySwitchesPassFailuresOnAndWalkInOneTransaction)
{
    REQUIRE_PG();
    SignedIn s;
    TdmMain& dm = *s.dm;

    db::Query* pos = dm.queries().oqEmitentPos;
    // The owner must have at least one POS whose emitent differs from its own, so the list holds
    // acquirers besides the owner.
    const QString owner = adminValue("select min(p.emitent_id_web_owner) from tev.v_tev_pos p "
                                     "where p.emitent_id_web <> p.emitent_id_web_owner");
    pos->setParam("P_EMITENT_ID_WEB_OWNER", owner.toInt());
    pos->open();
    ASSERT_GT(pos->recordCount(), 1);
    // Joins pos_visible of the owner's acquirers in id order; three visible acquirers read as
    // "1;1;1".
    const QString acquirers =
        QStringLiteral("select string_agg(pos_visible::text, ';' order by emitent_id_web) from "
                       "tev.v_tev_emitent where emitent_id_web in (select emitent_id_web from "
                       "tev.v_tev_pos where emitent_id_web_owner = %1 and emitent_id_web <> %1)")
            .arg(owner);
    // Requires more than one row, which the ASSERT_GT above guarantees.
    pos->setRecNo(2);
    // Two rounds flip the flag and flip it back, so the row ends as it started.
    for (int round = 0; round < 2; ++round) {
        const int before = int(pos->asInteger("ISVISIBLE"));
        dm.ToggleAcquirerVisibility();
        // The list is read again after the write, yet the cursor returns to the same record.
        EXPECT_EQ(pos->recNo(), 2);
        EXPECT_EQ(pos->asInteger("ISVISIBLE"), TdmMain::SwapFlag(before));
    }
    dm.SetAllAcquirersVisibility(1);
    // The expected string repeats "1" once per row of the list, joined by ';'.
    EXPECT_EQ(adminValue(acquirers),
              QStringList(pos->recordCount(), QStringLiteral("1")).join(';')); // committed

    // One refused row: nothing of the walk is stored, and the error reaches the caller.
    const QString lastId = pos->value(pos->recordCount() - 1, pos->fieldIndex("EMITENT_ID_WEB")).toString();
    // Creates a trigger that raises an exception for updates of the last listed row only, so a
    // walk fails on its final row after the earlier rows were written.
    adminValue(
        QStringLiteral("CREATE OR REPLACE FUNCTION tev.tev_test_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE EXCEPTION 'ORA-20001: refused by the test'; END $$; CREATE TRIGGER "
                       "tev_test_refuse BEFORE UPDATE ON tev.tev_emitent FOR EACH ROW WHEN "
                       "(OLD.emitent_id_web = %1) EXECUTE FUNCTION tev.tev_test_refuse()")
            .arg(lastId));
    // The error raised by the trigger is expected to reach the caller as db::OraError.
    EXPECT_THROW(dm.SetAllAcquirersVisibility(0), db::OraError);
    // Committing the session after the failure stores nothing of the walk, which shows that the
    // walk's earlier row updates were already undone.
    dm.session()->commit();
    // The trigger is dropped before the values are read back, so later tests do not meet it.
    adminValue(QStringLiteral("DROP TRIGGER tev_test_refuse ON tev.tev_emitent"));
    EXPECT_EQ(adminValue(acquirers), QStringList(pos->recordCount(), QStringLiteral("1")).join(';'));
    EXPECT_EQ(pos->recNo(), 2);

    db::Query* emitents = dm.queries().oqEmitentSelect;
    emitents->setParam("P_ALL_EMITENT", 1);
    emitents->open();
    emitents->setRecNo(2);
    // HIDE_DISCONT is only checked to differ after the toggle, while ISVISIBLE is checked against
    // SwapFlag.
    const int hide = int(emitents->asInteger("HIDE_DISCONT"));
    const int visible = int(emitents->asInteger("ISVISIBLE"));
    dm.ToggleNewPosVisibility();
    EXPECT_EQ(emitents->recNo(), 2);
    EXPECT_EQ(emitents->asInteger("ISVISIBLE"), TdmMain::SwapFlag(visible));
    dm.ToggleHideDiscount();
    EXPECT_EQ(emitents->recNo(), 2);
    EXPECT_NE(emitents->asInteger("HIDE_DISCONT"), hide);
}

// ALTER USER is durable by itself and never shows the password to the server: it goes through the
// portal's function for exchange accounts, the server log with every statement logged holds no
// password, and neither a rollback of the session nor its pending work is touched by the change.
TEST(TdmMainPortal, PasswordChangeCommitsAloneAndSendsOnlyAVerifier)
{
    REQUIRE_PG();
    auto& fx = PgFixture::instance();
    // Each fixture database gets its own role name.
    const QString role = "tev_cp_" + fx.database();
    // The DO block creates the role, or resets the password of an existing one to 'old', so every
    // run starts from the same password.
    adminValue(QStringLiteral(
                   "DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
                   "CREATE ROLE %1 LOGIN PASSWORD 'old'; ELSE ALTER ROLE %1 PASSWORD 'old'; END IF; END$$; "
                   "GRANT tev_web_user TO %1; " // an exchange account of its own
                   "CREATE TABLE IF NOT EXISTS public.cp_probe(id integer); "
                   "GRANT SELECT, INSERT ON public.cp_probe TO tev_user")
                   .arg(role));
    // The cluster's scripts keep the server's log beside its data folder.
    const QString log =
        adminValue("select setting from pg_settings where name = 'data_directory'") + "/../server.log";
    // The log size before the change is the offset from which only the newly written part of the
    // log is read back below.
    const QString logged = adminValue(QStringLiteral("select size from pg_stat_file('%1')").arg(log));
    ASSERT_FALSE(logged.isEmpty());
    // ALTER DATABASE SET applies to sessions opened afterwards, which is why SignedIn is created
    // only after this line.
    adminValue(QStringLiteral("ALTER DATABASE \"%1\" SET log_statement = 'all'").arg(fx.database()));

    SignedIn s;
    db::Session& session = *s.dm->session();
    session.execute("insert into public.cp_probe values (1)");     // pending, unrelated work
    const QString password = QString::fromUtf8("Nеw \"pa'ss\" 1"); // a Cyrillic е, both quotes
    // The role name is passed upper-cased while the role itself is lower-case.
    s.dm->ChangeUserPassword(password, role.toUpper());
    adminValue(QStringLiteral("ALTER DATABASE \"%1\" RESET log_statement").arg(fx.database()));

    // The stored value starts with the SCRAM-SHA-256 prefix, so the server holds a SCRAM verifier.
    EXPECT_EQ(
        adminValue(
            QStringLiteral("select left(rolpassword, 14) from pg_authid where rolname = '%1'").arg(role)),
        "SCRAM-SHA-256$");
    EXPECT_NO_THROW(fx.connect(role, password));
    EXPECT_THROW(fx.connect(role, "old"), db::OraError);
    // The admin connection sees no row, so the password change did not commit the pending insert.
    EXPECT_EQ(adminValue("select count(*) from public.cp_probe"), "0"); // not committed by the change
    EXPECT_TRUE(session.inTransaction());
    // Rolling back the session leaves the new password in place, as the next connect shows.
    session.rollback();
    EXPECT_NO_THROW(fx.connect(role, password));
    EXPECT_EQ(adminValue("select count(*) from public.cp_probe"), "0");

    // Reads from the recorded offset up to the current end of the log file.
    const QString written = adminValue(
        QStringLiteral("select pg_read_file('%1', %2, (pg_stat_file('%1')).size - %2)").arg(log, logged));
    // Guards the checks below: if nothing was logged, the absence of the password would prove
    // nothing.
    EXPECT_TRUE(written.contains("tev_set_exchange_password")) << "statements were not logged";
    // Checks the raw form, the form with quotes doubled as in an SQL literal, and the whole
    // password.
    EXPECT_FALSE(written.contains("pa'ss")) << written.toStdString();
    EXPECT_FALSE(written.contains("pa''ss"));
    EXPECT_FALSE(written.contains(password));

    // A console account is no exchange account: refused with the database's error, nothing changed.
    EXPECT_THROW(s.dm->ChangeUserPassword("Op-New-1", "TEV_OPERATOR"), db::OraError);
    // The operator account still signs in as before.
    EXPECT_NO_THROW(fx.connect("tev_operator"));
}
