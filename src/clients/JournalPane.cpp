/*
 * Reopens the shared journal query for the client the callback returns, binding the client and the
 * interface language again on each open.
 */
#include "JournalPane.h"

#include "Query.h"
#include "SharedQueries.h"
#include "TdmMain.h"

db::Query* JournalPane::dataset() const
{
    return mDm.queries().qryJournal;
}

void JournalPane::open()
{
    const QVariant clientId = mCurrentClient();
    db::Query* q = dataset();
    q->close();
    q->setParam(SharedQueries::Journal::kClientParam, clientId);
    q->setParam(SharedQueries::Journal::kLanguageParam, mDm.LanguageId());
    q->open();
}
