/*
 * Reads the portal's languages with their names translated into the interface language, switches
 * the portal's current language, and translates a single text. Each of these goes through the
 * TEV_UTILS package of the given schema.
 */
#include "WebLanguages.h"

#include "DbHelpers.h"
#include "Package.h"
#include "PortalCodec.h"
#include "Query.h"
#include "Session.h"
#include "StoredProc.h"
#include "Transaction.h"

#include <QStringList>

namespace {

// Joins the lines, each read as UTF-8 and ended with CRLF.
QString designText(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QLatin1String("\r\n");
    return text;
}

} // namespace

QString WebLanguagesSql()
{
    // The subquery yields the LANG_ID configuration value and is joined to every language. decode
    // marks with 1 the language whose id equals that value and with 0 all the others. Names pass
    // through trans_text in the language given by :p_lang_id.
    return designText(
        {" SELECT &shema.tev_utils.trans_text(lng.lng_lang_name, :p_lang_id, 1) AS lng_lang_name,",
         "       decode(lng.lng_id,", "                v.lng_id, 1,", "              0", "             ),",
         "        lng.lng_id ", "FROM   &shema.v_tev_langs lng,", "       (SELECT cnf.PARAM_VAL AS LNG_ID ",
         "        FROM &shema.v_tev_configs cnf", "        WHERE cnf.param_name = 'LANG_ID'", "       ) v"});
}

QList<WebLanguage> ReadWebLanguages(db::Session& session, const QString& shema, int interfaceLangId)
{
    db::Query query(&session);
    query.setObjectName(QStringLiteral("oqWebLangs"));
    query.setSql(WebLanguagesSql());
    fSetShemaForComponent(&query, shema);
    db::Param& lang = query.paramByName(QStringLiteral("p_lang_id"));
    lang.setDataType(db::DataType::Integer);
    lang.setValue(interfaceLangId);
    query.open();

    // The columns by position: the mark column has no name of its own.
    QList<WebLanguage> languages;
    // Column 0 is the translated name, column 1 the current-language mark and column 2 the id.
    // Names are decoded from their escaped form.
    for (int row = 0; row < query.recordCount(); ++row) {
        WebLanguage language;
        language.name = DecodeUnicodeEscapes(query.value(row, 0).toString());
        language.current = query.value(row, 1).toInt() == 1;
        language.id = query.value(row, 2).toInt();
        languages.append(language);
    }
    return languages;
}

void ChangeCurrentWebLanguage(db::Session& session, const QString& shema, int langId)
{
    db::StoredProc proc(&session);
    proc.setObjectName(QStringLiteral("ospChangeCurrentLang"));
    proc.setStoredProcName(QStringLiteral("tev.TEV_UTILS.change_current_lang"));
    fSetShemaForComponent(&proc, shema);
    // The call is prepared, bound and executed inside one transaction.
    db::inTransaction(session, [&] {
        proc.prepare();
        proc.setParam(QStringLiteral("P_ID_LANG"), langId);
        proc.execProc();
    });
}

QString TransText(db::Session& session, const QString& shema, const QString& text, int langId)
{
    db::Package package(&session);
    package.setObjectName(QStringLiteral("TEV_UTILS"));
    package.setPackageName(QStringLiteral("TEV.TEV_UTILS"));
    fSetShemaForComponent(&package, shema);
    // The trailing 1 is the same third argument the language list passes to trans_text, and the
    // result is decoded the same way as the names.
    return DecodeUnicodeEscapes(package.execFunc(QStringLiteral("trans_text"), {text, langId, 1}).toString());
}
