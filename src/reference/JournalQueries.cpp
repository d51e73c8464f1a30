/*
 * Builds the SQL texts for the event journal and the feedback message and type lists as lines
 * joined with CRLF. The &-prefixed names (schema, ORDER, FIELD, resAll) are left in the text
 * exactly as written, and the colon names are bind parameters the caller must supply.
 */
#include "JournalQueries.h"

#include <initializer_list>

namespace JournalQueries {

namespace {

// Every line, including the last, ends in CRLF, so the lines "a" and "b" give "a\r\nb\r\n".
template <class Lines> QString joinLines(const Lines& lines)
{
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QLatin1String("\r\n");
    return text;
}

// A braced list cannot deduce the template's Lines parameter, so this overload fixes it to
// initializer_list.
QString joinLines(std::initializer_list<const char*> lines)
{
    return joinLines<std::initializer_list<const char*>>(lines);
}

} // namespace

QString EventsSql()
{
    // A static array built once; the lines keep their order. Some string literals are split across
    // two adjacent literals, which the compiler joins into a single line.
    static const char* const lines[] = {
        "SELECT EJ.JOURNAL_ID,",
        "       EJ.EVENT_TYPE_ID,",
        "       &SHEMA.TEV_UTILS.TRANS_TEXT(EJ.EVENT_TYPE_NAME, :pLangId, 1) AS EVENT_TYPE_NAME,",
        "       EJ.JOURNAL_DATE,",
        "       EJ.USER_NAME,",
        "       &SHEMA.TEV_UTILS.TRANS_TEXT(EJ.PARAM_NAME, :pLangId, 1) AS PARAM_NAME,",
        "       &SHEMA.TEV_UTILS.TRANS_TEXT(EJ.PARAM_VALUE_BEFORE, :pLangId, 1, null, 0) AS "
        "PARAM_VALUE_BEFORE,",
        "       &SHEMA.TEV_UTILS.TRANS_TEXT(EJ.PARAM_VALUE_AFTER, :pLangId, 1, null, 0) AS "
        "PARAM_VALUE_AFTER,",
        "       EJ.OBJECT_NAME,",
        "       EJ.EMITENT_ID,",
        "       EJ.FILIAL_ID,",
        "       EJ.CLN_TYPE,",
        "       DECODE(EJ.CLN_TYPE, 1, &SHEMA.TEV_UTILS.TRANS_TEXT('Фирма', :pLangId, 1),",
        "                           2, &SHEMA.TEV_UTILS.TRANS_TEXT('ЧЛ', :pLangId, 1), NULL) AS "
        "CLN_TYPE_STR,",
        "       &SHEMA.TEV_UTILS.TRANS_TEXT(EJ.OWNER_NAME, :pLangId, 1, null, 0) AS OWNER_NAME",
        "FROM   &SHEMA.V_TEV_EVENTS_JOURNAL EJ",
        "WHERE  EJ.JOURNAL_DATE BETWEEN :pDateBegin AND :pDateEnd",
        "&ORDER &FIELD"};
    return joinLines(lines);
}

QString FeedbackMessagesSql()
{
    // The (+) outer joins keep messages that have no phrase in the language, and DECODE then falls
    // back to the view's type_name. A :pTypeID of -1 matches every type.
    return joinLines({"SELECT v.MESSAGE_NUM,", "       v.MESSAGE_DATE,",
                      "       DECODE(p.PHRASE, NULL, v.type_name, p.PHRASE) AS TYPE_NAME,",
                      "       v.LOGIN_NAME,", "       v.NAME_CLIENT,", "       v.EMAIL_CLIENT,",
                      "       v.EMAIL_ADMIN,", "       v.IP_CLIENT,", "       v.TEXT_MSG",
                      "FROM   &Shema.v_tev_feedback_msg v,", "       &Shema.v_tev_phrases p",
                      "WHERE  p.id(+) = v.type_id", "AND    p.lang_id(+) = :pLangID",
                      "AND    p.type_id(+) = 4", "AND    v.MESSAGE_DATE between :pDateStart and :pDateEnd",
                      "AND    (v.TYPE_ID = :pTypeID or :pTypeID = -1)", "&ORDER &FIELD"});
}

QString FeedbackTypesSql()
{
    // Row -1 is placed first as the "all" choice, matching the -1 test on :pTypeID in
    // FeedbackMessagesSql.
    return joinLines({"SELECT -1 AS type_id, &resAll AS type_name FROM DUAL", "UNION ALL",
                      "SELECT V.type_id, DECODE(p.PHRASE, NULL, v.TYPE_NAME, p.PHRASE)",
                      "FROM   &shema.V_TEV_TYPE_FEEDBACK_MSG V,", "       &shema.V_TEV_PHRASES P",
                      "WHERE  v.TYPE_ID = p.id(+)", "AND    p.TYPE_ID(+) = 4", "AND    p.LANG_ID(+) = :pLang",
                      "&ORDER &FIELD"});
}

} // namespace JournalQueries
