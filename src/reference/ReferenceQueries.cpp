/*
 * Builds the SQL texts declared in ReferenceQueries. Each is a string literal with lines joined by
 * CR LF, and the &shema, &ORDER, &FIELD, &vComplete and &vError macros are left in for the query
 * layer to expand. Oracle outer joins (+), DECODE and NVL pick between a phrase in the requested
 * language and a stored name. The bind names match the parameter constants of the header.
 */
#include "ReferenceQueries.h"

QString ReferenceQueries::Groups::sql()
{
    // The (+) marks make the join outer, so a group with no type-3 phrase in :pLang is still
    // listed, and DECODE then falls back to its own group_name.
    return QStringLiteral(
        "SELECT v.group_id, DECODE(p.phrase, NULL, v.group_name, p.phrase) AS group_name\r\n"
        "FROM &shema.v_tev_trntype_group v, &shema.v_tev_phrases p\r\n"
        "WHERE p.id(+) = v.group_id AND p.type_id(+) = 3 AND p.lang_id(+) = :pLang\r\n"
        "ORDER BY v.group_id");
}

QString ReferenceQueries::Members::sql()
{
    return QStringLiteral(
        "SELECT t.trntype_number, &shema.tev_utils.TRANS_TEXT(t.trntype_name, :pLangId, 1) AS "
        "trntype_name\r\n"
        "FROM &shema.V_TEV_TRNTYPE t\r\n"
        "WHERE t.group_id = :group_id\r\n"
        "ORDER BY 2");
}

QString ReferenceQueries::FreeTypes::sql()
{
    return QStringLiteral("SELECT COUNT(*) AS cnt FROM &shema.V_TEV_TRNTYPE WHERE GROUP_ID IS NULL");
}

QString ReferenceQueries::MemberChoice::sql()
{
    // NVL treats a NULL group as :group_id, so the rows are this group's types plus the types in
    // no group. DECODE gives '+' where group_id equals :group_id and '-' otherwise.
    return QStringLiteral(
        "SELECT DECODE(t.group_id, :group_id, '+', '-') AS rcheck, t.trntype_number,\r\n"
        "       &shema.tev_utils.TRANS_TEXT(t.trntype_name, :pLangId, 1) AS trntype_name\r\n"
        "FROM &shema.V_TEV_TRNTYPE t\r\n"
        "WHERE NVL(t.GROUP_ID, :group_id) = :group_id\r\n"
        "&ORDER &FIELD");
}

QString ReferenceQueries::Schemes::sql()
{
    // The phrase id is schema_type * 100 + schema_number, so type 2, number 7 looks for phrase
    // 207. The join is inner, so a scheme with no such phrase in :pWebLang is left out.
    return QStringLiteral(
        "SELECT s.schema_number, s.schema_type,\r\n"
        "       &shema.tev_utils.TRANS_TEXT_DEFAULT(s.schema_shortname, :pLangId, 1) AS schema_shortname,\r\n"
        "       p.phrase AS schema_name\r\n"
        "FROM &shema.V_TEV_SCHEMA_FOR_WEB s, &shema.v_tev_phrases p\r\n"
        "WHERE p.id = s.schema_type * 100 + s.schema_number AND p.type_id = 2 AND p.lang_id = :pWebLang\r\n"
        "ORDER BY s.schema_number, s.schema_type");
}

QString ReferenceQueries::Terms::sql()
{
    return QStringLiteral("SELECT t.term_id, &shema.tev_utils.TRANS_TEXT_DEFAULT(t.term_shortname, :pLangId, "
                          "1) AS term_shortname,\r\n"
                          "       p.phrase AS term_name\r\n"
                          "FROM &shema.V_TEV_TERMS_FOR_WEB t, &shema.v_tev_phrases p\r\n"
                          "WHERE p.id = t.term_id AND p.type_id = 1 AND p.lang_id = :pWebLang\r\n"
                          "ORDER BY t.term_id");
}

QString ReferenceQueries::CouponsArchive::sessionsSql()
{
    return QStringLiteral("SELECT id, date_of, state, decode(state, 3, &vComplete, &vError) as state_text, "
                          "archive_date\r\nFROM &shema.V_ARCHIVE_DATA\r\n&ORDER &FIELD\r\n");
}

QString ReferenceQueries::CouponsArchive::lastSessionSql()
{
    // Sorts newest first and breaks ties on date_of by the higher id, so the first row is the
    // newest session.
    return QStringLiteral("SELECT id, state FROM &shema.V_ARCHIVE_DATA ORDER BY date_of DESC, id DESC");
}

QString ReferenceQueries::CouponsArchive::activeConnectionsSql()
{
    // Joins each session to its user's role grants, so a session appears once per matching grant
    // row. Killed sessions and the two listed programs are excluded.
    return QStringLiteral(
        "SELECT s.* FROM v$session s, dba_role_privs priv WHERE s.username = priv.grantee AND "
        "(priv.granted_role IN ('TEV_ADMIN_WEB', 'TEV_WEB_USER') OR s.username = UPPER(:p_shema)) AND "
        "UPPER(program) NOT IN ('DEDADIZE.EXE', 'RODODUZIRU.EXE') AND status <> 'KILLED'");
}
