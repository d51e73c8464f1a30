/*
 * Runs the subscriptions pane. It reopens the data module's describes query for the client that
 * the current-client callback returns. It adds, edits or deletes subscriptions through procedures
 * of the TEV_UTILS package, each inside a session transaction. After a change the query is
 * reopened, and after an add or edit it is positioned on the row with the chosen end date. Edit
 * and delete act on the query's current row and do nothing when the query is closed or empty.
 */
#include "DescribesPane.h"

#include "Catalogue.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "Package.h"
#include "Query.h"
#include "Session.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "TfmNewDescribe.h"
#include "Transaction.h"

#include <QWidget>

namespace {

bool hasRows(const db::Dataset* ds)
{
    // A null, closed or empty dataset all count as having no rows, so edit and remove return
    // without a message.
    return ds && ds->isOpen() && !ds->isEmpty();
}

} // namespace

db::Query* DescribesPane::dataset() const
{
    return mDm.queries().oqDescribes;
}

void DescribesPane::open()
{
    const QVariant clientId = mCurrentClient();
    db::Query* q = dataset();
    // The query is closed before the parameter changes, so open() runs it again for the new
    // client; a null id is passed unchanged.
    q->close();
    q->setParam(SharedQueries::Describes::kClientParam, clientId);
    q->open();
}

void DescribesPane::add()
{
    const QVariant clientId = mCurrentClient();
    // Without a current client there is nothing to attach a subscription to, so no dialog opens.
    if (clientId.isNull())
        return;
    TfmNewDescribe dialog(mOwner->window());
    dialog.setWindowTitle(lang::tr(u"rstrCreateDescribeCaption"));
    if (framework::execModal(dialog) != QDialog::Accepted)
        return;
    const QDateTime date = dialog.dateEnd();
    db::Package* pkg = mDm.queries().TEV_UTILS;
    bool duplicate = false;
    // A duplicate adds nothing: committing it ends the transaction all the same.
    db::inTransaction(*mDm.session(), [&] {
        pkg->execProc(QStringLiteral("create_describe"), {clientId, date, dialog.comment()});
        // The procedure returns 1 in P_ERROR for a duplicate; any other value counts as added.
        duplicate = pkg->paramByName(QStringLiteral("P_ERROR")).value().toInt() == 1;
    });
    if (duplicate)
        lang::ShowMsgBox(mOwner->window(), lang::tr(u"rstrDateBlockExistForClient"), 2);
    else
        open();
    // This runs in both cases; after a duplicate the query is not reopened, so the existing row
    // with that end date is found if present.
    dataset()->locate(QStringLiteral("WBD_DATE_END"), date);
}

void DescribesPane::edit()
{
    db::Query* describes = dataset();
    if (!hasRows(describes))
        return;
    const QDateTime oldDate = describes->value(QStringLiteral("WBD_DATE_END")).toDateTime();
    const QString oldComment = describes->value(QStringLiteral("WBD_COMMENT")).toString();
    TfmNewDescribe dialog(mOwner->window());
    dialog.setWindowTitle(lang::tr(u"rstrEditDescribeCaption"));
    dialog.setValues(oldDate, oldComment);
    if (framework::execModal(dialog) != QDialog::Accepted)
        return;
    const QDateTime date = dialog.dateEnd();
    // When neither value changed, no procedure call or reopen happens.
    if (date == oldDate && dialog.comment() == oldComment)
        return;
    db::inTransaction(*mDm.session(), [&] {
        // WBD_ID is read from the current row here, before open() below moves the query.
        mDm.queries().TEV_UTILS->execProc(
            QStringLiteral("CHANGE_DESCRIBE"),
            {describes->value(QStringLiteral("WBD_ID")), date, dialog.comment()});
    });
    open();
    describes->locate(QStringLiteral("WBD_DATE_END"), date);
}

void DescribesPane::remove()
{
    db::Query* describes = dataset();
    if (!hasRows(describes))
        return;
    // Only OK deletes; Cancel leaves the row as it is.
    if (lang::MessageDlgLang(lang::tr(u"rstrDeleteDescribeQuest"), lang::MsgDlgType::Confirmation,
                             lang::mbOK | lang::mbCancel) != lang::mrOk)
        return;
    db::inTransaction(*mDm.session(), [&] {
        mDm.queries().TEV_UTILS->execProc(QStringLiteral("DELETE_DESCRIBE"),
                                          {describes->value(QStringLiteral("WBD_ID"))});
    });
    open();
}
