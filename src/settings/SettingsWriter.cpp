/*
 * Collects keys and templates from the pages and writes them, together with the optional
 * service-point sort, inside one database transaction through stored procedures.
 */
#include "SettingsWriter.h"

#include "Package.h"
#include "PortalSettingsKeys.h"
#include "SharedQueries.h"
#include "StoredProc.h"
#include "TdmMain.h"
#include "Transaction.h"

void SettingsWriter::setKey(const QString& key, const QString& value)
{
    // insert replaces any earlier value, so a key set twice keeps the last one.
    mKeys.insert(key, value);
}

void SettingsWriter::addTemplate(int id, int langId, const QByteArray& header, const QByteArray& message)
{
    mTemplates.append({id, langId, header, message});
}

void SettingsWriter::write()
{
    db::inTransaction(*mDm.session(), [this] {
        db::StoredProc* keys = mDm.queries().ospSetTEVConfigs;
        // Walking the key table rather than the hash gives a fixed write order and drops any key
        // the table does not define.
        for (const PortalSettingsKeys::KeyDef& def : PortalSettingsKeys::Keys()) {
            const QString key = QString::fromLatin1(def.key);
            if (!mKeys.contains(key))
                continue;
            keys->setParam(QStringLiteral("P_PARAM_NAME"), key);
            keys->setParam(QStringLiteral("P_PARAM_VAL"), mKeys.value(key));
            keys->execProc();
        }
        db::StoredProc* templates = mDm.queries().ospUpdMessageTemplate;
        for (const Template& t : mTemplates) {
            templates->setParam(QStringLiteral("P_ID"), t.id);
            templates->setParam(QStringLiteral("P_LANG_ID"), t.langId);
            templates->setParam(QStringLiteral("P_TEMPLATE_HEADER"), t.header);
            templates->setParam(QStringLiteral("P_TEMPLATE_MESSAGE"), t.message);
            templates->execProc();
        }
        // The sort is written only when a page set it.
        if (mPosSort)
            mDm.queries().TEV_UTILS->execProc(QStringLiteral("SET_CURRENT_TYPE_SORT"), {*mPosSort});
    });
}
