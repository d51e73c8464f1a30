// The portal's settings store, feedback types and letter templates, translations and web names.
#include "PackageRoutinesSupport.h"

using namespace db;

// The one SET_TEV_CONFIGS handle is reused, so each row sets both parameters before calling. The
// value is read back under the key cut to 20 characters. For example, "SMTPUseAuthentication" (21
// characters) is found as "SMTPUseAuthenticatio".
TEST_F(SchemaTest, SettingsStoreKeysAndValues)
{
    auto set = proc("SET_TEV_CONFIGS");
    const QList<QPair<QString, QString>> writes = {
        {"EMT_NAME", QString::fromUtf8("АО «Новый владелец»")}, // replaces
        {"FB_SMTP_LOGIN", "feedback"},                          // replaces
        {"NEW_KEY", "42"},                                      // adds
        {"SMTPUseAuthentication", "1"},                         // kept by its first 20 characters
        {"USE_BLOCK_WARNING", ""},                              // empty is null
    };
    for (const auto& w : writes) {
        set->setParam("P_PARAM_NAME", w.first);
        set->setParam("P_PARAM_VAL", w.second);
        set->execProc();
        const QVariant v =
            one("select param_val from tev.v_tev_configs where param_name = :k", {{"k", w.first.left(20)}});
        // An empty value is expected back as a null column, not as an empty string.
        if (w.second.isEmpty())
            EXPECT_TRUE(v.isNull()) << w.first.toStdString();
        else
            EXPECT_EQ(v.toString(), w.second) << w.first.toStdString();
    }
    EXPECT_EQ(pkg->execFunc("GET_EMITENT_VALUE", {"EMT_NAME"}).toString(),
              QString::fromUtf8("АО «Новый владелец»"));
    // An unknown key yields null rather than raising an error.
    EXPECT_TRUE(pkg->execFunc("GET_EMITENT_VALUE", {"NO_SUCH_KEY"}).isNull());
    // Only the name is nulled here, and the value keeps the last loop's empty string. The insert
    // fails with ORA-01400 (cannot insert NULL).
    set->setParam("P_PARAM_NAME", QString());
    EXPECT_EQ(oraCode([&] { set->execProc(); }), 1400);
    // A mail password is journaled without its value.
    set->setParam("P_PARAM_NAME", QString("PR_SMTP_PASSWORD"));
    set->setParam("P_PARAM_VAL", QString("n3w-secret"));
    set->execProc();
    // Zero matching journal rows means the new password never appears in the after-value column,
    // and the pattern checked in the before-value column never appears either.
    EXPECT_EQ(
        one("select count(*) from tev.v_tev_events_journal where param_value_after like '%n3w-secret%' or "
            "param_value_before like '%Smtp-Recovery%'")
            .toInt(),
        0);
}

TEST_F(SchemaTest, FeedbackTypesAndLetterTemplates)
{
    // The new id comes back through the out parameter p_type_id and is read from the package after
    // the call.
    pkg->execProc("ins_feedback_type", {QString::fromUtf8("Вопрос по счетам"), 25});
    const int type = pkg->paramByName("p_type_id").asInteger();
    ASSERT_GT(type, 0);
    // With language 9 the rename is stored as a type-4 phrase keyed by the type id, so the type's
    // own name stays as inserted.
    pkg->execProc("upd_feedback_type", {type, "Invoices", 9});
    EXPECT_EQ(
        one("select type_name from tev.v_tev_type_feedback_msg where type_id = :t", {{"t", type}}).toString(),
        QString::fromUtf8("Вопрос по счетам")); // only the default language renames the type itself
    EXPECT_EQ(one("select phrase from tev.v_tev_phrases where type_id = 4 and id = :t and lang_id = 9",
                  {{"t", type}})
                  .toString(),
              "Invoices");
    // Language 25 is the one whose rename changes type_name itself.
    pkg->execProc("upd_feedback_type", {type, QString::fromUtf8("Счета"), 25});
    EXPECT_EQ(
        one("select type_name from tev.v_tev_type_feedback_msg where type_id = :t", {{"t", type}}).toString(),
        QString::fromUtf8("Счета"));
    // A type that messages use cannot go; an unused one goes with its translations.
    const int used = one("select min(type_id) from tev.v_tev_feedback_msg").toInt();
    EXPECT_EQ(oraCode([&] { pkg->execProc("del_feedback_type", {used}); }), 2292);
    // The unused type is deleted, and the count below checks that its type-4 phrase rows went with
    // it.
    pkg->execProc("del_feedback_type", {type});
    EXPECT_EQ(
        one("select count(*) from tev.v_tev_phrases where type_id = 4 and id = :t", {{"t", type}}).toInt(),
        0);

    // Letter templates are replaced or added per number and language; UTF-8 in, UTF-8 out.
    auto tmpl = proc("upd_message_template");
    tmpl->setParam("P_ID", 1);
    tmpl->setParam("P_LANG_ID", 8);
    // Header and body go in as UTF-8 byte arrays and are read back as bytes, then decoded, so the
    // round trip shows the text is stored unchanged.
    tmpl->setParam("P_TEMPLATE_HEADER", QString::fromUtf8("Αίτημα %1$s").toUtf8());
    tmpl->setParam("P_TEMPLATE_MESSAGE", QString::fromUtf8("Πελάτης: %2$s").toUtf8());
    tmpl->execProc();
    EXPECT_EQ(
        QString::fromUtf8(one("select template_header from tev.v_tev_feedback_templates where id = 1 and "
                              "lang_id = 8")
                              .toByteArray()),
        QString::fromUtf8("Αίτημα %1$s"));
    // Only the number changes here, with the language and texts kept, and number 4 is rejected
    // with application error 20001.
    tmpl->setParam("P_ID", 4);
    EXPECT_EQ(oraCode([&] { tmpl->execProc(); }), 20001);

    // The sort setting starts at 0; 1 is accepted and stored, and 2 is refused with 20001.
    EXPECT_EQ(pkg->execFunc("get_current_type_sort").toInt(), 0);
    pkg->execProc("SET_CURRENT_TYPE_SORT", {1});
    EXPECT_EQ(pkg->execFunc("get_current_type_sort").toInt(), 1);
    EXPECT_EQ(oraCode([&] { pkg->execProc("SET_CURRENT_TYPE_SORT", {2}); }), 20001);
}

TEST_F(SchemaTest, TranslationOfPortalTexts)
{
    struct Case
    {
        const char* name;
        QVariantList args;
        QVariant result;
    };
    // Arguments run text, language, escape flag (1 keeps escaped code points, 0 decodes them),
    // optional default, and split flag (1 translates each ';'-separated part).
    const QList<Case> cases = {
        {"dictionary", {QString::fromUtf8("Русский"), 9, 1}, "Russian"},
        {"kept escaped", {QString::fromUtf8("Русский"), 8, 1}, "\\u03A1\\u03C9\\u03C3\\u03B9\\u03BA\\u03AC"},
        {"decoded", {QString::fromUtf8("Русский"), 8, 0, QVariant(), 0}, QString::fromUtf8("Ρωσικά")},
        {"no translation gives the text",
         {QString::fromUtf8("Нет такого"), 9, 1},
         QString::fromUtf8("Нет такого")},
        {"or the default", {QString::fromUtf8("Нет такого"), 9, 1, "-", 0}, "-"},
        {"split parts", {QString::fromUtf8("АИ-92;ДТ"), 9, 1, QVariant(), 1}, "Petrol 92;Diesel"},
        {"null stays null", {QVariant(), 9, 1}, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Results are compared through toString, where a null QVariant gives an empty string, so
        // the null case compares empty with empty.
        EXPECT_EQ(pkg->execFunc("TRANS_TEXT", c.args).toString(), c.result.toString());
    }
    // TRANS_TEXT_DEFAULT falls back to the portal's default web language before the text itself.
    EXPECT_EQ(pkg->execFunc("TRANS_TEXT_DEFAULT", {QString::fromUtf8("ЛИМИТ"), 8, 0}).toString(),
              QString::fromUtf8("ΟΡΙΟ"));
    // With no Greek entry for this word and the web language not yet set to 9, the text itself
    // comes back.
    EXPECT_EQ(pkg->execFunc("TRANS_TEXT_DEFAULT", {QString::fromUtf8("КРЕДИТ"), 8, 1}).toString(),
              QString::fromUtf8("КРЕДИТ"));
    // change_current_lang belongs to TEV_UTILS, not to the tested package, so it is called through
    // a hand-built anonymous block. The test then sees it stored as LANG_ID in the settings.
    Query lang(session.get());
    lang.setSql("begin\r\n  tev.TEV_UTILS.change_current_lang(:P_ID_LANG);\r\nend;");
    lang.setParam("P_ID_LANG", 9);
    lang.execSql();
    EXPECT_EQ(one("select param_val from tev.v_tev_configs where param_name = 'LANG_ID'").toString(), "9");
    // Once language 9 is the default, the same call falls back to its English entry.
    EXPECT_EQ(pkg->execFunc("TRANS_TEXT_DEFAULT", {QString::fromUtf8("КРЕДИТ"), 8, 1}).toString(), "CREDIT");
    lang.setParam("P_ID_LANG", 77);
    // An unknown language id fails with ORA-02291 (parent key not found), so the language must
    // exist first.
    EXPECT_EQ(oraCode([&] { lang.execSql(); }), 2291);

    // Phrases: one translation of one phrase; an empty text removes it.
    pkg->execProc("upd_phrase_translation", {3, 8, 3, "\\u039C\\u03C0\\u03CC\\u03BD\\u03BF\\u03C5\\u03C2"});
    EXPECT_EQ(
        one("select phrase from tev.v_tev_phrases where id = 3 and type_id = 3 and lang_id = 8").toString(),
        "\\u039C\\u03C0\\u03CC\\u03BD\\u03BF\\u03C5\\u03C2");
    // An empty text deletes the row instead of storing an empty phrase.
    pkg->execProc("upd_phrase_translation", {3, 8, 3, ""});
    EXPECT_EQ(
        one("select count(*) from tev.v_tev_phrases where id = 3 and type_id = 3 and lang_id = 8").toInt(),
        0);
}

TEST_F(SchemaTest, WebNamesOfSchemesTermsAndHelp)
{
    auto scheme = proc("UPD_TEV_SCHEMA_FOR_WEB");
    struct Case
    {
        const char* name;
        int number, type;
        QString text;
        int lang;
        int code;
    };
    // Code 0 means success. An empty name is null and raises 1400. 51 characters exceed the
    // 50-character column (12899). A missing scheme raises 1403 (no data found), and a missing
    // language raises 2291.
    const QList<Case> cases = {
        {"a new language", 5, 0, "\\u038C\\u03C1\\u03B9\\u03BF", 8, 0},
        {"replaced", 1, 0, QString::fromUtf8("Предоплата"), 25, 0},
        {"empty", 1, 0, "", 25, 1400},
        {"longer than 50", 1, 0, QString(51, 'x'), 25, 12899},
        {"no such scheme", 9, 9, "x", 25, 1403},
        {"no such language", 1, 0, "x", 77, 2291},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scheme->setParam("P_SCHEMA_NUMBER", c.number);
        scheme->setParam("P_SCHEMA_TYPE", c.type);
        scheme->setParam("P_SCHEMA_NAME", c.text);
        scheme->setParam("P_LANG_ID", c.lang);
        EXPECT_EQ(oraCode([&] { scheme->execProc(); }), c.code);
    }
    // A scheme name for a new language becomes a type-2 phrase keyed by the scheme number.
    EXPECT_EQ(
        one("select phrase from tev.v_tev_phrases where type_id = 2 and id = 5 and lang_id = 8").toString(),
        "\\u038C\\u03C1\\u03B9\\u03BF");
    // Term names are stored the same way, as type-1 phrases keyed by term id.
    auto term = proc("UPD_TEV_TERMS_FOR_WEB");
    term->setParam("P_TERM_ID", 6);
    term->setParam("P_TERM_NAME", QString("Limit"));
    term->setParam("P_LANG_ID", 8);
    term->execProc();
    EXPECT_EQ(
        one("select phrase from tev.v_tev_phrases where type_id = 1 and id = 6 and lang_id = 8").toString(),
        "Limit");

    // Help: own items from 10000 on; built-in ones keep name and type and cannot be deleted.
    const int item = pkg->execFunc("ins_help_type", {"Tariffs", "How prices are set", "101", 9}).toInt();
    EXPECT_GT(item, 10000);
    // A call with type "12" is rejected with application error 20001.
    EXPECT_EQ(oraCode([&] { pkg->execFunc("ins_help_type", {"x", "y", "12", 9}); }), 20001);
    // Item 1 is built in, so only its description changes. Name and type stay as "Signing in" and
    // "110".
    pkg->execProc("upd_help_type", {1, "New name", "New description", "000", 9});
    EXPECT_EQ(
        one("select tev_help_name || '/' || tev_help_desc || '/' || tev_help_type from tev.v_tev_help where "
            "tev_help_id = 1 and tev_help_lang_id = 9")
            .toString(),
        "Signing in/New description/110");
    // An empty description is stored as null, which the coalesce below shows as '-'.
    pkg->execProc("upd_help_type", {item, "Prices", "", "011", 9});
    EXPECT_EQ(one("select tev_help_name || '/' || coalesce(tev_help_desc, '-') || '/' || tev_help_type from "
                  "tev.v_tev_help where tev_help_id = :i",
                  {{"i", item}})
                  .toString(),
              "Prices/-/011");
    // Deleting a built-in item raises 20001. Deleting an own item twice raises 1403 the second
    // time, because the row is already gone.
    EXPECT_EQ(oraCode([&] { pkg->execProc("del_help_type", {1}); }), 20001);
    pkg->execProc("del_help_type", {item});
    EXPECT_EQ(oraCode([&] { pkg->execProc("del_help_type", {item}); }), 1403);
}
