// What the portal shows and keeps: news and their groups, transaction groups, bonus ranges,
// the coupons archive, report procedures and the events journal.
#include "PackageRoutinesSupport.h"

using namespace db;

// Walks one news item through its life: it is created, refused without a headline, updated, bound
// to groups and then deleted twice. Along the way it builds a group of its own to exercise the
// membership procedures.
TEST_F(SchemaTest, NewsGroupsAndTheirMembers)
{
    // The same handle is reused, and its parameters stay set between calls, so the failing call
    // below differs from the first one only in its headline.
    auto add = proc("create_news");
    add->setParam("P_HEADLINE", QString::fromUtf8("Новые тарифы"));
    add->setParam("P_NEWSDATE", at("2026-12-01 09:00:00"));
    // An empty body is accepted, unlike an empty headline.
    add->setParam("P_BODY", QString());
    add->setParam("P_CARDHOLDER_VISIBILITY", 1);
    add->execProc();
    // The new id comes back through the out parameter once execProc returns, and every later call
    // on this news uses it.
    const int news = add->paramByName("P_NEWS_ID").asInteger();
    add->setParam("P_HEADLINE", QString());
    // Blanking only the headline turns an otherwise valid call into error 1400, so the headline is
    // the field that must be filled.
    EXPECT_EQ(oraCode([&] { add->execProc(); }), 1400);
    // Positional arguments follow the procedure's parameter order: news id, headline, date, body
    // and visibility. The view read below checks the headline, body and visibility together.
    pkg->execProc("upd_news", {news, "Tariffs", at("2026-12-02 10:00:00"), "Body", 0});
    EXPECT_EQ(one("select headline_news || '/' || body_news || '/' || cardholder_visibility from tev.v_news "
                  "where news_id = :n",
                  {{"n", news}})
                  .toString(),
              "Tariffs/Body/0");

    auto groups = proc("GET_GROUP_LIST_FOR_NEWS");
    // Reopens the group list for this news and keeps only the rows flagged ISVISIBLE = 1, which
    // are the groups bound to it. Unbound groups are still listed, with another flag.
    auto bound = [&] {
        groups->setParam("P_NEWS_ID", news);
        groups->open();
        QStringList ids;
        for (int row = 0; row < groups->recordCount(); ++row)
            if (groups->value(row, groups->fieldIndex("ISVISIBLE")).toInt() == 1)
                ids << groups->value(row, groups->fieldIndex("GROUP_ID")).toString();
        return ids;
    };
    EXPECT_TRUE(bound().isEmpty());
    // All three existing groups are listed even though none is bound yet.
    EXPECT_EQ(groups->recordCount(), 3);
    // The third argument asks to bind (1) or unbind (0). A request that matches the current state
    // changes nothing, so only group 2 ends up bound.
    pkg->execProc("BIND_GROUP_TO_NEWS", {news, 2, 1});
    pkg->execProc("BIND_GROUP_TO_NEWS", {news, 2, 1}); // already bound: nothing happens
    pkg->execProc("BIND_GROUP_TO_NEWS", {news, 3, 0}); // not bound: nothing happens
    EXPECT_EQ(bound(), QStringList({"2"}));

    pkg->execProc("create_group_for_news", {QString::fromUtf8("Новая группа")});
    // The id of the new group is read from the package's out parameter after the call.
    const int group = pkg->paramByName("P_GROUP_ID").asInteger();
    // A second group with the same name is refused with code 1, and an empty name with 1400.
    EXPECT_EQ(oraCode([&] { pkg->execProc("create_group_for_news", {QString::fromUtf8("Новая группа")}); }),
              1);
    EXPECT_EQ(oraCode([&] { pkg->execProc("create_group_for_news", {""}); }), 1400);

    // Members: emitents and clients not yet in the group, moved in and out.
    auto freeEmitents = proc("GET_FREE_EMITENTS_FOR_GROUP");
    // Group 1 is queried, not the new group. The test expects two emitents to be in it already, so
    // the free list is the full emitent count less two.
    freeEmitents->setParam("P_GROUP_ID", 1);
    freeEmitents->open();
    EXPECT_EQ(freeEmitents->recordCount(), one("select count(*) from tev.v_tev_emitent").toInt() - 2);
    pkg->execProc("INS_EMITENT_IN_GROUP", {group, 2});
    // Adding the same emitent twice fails with code 1, and the subscribed view then holds exactly
    // one row for it.
    EXPECT_EQ(oraCode([&] { pkg->execProc("INS_EMITENT_IN_GROUP", {group, 2}); }), 1);
    EXPECT_EQ(
        column("SELECT 0 isvisible, v.emitent_id_web FROM tev.V_SUBSCRIBED_EMITENTS v WHERE v.group_id = :g",
               {{"g", group}})
            .size(),
        1);

    auto freeClients = proc("GET_FREE_CLIENTS_FOR_GROUP");
    // Group 2 and emitent 1 are asked for together: the list depends on both the group's members
    // and the emitent whose clients are offered.
    freeClients->setParam("P_GROUP_ID", 2);
    freeClients->setParam("P_EMITENT_ID", 1);
    freeClients->setParam("P_USE_NAME_FOR_REPORT", 0);
    freeClients->open();
    // The owner emitent [0001, 0] offers its filials' clients too, less the members 121..125.
    EXPECT_EQ(freeClients->recordCount(),
              one("select count(*) from tev.v_tev_web_clients where wbc_emitent_id in (1, 2, 3)").toInt() -
                  5);
    for (const char* c :
         {"ISVISIBLE", "WBC_NAME", "WBC_ID", "WBC_PETROL_TYPE_ID", "CLIENTISLNR", "CLIENTISBONUS"})
        EXPECT_NE(freeClients->findField(c), nullptr) << c;
    freeClients->setParam("P_EMITENT_ID", 2); // a filial offers its own clients only
    freeClients->open();
    EXPECT_EQ(freeClients->recordCount(),
              one("select count(*) from tev.v_tev_web_clients where wbc_emitent_id = 2").toInt() - 5);
    // With P_USE_NAME_FOR_REPORT set to 1, WBC_NAME carries the name used for reports, which for
    // client 2 starts with a long organisation form.
    freeClients->setParam("P_USE_NAME_FOR_REPORT", 1);
    freeClients->setParam("P_EMITENT_ID", 1);
    freeClients->open();
    // locate moves the current row to client 2, and value() without a row number reads from that
    // current row.
    EXPECT_TRUE(freeClients->locate("WBC_ID", 2));
    EXPECT_TRUE(freeClients->value("WBC_NAME")
                    .toString()
                    .startsWith(QString::fromUtf8("Общество с ограниченной ответственностью")));

    pkg->execProc("INS_CLIENT_IN_GROUP", {group, 2});
    // DEL_CLIENT_FROM_GROUP takes the group and then the client. Removing client 121 a second time
    // finds no row and gives 1403.
    pkg->execProc("DEL_CLIENT_FROM_GROUP", {2, 121});
    EXPECT_EQ(oraCode([&] { pkg->execProc("DEL_CLIENT_FROM_GROUP", {2, 121}); }), 1403);
    // An unknown client id is refused with 2291 instead of being added.
    EXPECT_EQ(oraCode([&] { pkg->execProc("INS_CLIENT_IN_GROUP", {group, 999999}); }), 2291);
    pkg->execProc("DEL_EMITENT_FROM_GROUP", {group, 2});

    // Deleting a group takes its bindings and members with it.
    pkg->execProc("BIND_GROUP_TO_NEWS", {news, group, 1});
    // Client 2, added above, and the binding made just before still exist here, so the zero count
    // shows that the delete removed them along with the group.
    pkg->execProc("del_group_for_news", {group});
    EXPECT_EQ(
        one("select count(*) from tev.v_subscribed_clients where group_id = :g", {{"g", group}}).toInt(), 0);
    pkg->execProc("del_news", {news});
    // Deleting news that is already gone raises 1403 instead of passing silently.
    EXPECT_EQ(oraCode([&] { pkg->execProc("del_news", {news}); }), 1403);
}

// Transaction-type groups keep their created name and a separate phrase per language. The test
// renames a group in language 9, moves types in and out of it, and then edits a transaction type
// and a service point.
TEST_F(SchemaTest, TransactionGroupsAndTheirTypes)
{
    pkg->execProc("ins_trntype_group", {QString::fromUtf8("Возвраты"), 25});
    const int group = pkg->paramByName("p_group_id").asInteger();
    // The rename goes into the phrases view under type_id 3 for language 9, and group_name keeps
    // its value from creation, as the two reads below show.
    pkg->execProc("upd_trntype_group", {group, "Refunds", 9});
    EXPECT_EQ(
        one("select group_name from tev.v_tev_trntype_group where group_id = :g", {{"g", group}}).toString(),
        QString::fromUtf8("Возвраты"));
    EXPECT_EQ(one("select phrase from tev.v_tev_phrases where type_id = 3 and id = :g and lang_id = 9",
                  {{"g", group}})
                  .toString(),
              "Refunds");
    // A name made only of a space is refused like an empty one, with 1400.
    EXPECT_EQ(oraCode([&] { pkg->execProc("upd_trntype_group", {group, " ", 9}); }), 1400);

    // Type 2 belongs to no group, type 1 to group 1.
    pkg->execProc("ins_trntype_in_group", {group, 2});
    // Type 1 already has a group, so moving it raises 20001 instead of reassigning it. An unknown
    // type number gives 1403.
    EXPECT_EQ(oraCode([&] { pkg->execProc("ins_trntype_in_group", {group, 1}); }), 20001);
    EXPECT_EQ(oraCode([&] { pkg->execProc("ins_trntype_in_group", {group, 999}); }), 1403);
    EXPECT_EQ(one("select group_id from tev.v_tev_trntype where trntype_number = 2").toInt(), group);
    // del_trntype_in_group takes a type number, not a group id. Taking type 1 out leaves group 1
    // with no types.
    pkg->execProc("del_trntype_in_group", {1});
    EXPECT_EQ(one("select count(*) from tev.v_tev_trntype where group_id = 1").toInt(), 0);
    // Deleting the group clears group_id on its types and removes its phrases, and a second delete
    // finds nothing (1403).
    pkg->execProc("del_trntype_group", {group});
    EXPECT_TRUE(one("select group_id from tev.v_tev_trntype where trntype_number = 2").isNull());
    EXPECT_EQ(
        one("select count(*) from tev.v_tev_phrases where type_id = 3 and id = :g", {{"g", group}}).toInt(),
        0);
    EXPECT_EQ(oraCode([&] { pkg->execProc("del_trntype_group", {group}); }), 1403);

    // Service points and transaction types of one emitent.
    pkg->execProc("UPDATE_TRNTYPE", {2, 0, 4}); // no row for the emitent yet
    // The argument order is type 2, visibility 0 and emitent 4, and the call creates the missing
    // row with isvisible 0.
    EXPECT_EQ(
        one("select isvisible from tev.v_tev_trntype_emitent where trntype_number = 2 and emitent_id_web = 4")
            .toInt(),
        0);
    const int mark = one("select mark from tev.v_tev_trntype where trntype_number = 3").toInt();
    // change_mark_of_trntype negates the mark: a mark of 1 reads back as -1, and a second call
    // would restore it.
    pkg->execProc("change_mark_of_trntype", {3});
    EXPECT_EQ(one("select mark from tev.v_tev_trntype where trntype_number = 3").toInt(), -mark);
    // The lowest point number is taken so the test needs no fixed point id.
    const int pos = one("select min(pos_num_web) from tev.v_tev_pos").toInt();
    // The escaped name is passed as plain text and reads back unchanged. The two flags are
    // concatenated in the view read, so isvisible 0 and isupdate 1 show as 01.
    pkg->execProc("UPDATE_POS", {pos, "\\u00C9toile", QString::fromUtf8("г. Тверь"), 0, 1});
    EXPECT_EQ(one("select pos_name || '/' || isvisible || isupdate from tev.v_tev_pos where pos_num_web = :p",
                  {{"p", pos}})
                  .toString(),
              "\\u00C9toile/01");
    // An empty point name is refused with 1400.
    EXPECT_EQ(oraCode([&] { pkg->execProc("UPDATE_POS", {pos, "", "x", 0, 1}); }), 1400);
}

// The bonus-range procedures report validation through p_result instead of raising. In these cases
// 0 means accepted, 1 bad values, 2 an overlap, and 3 an unknown kind or range. Only the delete
// raises.
TEST_F(SchemaTest, BonusRangesAnswerWithResultCodes)
{
    auto list = proc("get_ad_ranges");
    list->setParam("p_bonus_type", 0);
    list->open();
    // Bonus type 0 starts with five ranges in the demo data.
    ASSERT_EQ(list->recordCount(), 5);
    // Borders are formatted with a space between thousands, so 1000 and 4999 show as 1 000 - 4
    // 999.
    EXPECT_EQ(list->value(1, list->fieldIndex("BONUS_RANGE")).toString(), "1 000 - 4 999");
    // A number of one row must not run on into the next row's value.
    EXPECT_DOUBLE_EQ(list->value(1, list->fieldIndex("PERCENT")).toDouble(), 1.5)
        << "fetched rows decode a number past its own end";
    for (const char* c : {"AD_RANGES_ID", "LEFT_RANGE_BORDER", "RIGHT_RANGE_BORDER"})
        EXPECT_NE(list->findField(c), nullptr) << c;

    struct Case
    {
        const char* name;
        QVariant left, right, percent;
        int type;
        int code;
    };
    // The case 999..1000 collides with the range 1 000 - 4 999 at 1000, so the borders count as
    // inclusive. Only the first case adds a type 0 range. The type 1 insert does not appear in
    // this type 0 list, which is why it grows from five to six.
    const QList<Case> inserts = {
        {"after the last range", 1000000, 2000000, 6.5, 0, 0},
        {"borders the wrong way round", 20, 10, 1.0, 0, 1},
        {"negative border", -1, 10, 1.0, 0, 1},
        {"no percent", 3000000, 3000001, QVariant(), 0, 1},
        {"percent above 100", 3000000, 3000001, 150.0, 0, 1},
        {"overlaps by one", 999, 1000, 1.0, 0, 2},
        {"inside another", 6000, 7000, 1.0, 0, 2},
        {"free for the other kind", 100000, 200000, 2.0, 1, 0},
        {"unknown kind", 0, 10, 1.0, 7, 3},
    };
    // One handle serves every case, and each case overwrites all four inputs, so no value carries
    // over from the previous case.
    auto ins = proc("ins_ad_range");
    for (const Case& c : inserts) {
        SCOPED_TRACE(c.name);
        ins->setParam("p_left_range_border", c.left);
        ins->setParam("p_right_range_border", c.right);
        ins->setParam("p_percent", c.percent);
        ins->setParam("p_bonus_type", c.type);
        ins->execProc();
        EXPECT_EQ(ins->paramByName("p_result").asInteger(), c.code);
    }
    list->open();
    EXPECT_EQ(list->recordCount(), 6);
    // The new range is expected at index 5, the last row of the list.
    EXPECT_EQ(list->value(5, list->fieldIndex("BONUS_RANGE")).toString(), "1 000 000 - 2 000 000");

    // The id is kept as text so that this field can also be given a non-numeric id in the cases
    // below.
    const QString id = list->value(1, list->fieldIndex("AD_RANGES_ID")).toString();
    struct Upd
    {
        const char* name;
        QString id;
        QVariant left, right;
        int code;
    };
    // A range may keep its own borders because it is not compared with itself. Extending it left
    // to 900 reaches the range before it and gives 2.
    const QList<Upd> updates = {
        {"itself may stay where it is", id, 1000, 4999, 0},
        {"into its neighbour", id, 900, 4999, 2},
        {"not a number", "abc", 1, 2, 3},
        {"no such range", "999999", 1, 2, 3},
        {"invalid", id, 5000, 4000, 1},
    };
    auto upd = proc("upd_ad_range");
    for (const Upd& u : updates) {
        SCOPED_TRACE(u.name);
        upd->setParam("p_AD_RANGES_ID", u.id);
        upd->setParam("p_left_range_border", u.left);
        upd->setParam("p_right_range_border", u.right);
        // Every case sends 1.75, but only the accepted first case stores it, which the read after
        // the loop confirms.
        upd->setParam("p_percent", 1.75);
        upd->execProc();
        EXPECT_EQ(upd->paramByName("p_result").asInteger(), u.code);
    }
    EXPECT_DOUBLE_EQ(
        one("select percent from tev.v_tev_ad_ranges where ad_ranges_id = :id", {{"id", id.toInt()}})
            .toDouble(),
        1.75);
    auto del = proc("del_ad_range");
    del->setParam("p_AD_RANGES_ID", id);
    del->execProc();
    // Unlike insert and update, a delete of a missing range raises 1403.
    EXPECT_EQ(oraCode([&] { del->execProc(); }), 1403);
    list->open();
    EXPECT_EQ(list->recordCount(), 5);

    // The module is present in tev and absent from web2.
    pkg->execProc("get_ad_presence", {0});
    EXPECT_EQ(pkg->paramByName("p_result").asInteger(), 1);
    // A second package object on the same session points at WEB2.TEV_UTILS, where the same call
    // answers 0.
    Package web2(session.get());
    web2.setPackageName("WEB2.TEV_UTILS");
    web2.execProc("get_ad_presence", {0});
    EXPECT_EQ(web2.paramByName("p_result").asInteger(), 0);
}

// Archive sessions are rows of v_archive_data, where state 3 marks a finished session.
// ARCHIVE_COUPONS continues the session whose id it is given, or starts a new one when the id is
// 0.
TEST_F(SchemaTest, CouponsArchiveRecordsItsSessions)
{
    const QString archive =
        "SELECT id, date_of, state, archive_date FROM tev.v_archive_data ORDER BY date_of";
    // Only the first column, id, is used, and rows are ordered by date_of, so the last entry is
    // the later session, the one expected to be unfinished.
    const QStringList sessions = column(archive);
    ASSERT_EQ(sessions.size(), 2);
    const int unfinished = sessions.last().toInt();
    ASSERT_NE(one("select state from tev.v_archive_data where id = :id", {{"id", unfinished}}).toInt(), 3);

    auto run = proc("ARCHIVE_COUPONS");
    // The run is dated at midnight on the first day of the current month.
    const QDateTime firstOfMonth(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1),
                                 QTime(0, 0));
    run->setParam("P_DATE", firstOfMonth);
    run->setParam("P_CUR_ARCHIVE_ID", unfinished);
    run->execProc();
    EXPECT_EQ(one("select state from tev.v_archive_data where id = :id", {{"id", unfinished}}).toInt(), 3);
    // A finished session is not continued; a new one starts with 0.
    EXPECT_EQ(oraCode([&] { run->execProc(); }), 20001);
    run->setParam("P_CUR_ARCHIVE_ID", 0);
    // A new session is started at 15:30 today, and its archive_date is expected back at 00:00 of
    // the same day.
    run->setParam("P_DATE", QDateTime(QDate::currentDate(), QTime(15, 30)));
    run->execProc();
    EXPECT_EQ(column(archive).size(), 3);
    EXPECT_EQ(
        one("select state || ' ' || to_char(archive_date, 'YYYY-MM-DD HH24:MI') from tev.v_archive_data "
            "order by id desc")
            .toString(),
        "3 " + QDate::currentDate().toString("yyyy-MM-dd") + " 00:00");
    run->setParam("P_DATE", QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
    // A date after today is refused with 20001.
    EXPECT_EQ(oraCode([&] { run->execProc(); }), 20001);
}

TEST_F(SchemaTest, ReportProceduresCountVisitsInThePeriod)
{
    // The previous calendar month, as the report window starts.
    const QDate first = QDate::currentDate().addMonths(-1);
    // The window runs from midnight on day 1 to 23:59:59 on the last day; for a 30-day month that
    // is day 30.
    const QDateTime begin(QDate(first.year(), first.month(), 1), QTime(0, 0));
    const QDateTime end(QDate(first.year(), first.month(), first.daysInMonth()), QTime(23, 59, 59));
    // Rows with operation_type 1 are counted as sign-ins, and the report's visit counts must add
    // up to this figure.
    const int signIns = one("select count(*) from tev.v_tev_web_visit_journals where operation_type = 1 and "
                            "wbvj_visit_date between :b and :e",
                            {{"b", begin}, {"e", end}})
                            .toInt();
    ASSERT_GT(signIns, 0) << "demo data has no visits in the previous month";

    auto visits = proc("GET_COUNT_WEB_CLIENTS_VISITS");
    visits->setParam("P_DATE_OF_START", begin);
    visits->setParam("P_DATE_OF_END", end);
    visits->open();
    ASSERT_GT(visits->recordCount(), 0);
    int total = 0;
    for (int row = 0; row < visits->recordCount(); ++row) {
        total += visits->value(row, visits->fieldIndex("COUNT_VISITS_ON_PERIOD")).toInt();
        const QDateTime last = visits->value(row, visits->fieldIndex("LAST_VISIT_DATE")).toDateTime();
        // Each client's last visit must itself fall inside the window.
        EXPECT_TRUE(last >= begin && last <= end);
    }
    EXPECT_EQ(total, signIns);
    EXPECT_NE(visits->findField("EMITENT"), nullptr);
    EXPECT_NE(visits->findField("CLIENT_NAME"), nullptr);

    auto byEmitent = proc("GET_COUNT_VISITS_BY_EMITENT");
    byEmitent->setParam("P_DATE_OF_START", begin);
    byEmitent->setParam("P_DATE_OF_END", end);
    byEmitent->open();
    ASSERT_GT(byEmitent->recordCount(), 0);
    // The first row is the owner emitent, its label prefixed with its numbers in brackets.
    EXPECT_TRUE(byEmitent->value(0, byEmitent->fieldIndex("EMITENT")).toString().startsWith("[0001, 0] "));
    int clients = 0;
    for (int row = 0; row < byEmitent->recordCount(); ++row)
        clients += byEmitent->value(row, byEmitent->fieldIndex("CLIENTS_COUNT")).toInt();
    // The per-emitent client counts add up to the number of rows in the per-client report, so each
    // visiting client is counted under exactly one emitent.
    EXPECT_EQ(clients, visits->recordCount());

    // A period without visits gives no rows; a period without an end is refused.
    byEmitent->setParam("P_DATE_OF_START", at("2001-01-01 00:00:00"));
    byEmitent->setParam("P_DATE_OF_END", at("2001-01-31 23:59:59"));
    byEmitent->open();
    EXPECT_EQ(byEmitent->recordCount(), 0);
    byEmitent->setParam("P_DATE_OF_END", QVariant());
    // A null end date is refused with 1400 when the cursor is opened.
    EXPECT_EQ(oraCode([&] { byEmitent->open(); }), 1400);
}

TEST_F(SchemaTest, EventsJournalTellsWhoChangedWhat)
{
    // Joins the fields of the newest journal row with '|' and shows nulls as '-'. The rows are
    // ordered newest first, so one() sees the latest change.
    const QString last =
        "select user_name || '|' || object_name || '|' || param_name || '|' || "
        "coalesce(param_value_before, '-') || '|' || coalesce(param_value_after, '-') || '|' || "
        "coalesce(emitent_id::text, '-') || '|' || coalesce(filial_id::text, '-') || '|' || "
        "coalesce(cln_type::text, '-') from tev.v_tev_events_journal order by journal_id desc";
    pkg->execProc("change_emit_unload", {5, 0});
    // Emitent 5's unload goes from 1 to 0. The line carries the emitent's numbers 2 and 1 and no
    // client type.
    EXPECT_EQ(one(last).toString(), "TEV_USER|EMITENT 5|UNLOAD|1|0|2|1|-");
    pkg->execProc("INS_WEB_TEST_CLIENTS", {3}); // a private person of [0001, 0]
    EXPECT_EQ(one(last).toString(), "TEV_USER|WEB_CLIENT 3|TEST_CLIENT|0|1|1|0|2");
    const int journaled = one("select count(*) from tev.v_tev_events_journal").toInt();
    pkg->execProc("INS_WEB_TEST_CLIENTS", {3}); // no change, no line
    EXPECT_EQ(one("select count(*) from tev.v_tev_events_journal").toInt(), journaled);
    // The event name is read in a separate query from the same newest row.
    EXPECT_EQ(one("select event_type_name from tev.v_tev_events_journal order by journal_id desc").toString(),
              QString::fromUtf8("Изменение клиента"));

    // Another account is named as itself; secrets are journaled as changed, never shown.
    auto operatorSession = PgFixture::instance().connect("tev_operator");
    Package op(operatorSession.get());
    op.setPackageName("TEV.TEV_UTILS");
    op.execProc("update_pass_login", {1, "Secret#77", 0});
    // The password change is journaled with no before value and *** as the after value.
    EXPECT_EQ(one(*operatorSession, last).toString(), "TEV_OPERATOR|WEB_LOGIN 1|WBL_PASSWORD|-|***|1|0|1");
    // Neither the plain value nor its MD5 digest appears in any after value.
    EXPECT_EQ(one(*operatorSession,
                  "select count(*) from tev.v_tev_events_journal where param_value_after like "
                  "'%Secret#77%' or param_value_after = tev.tev_utils__calc_md5('Secret#77')")
                  .toInt(),
              0);
}
