// Emitents: the lists of them, the regional managers they belong to, and their own settings.
#include "PackageRoutinesSupport.h"

using namespace db;

// GET_SELECTED_EMITENT returns either every emitent or only one manager's emitents, through a
// cursor out parameter.
TEST_F(SchemaTest, EmitentListsForAllEmitentsAndForOneManager)
{
    Query list(session.get());
    // The call text is written by hand. &shema is a macro filled with the schema name below, and
    // the cursor parameter is set to CursorOut before open so that rows are read from it.
    list.setSql(
        "begin &shema.TEV_UTILS.GET_SELECTED_EMITENT(:P_ALL_EMITENT, :P_MANAGER_ID, :P_EMITENT_LIST); end;");
    list.setMacro("shema", "tev");
    list.paramByName("P_EMITENT_LIST").setDirection(ParamDirection::CursorOut);
    list.setParam("P_ALL_EMITENT", 1);
    // P_MANAGER_ID gets a type but no value, because the all-emitents call does not use it.
    list.paramByName("P_MANAGER_ID").setDataType(DataType::Integer);
    list.open();
    EXPECT_EQ(list.recordCount(), one("select count(*) from tev.v_tev_emitent").toInt());

    // Each row gives a manager, its expected emitent ids, an emitent to check, and the answer
    // expected from check_tev_manager_emitent.
    struct Row
    {
        int manager;
        QStringList ids;
        int checkFor;
        int checked;
    };
    const QList<Row> rows = {
        {1, {"1", "2", "3"}, 5, 1}, // an emitent of another manager gives the manager's first
        {2, {"4", "5"}, 5, 5},      // its own emitent stays
        {3, {}, 1, -1},             // a manager without emitents
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.manager);
        // P_ALL_EMITENT is reset on every pass because the list handle still holds 1 from the
        // first call.
        list.setParam("P_ALL_EMITENT", 0);
        list.setParam("P_MANAGER_ID", r.manager);
        list.open();
        QStringList ids;
        for (int i = 0; i < list.recordCount(); ++i)
            ids << list.value(i, list.fieldIndex("EMITENT_ID_WEB")).toString();
        EXPECT_EQ(ids, r.ids);
        EXPECT_EQ(pkg->execFunc("check_tev_manager_emitent", {r.checkFor, r.manager}).toInt(), r.checked);
        // The free list holds exactly the others.
        auto freeList = proc("GET_FREE_EMITENT");
        freeList->setParam("P_MANAGER_ID", r.manager);
        freeList->open();
        EXPECT_EQ(freeList->recordCount() + ids.size(),
                  one("select count(*) from tev.v_tev_emitent").toInt());
        // The first free row is expected to be unflagged.
        EXPECT_EQ(freeList->value(0, freeList->fieldIndex("ISVISIBLE")).toInt(), 0);
    }
    EXPECT_EQ(pkg->execFunc("get_first_emitent").toInt(), 1);
    // The columns the emitent list shows and carries.
    for (const char* c :
         {"UNLOAD", "ISVISIBLE", "HIDE_DISCONT", "EMITENT_NUMBER", "FILIAL_NUMBER", "EMITENT_NAME",
          "TYPE_CHANGE", "SHARING_FOLDER", "E_MAIL", "ORDER_UNLOAD", "USE_HTTP", "HTTP_PROXY_PSWD",
          "BILLING_PREFIX", "BILLING_SERVICE_NAME", "BILLING_VAT", "USE_BILLING"})
        EXPECT_NE(list.findField(c), nullptr) << c;
}

TEST_F(SchemaTest, RegionalManagers)
{
    // AUTHENTICATION_MANAGER answers by raising: no error (0) means the name and password match,
    // and 1403 means they do not, including for an empty password.
    EXPECT_EQ(oraCode([&] { pkg->execProc("AUTHENTICATION_MANAGER", {1, "manager1"}); }), 0);
    EXPECT_EQ(oraCode([&] { pkg->execProc("AUTHENTICATION_MANAGER", {1, "manager2"}); }), 1403);
    EXPECT_EQ(oraCode([&] { pkg->execProc("AUTHENTICATION_MANAGER", {1, ""}); }), 1403);

    auto create = proc("CREATE_MANAGER");
    create->setParam("P_MANAGER_NAME", QString::fromUtf8("Иванов Иван"));
    create->setParam("P_PASSWORD", QString("x"));
    // The first name is refused with 1, and an empty name or an empty password with 1400.
    EXPECT_EQ(oraCode([&] { create->execProc(); }), 1);
    create->setParam("P_MANAGER_NAME", QString());
    EXPECT_EQ(oraCode([&] { create->execProc(); }), 1400);
    create->setParam("P_MANAGER_NAME", QString("Nikos \\u039D"));
    create->setParam("P_PASSWORD", QString());
    EXPECT_EQ(oraCode([&] { create->execProc(); }), 1400);
    // 255 characters count decoded, however long their escapes; one more is too long.
    create->setParam("P_PASSWORD", QString("x"));
    create->setParam("P_MANAGER_NAME", QString("\\u03B2").repeated(256));
    EXPECT_EQ(oraCode([&] { create->execProc(); }), 12899);
    create->setParam("P_MANAGER_NAME", QString("\\u03B2").repeated(255));
    EXPECT_EQ(oraCode([&] { create->execProc(); }), 0);
    create->setParam("P_MANAGER_NAME", QString("Nikos \\u039D"));
    // The spaces around the password are kept: only the same padded value authenticates.
    create->setParam("P_PASSWORD", QString(" secret "));
    create->execProc();
    const int id = create->paramByName("P_NEW_MANAGER_ID").asInteger();
    EXPECT_EQ(
        one("select manager_name from tev.v_tev_manager where manager_id = :id", {{"id", id}}).toString(),
        "Nikos \\u039D");
    EXPECT_EQ(oraCode([&] { pkg->execProc("AUTHENTICATION_MANAGER", {id, " secret "}); }), 0);
    pkg->execProc("UPDATE_PASS_MANAGER", {id, "other"});
    // After UPDATE_PASS_MANAGER the old password no longer authenticates.
    EXPECT_EQ(oraCode([&] { pkg->execProc("AUTHENTICATION_MANAGER", {id, " secret "}); }), 1403);

    pkg->execProc("ADD_EMITENT_FOR_MANAGER", {id, 7});
    pkg->execProc("ADD_EMITENT_FOR_MANAGER", {id, 8});
    // Linking the same emitent twice is refused with 1, while two different emitents are both
    // kept.
    EXPECT_EQ(oraCode([&] { pkg->execProc("ADD_EMITENT_FOR_MANAGER", {id, 7}); }), 1);
    EXPECT_EQ(
        column("select emitent_id_web from tev.v_emitent_tev_manager t where t.manager_id = :id order by 1",
               {{"id", id}}),
        QStringList({"7", "8"}));
    pkg->execProc("DEL_EMITENT_FOR_MANAGER", {id, 7});
    // Unlinking an emitent that is not linked raises 1403.
    EXPECT_EQ(oraCode([&] { pkg->execProc("DEL_EMITENT_FOR_MANAGER", {id, 7}); }), 1403);
    pkg->execProc("delete_manager", {id});
    // Deleting the manager also removes its remaining emitent links.
    EXPECT_EQ(
        one("select count(*) from tev.v_emitent_tev_manager where manager_id = :id", {{"id", id}}).toInt(),
        0);
    // The managers view never shows the password hash.
    Query managers(session.get());
    managers.setSql("SELECT * FROM tev.v_tev_manager");
    managers.open();
    // Exactly two columns are exposed.
    EXPECT_EQ(managers.fieldCount(), 2);
}

TEST_F(SchemaTest, EmitentSettingsExchangeOrderAndKeys)
{
    pkg->execProc("change_emit_unload", {3, 1});
    pkg->execProc("SET_POS_VISIBLE", {3, 0});
    pkg->execProc("SET_EMITENT_HIDE_DISCONT", {3, 0}); // the value shown turns to the other one
    EXPECT_EQ(one("select unload || '/' || pos_visible || '/' || hide_discont from tev.v_tev_emitent where "
                  "emitent_id_web = 3")
                  .toString(),
              "1/0/1");
    // Passing 1 stores 0.
    pkg->execProc("SET_EMITENT_HIDE_DISCONT", {3, 1});
    EXPECT_EQ(one("select hide_discont from tev.v_tev_emitent where emitent_id_web = 3").toInt(), 0);
    // Unload accepts only 0 and 1, so 2 is refused with 20001, and an unknown emitent gives 1403.
    EXPECT_EQ(oraCode([&] { pkg->execProc("change_emit_unload", {3, 2}); }), 20001);
    EXPECT_EQ(oraCode([&] { pkg->execProc("SET_POS_VISIBLE", {999, 1}); }), 1403);

    auto exchange = proc("set_emitent_change_param");
    const QVariantMap values = {{"P_EMITENT_ID", 3},
                                {"P_EMIT_TYPE_CHANGE", 1},
                                {"P_SHARING_FOLDER", QString()},
                                {"P_EMIT_EMAIL", QString()},
                                {"P_USE_HTTP", 1},
                                {"P_HTTP_SERVER", QString("gw")},
                                {"P_HTTP_PORT", 8080},
                                {"P_USE_HTTP_PROXY", 0},
                                {"P_HTTP_PROXY_SERVER", QString()},
                                {"P_HTTP_PROXY_PORT", QVariant()},
                                {"P_USE_HTTP_PROXY_AUTH", 0},
                                {"P_HTTP_PROXY_USER", QString()},
                                {"P_HTTP_PROXY_PSWD", QString("pw")}};
    // Every input is set from the map before the first call, and only the e-mail changes before
    // the second, so the address alone decides the outcome for type of change 1.
    for (auto it = values.begin(); it != values.end(); ++it)
        exchange->setParam(it.key(), it.value());
    EXPECT_EQ(oraCode([&] { exchange->execProc(); }), 20001); // e-mail exchange needs an address
    exchange->setParam("P_EMIT_EMAIL", QString("south@tev.example"));
    exchange->execProc();
    EXPECT_EQ(one("select type_change || '/' || e_mail || '/' || http_port from tev.v_tev_emitent where "
                  "emitent_id_web = 3")
                  .toString(),
              "1/south@tev.example/8080");

    auto billing = proc("set_billing_param");
    struct Case
    {
        const char* name;
        QString prefix;
        double vat;
        int code;
    };
    // Taken together, these cases allow a three-character prefix and refuse four characters, a
    // slash and a VAT above 100.
    const QList<Case> cases = {{"accepted", "T-1", 20.0, 0},
                               {"prefix too long", "ABCD", 20.0, 12899},
                               {"forbidden character", "A/B", 20.0, 20001},
                               {"VAT above 100", "AB", 150.0, 20001}};
    // Every case sets all five inputs again, so a failed case leaves nothing behind for the next
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        billing->setParam("P_EMITENT_WEB_ID", 3);
        billing->setParam("P_USE_BILLING", 1);
        billing->setParam("P_PREFIX", c.prefix);
        billing->setParam("P_SERVICE_NAME", QString::fromUtf8("Топливо"));
        billing->setParam("P_VAT", c.vat);
        EXPECT_EQ(oraCode([&] { billing->execProc(); }), c.code);
    }
    // Only the accepted case is stored, and the VAT reads back with two decimals.
    EXPECT_EQ(
        one("select billing_prefix || '/' || billing_vat from tev.v_tev_emitent where emitent_id_web = 3")
            .toString(),
        "T-1/20.00");
    // The service name counts its characters, not its escaped form: 100 signs stored as 600.
    billing->setParam("P_PREFIX", QString("T-1"));
    billing->setParam("P_VAT", 20.0);
    billing->setParam("P_SERVICE_NAME", QString("\\u2713").repeated(100));
    EXPECT_EQ(oraCode([&] { billing->execProc(); }), 0);
    // 101 plain characters are too long, so the limit is 100 characters.
    billing->setParam("P_SERVICE_NAME", QString(101, QChar('x')));
    EXPECT_EQ(oraCode([&] { billing->execProc(); }), 12899);

    // The exchange order belongs to the owner emitents.
    pkg->execProc("set_order_update", {2, 0, 7});
    pkg->execProc("set_order_download", {2, 0, 0});
    EXPECT_EQ(
        one("select order_unload || '/' || order_download from tev.v_tev_emitent where emitent_id_web = 4")
            .toString(),
        "7/0");
    EXPECT_EQ(oraCode([&] { pkg->execProc("set_order_update", {1, 1, 2}); }), 1403); // a filial
    // A negative order is refused with 20001.
    EXPECT_EQ(oraCode([&] { pkg->execProc("set_order_download", {2, 0, -1}); }), 20001);

    // Encryption and the processing centre's key.
    auto crypt = proc("upd_emitent_param_crypt");
    // The encryption flags are stored per emitent in v_tev_emitent_params, which is read back
    // below.
    crypt->setParam("P_EMITENT_ID", 7);
    crypt->setParam("P_USE_IMPORT_CRYPT", 0);
    crypt->setParam("P_USE_EXPORT_CRYPT", 1);
    crypt->execProc();
    auto key = proc("upd_emitent_export_key");
    key->setParam("P_EMITENT_ID", 7);
    key->setParam("P_EXPORT_KEY_DATA", QString("0602000000a40000"));
    key->execProc();
    EXPECT_EQ(one("select use_import_crypt || '/' || use_export_crypt || '/' || export_key_data from "
                  "tev.v_tev_emitent_params where emitent_id = 7")
                  .toString(),
              "0/1/0602000000A40000");
    key->setParam("P_EXPORT_KEY_DATA", QString("not hex"));
    EXPECT_EQ(oraCode([&] { key->execProc(); }), 20001);
}
