#pragma once

// The settings window on a portal module of its own, and helpers to read and write the stored
// settings behind its back.
#include "PgFixture.h"
#include "PortalModule.h"
#include "PortalSettingsTestValues.h"
#include "Session.h"
#include "TdmMain.h"
#include "TfmSettings.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

inline QString admin(const QString& sql)
{
    return PgFixture::instance().adminQuery(sql);
}

// Every stored setting as one text, to see that nothing changed.
inline QString configsDump()
{
    return admin(QStringLiteral("SELECT string_agg(param_name || '=' || coalesce(param_val, '<null>'), '|' "
                                "ORDER BY param_name) FROM tev.tev_configs"));
}

inline QString config(const char* key)
{
    return admin(
        QStringLiteral("SELECT coalesce((SELECT param_val FROM tev.tev_configs WHERE param_name = '%1'), "
                       "'<missing>')")
            .arg(QString::fromLatin1(key)));
}

// A key's row: its value, "<null>" for a row without one, "<missing>" for no row.
inline QString storedRow(const char* key)
{
    return admin(
        QStringLiteral("SELECT coalesce((SELECT coalesce(param_val, '<null>') FROM tev.tev_configs WHERE "
                       "param_name = '%1'), '<missing>')")
            .arg(QString::fromLatin1(key)));
}

inline void storeConfig(const char* key, const QString& value)
{
    admin(QStringLiteral(
              "INSERT INTO tev.tev_configs VALUES ('%1', $v$%2$v$) ON CONFLICT (param_name) DO UPDATE "
              "SET param_val = excluded.param_val")
              .arg(QString::fromLatin1(key), value));
}

inline void dropConfig(const char* key)
{
    admin(
        QStringLiteral("DELETE FROM tev.tev_configs WHERE param_name = '%1'").arg(QString::fromLatin1(key)));
}

inline QString templateText(int id, int lang)
{
    return admin(
        QStringLiteral("SELECT coalesce((SELECT convert_from(template_header, 'UTF8') || '|' || "
                       "convert_from(template_message, 'UTF8') FROM tev.tev_feedback_templates WHERE id = %1 "
                       "AND lang_id = %2), '<missing>')")
            .arg(id)
            .arg(lang));
}

inline QString sortType()
{
    return admin(
        QStringLiteral("SELECT coalesce((SELECT pos_sort_type::text FROM tev.tev_web_settings), '0')"));
}

// The portal's settings, templates, sort choice and feedback types as a test found them, put back
// when it ends (the test program shares one database).
class SavedPortal
{
public:
    SavedPortal()
    {
        admin(QStringLiteral("DROP TABLE IF EXISTS public.st_configs, public.st_templates, public.st_web; "
                             "CREATE TABLE public.st_configs AS SELECT * FROM tev.tev_configs; "
                             "CREATE TABLE public.st_templates AS SELECT * FROM tev.tev_feedback_templates; "
                             "CREATE TABLE public.st_web AS SELECT * FROM tev.tev_web_settings"));
    }
    ~SavedPortal()
    {
        admin(QStringLiteral(
            "DELETE FROM tev.tev_configs; INSERT INTO tev.tev_configs SELECT * FROM public.st_configs; "
            "DELETE FROM tev.tev_feedback_templates; "
            "INSERT INTO tev.tev_feedback_templates SELECT * FROM public.st_templates; "
            "DELETE FROM tev.tev_web_settings; INSERT INTO tev.tev_web_settings SELECT * FROM public.st_web; "
            "DROP TABLE public.st_configs, public.st_templates, public.st_web"));
    }
};

// While it lives, writes into a table that match a condition fail with ORA-20001. The session
// commits before the trigger goes, so whatever a failure left uncommitted would become durable.
class RefusedWrite
{
public:
    RefusedWrite(db::Session& session, const QString& table, const QString& condition)
        : mSession(session), mTable(table)
    {
        admin(QStringLiteral(
                  "CREATE OR REPLACE FUNCTION tev.tev_test_refuse() RETURNS trigger LANGUAGE plpgsql "
                  "AS $$ BEGIN RAISE EXCEPTION 'ORA-20001: refused by the test'; END $$; "
                  "CREATE TRIGGER tev_test_refuse BEFORE INSERT OR UPDATE ON tev.%1 FOR EACH ROW WHEN "
                  "(%2) EXECUTE FUNCTION tev.tev_test_refuse()")
                  .arg(table, condition));
    }
    ~RefusedWrite()
    {
        mSession.commit();
        admin(QStringLiteral("DROP TRIGGER tev_test_refuse ON tev.%1").arg(mTable));
    }

private:
    db::Session& mSession;
    QString mTable;
};

class SettingsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_PG();
        saved = std::make_unique<SavedPortal>();
        module = std::make_unique<PortalModule>();
    }
    void TearDown() override
    {
        window.reset();
        if (module)
            module->session().rollback();
        module.reset();
        saved.reset();
    }
    TfmSettings& open()
    {
        window = std::make_unique<TfmSettings>(nullptr, *module->dm);
        window->ensureCreated();
        window->show();
        return *window;
    }
    // Types text into a line edit as a person would (so the edit's own signals run).
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        // keyClicks takes Latin letters only; a key event carries any text.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Sets every key to its value of the table.
    static void showTable(TfmSettings& w)
    {
        for (const PortalSettingValue& v : NonDefaultPortalSettings()) {
            const QString key = QString::fromLatin1(v.key);
            w.setState(key, PortalSettingsKeys::FromStored(PortalSettingsKeys::Key(key), v.stored));
        }
    }
    db::Session& session() { return module->session(); }

    std::unique_ptr<SavedPortal> saved;
    std::unique_ptr<PortalModule> module;
    std::unique_ptr<TfmSettings> window;
};
