#pragma once

#include "PgFixture.h"
#include "Session.h"

#include <QString>

// While it lives, updates of one table's rows that match a condition fail with ORA-20001 (a
// portal call failing in the middle of a walk). Removing the trigger waits for the console's open
// transaction, so the session given commits first: whatever a failure left uncommitted becomes
// durable, which the tests then check is nothing.
class RefusedUpdate
{
public:
    RefusedUpdate(db::Session& session, const QString& table, const QString& condition)
        : mSession(session), mTable(table)
    {
        PgFixture::instance().adminQuery(
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION tev.tev_test_refuse() RETURNS trigger LANGUAGE plpgsql "
                "AS $$ BEGIN RAISE EXCEPTION 'ORA-20001: refused by the test'; END $$; "
                "CREATE TRIGGER tev_test_refuse BEFORE UPDATE ON tev.%1 FOR EACH ROW WHEN (%2) "
                "EXECUTE FUNCTION tev.tev_test_refuse()")
                .arg(table, condition));
    }
    ~RefusedUpdate()
    {
        mSession.commit();
        PgFixture::instance().adminQuery(
            QStringLiteral("DROP TRIGGER tev_test_refuse ON tev.%1").arg(mTable));
    }

private:
    db::Session& mSession;
    QString mTable;
};
