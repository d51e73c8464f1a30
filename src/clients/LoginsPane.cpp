/*
 * Works on the shared logins query for the client the callback names. Each command reads the
 * query's current row, runs a dialog or stored procedure on it, and the commands that change rows
 * reopen the query and return to the login they worked on, so the grid shows what is stored.
 */
#include "LoginsPane.h"

#include "Catalogue.h"
#include "ClientsQuery.h"
#include "MessageDialogs.h"
#include "Query.h"
#include "Session.h"
#include "SharedQueries.h"
#include "StoredProc.h"
#include "TdmMain.h"
#include "TfmLoginAdd.h"
#include "TfmLoginPassEdit.h"
#include "TfrmLoginEdit.h"
#include "Transaction.h"

#include <QWidget>

using L = SharedQueries::Logins;

namespace {

bool hasRows(const db::Dataset* ds)
{
    return ds && ds->isOpen() && !ds->isEmpty();
}

} // namespace

db::Query* LoginsPane::dataset() const
{
    return mDm.queries().qryLogins;
}

void LoginsPane::open()
{
    const QVariant clientId = mCurrentClient();
    db::Query* q = dataset();
    q->close();
    q->setParam(L::kClientParam, clientId);
    q->open();
}

void LoginsPane::applyTexts()
{
    db::Query* logins = dataset();
    const bool loginsOpen = logins->isOpen();
    // The id is read before closing, since a closed query has no row to read it from.
    const QVariant loginId = hasRows(logins) ? logins->value(L::kIdField) : QVariant();
    if (loginsOpen)
        logins->close();
    // The texts are applied while the query is closed; it is reopened only if it was open before.
    ClientsQuery::ApplyLoginsTexts(*logins);
    if (loginsOpen) {
        logins->setParam(L::kClientParam, mCurrentClient());
        logins->open();
        // A null id means there was no row before, so there is nothing to return to.
        if (!loginId.isNull())
            logins->locate(L::kIdField, loginId);
    }
}

void LoginsPane::add()
{
    const QVariant clientId = mCurrentClient();
    // Without a current client nothing is added.
    if (clientId.isNull())
        return;
    const std::optional<int> id = TfmLoginAdd::Execute(mDm, clientId.toInt(), mOwner->window());
    if (!id)
        return;
    open();
    // The new id comes from the dialog, so after reopening it becomes the current row.
    dataset()->locate(L::kIdField, *id);
}

void LoginsPane::edit()
{
    db::Query* logins = dataset();
    if (!hasRows(logins))
        return;
    WebLoginRow row;
    row.id = int(logins->asInteger(L::kIdField));
    row.login = logins->asString(L::kLoginField);
    row.email = logins->asString(L::kEmailField);
    row.active = logins->asInteger(L::kActiveField) == 1;
    row.journalising = logins->asInteger(L::kJournalisingField) == 1;
    row.access = int(logins->asInteger(L::kAccessField));
    // Any non-null holder value marks a card-holder login.
    row.holderLogin = !logins->value(L::kHolderField).isNull();
    TfrmLoginEdit::Execute(mDm, row, mOwner->window());
    // Reopened whatever the dialog did, since its result is not read here.
    open();
    logins->locate(L::kIdField, row.id);
}

void LoginsPane::editPassword()
{
    db::Query* logins = dataset();
    if (!hasRows(logins))
        return;
    TfmLoginPassEdit::Execute(mDm, int(logins->asInteger(L::kIdField)), logins->asString(L::kLoginField),
                              mOwner->window());
}

void LoginsPane::resetLock()
{
    db::Query* logins = dataset();
    if (!hasRows(logins))
        return;
    db::StoredProc* sp = mDm.queries().ospUnlockLogin;
    // The message follows only when the transaction call returns normally; an exception skips it.
    db::inTransaction(*mDm.session(), [&] {
        sp->prepare();
        sp->setParam(QStringLiteral("P_LOGIN_ID"), logins->value(L::kIdField));
        sp->execProc();
    });
    lang::ShowMsgBox(mOwner->window(), lang::tr(u"vrstrLoginUnlocked"), 2);
}
