/*
 * Drives the shared oqFeedBackTypes query and the TEV_UTILS package procedures to add, rename,
 * delete and translate feedback types. Each command opens a dialog on the owner window and runs
 * its procedure inside db::inTransaction. It then calls reopen, which reads the list again for the
 * current language, puts the cursor back on the affected type and emits reopened. The query's
 * current row is the selected type, so edit, remove and editTranslations read its TYPE_ID before
 * any reopen moves the cursor.
 */
#include "FeedbackTypes.h"

#include "Catalogue.h"
#include "MessageDialogs.h"
#include "OraError.h"
#include "Package.h"
#include "Query.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "TfmEditString.h"
#include "TfrmPhraseTranslate.h"
#include "Transaction.h"
#include "WebLanguages.h"

#include <QWidget>

namespace {

constexpr char kTypeIdField[] = "TYPE_ID";
constexpr char kTypeNameField[] = "TYPE_NAME";
constexpr char kLangParam[] = "pLang";

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// Oracle errors show their own message; any other exception shows its what() text, decoded from
// the local encoding.
QString errorText(const std::exception& e)
{
    if (const auto* ora = dynamic_cast<const db::OraError*>(&e))
        return ora->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

FeedbackTypes::FeedbackTypes(TdmMain& dm, QWidget* owner) : QObject(owner), mDm(dm), mOwner(owner) {}

db::Query* FeedbackTypes::query() const
{
    return mDm.queries().oqFeedBackTypes;
}

// Returns false for a query that is closed, empty or without a current row, so the commands that
// act on a selected type do nothing.
bool FeedbackTypes::hasTypes() const
{
    db::Query* q = query();
    return q->isOpen() && !q->isEmpty() && q->currentRow() >= 0;
}

int FeedbackTypes::currentTypeId() const
{
    return int(query()->asInteger(latin(kTypeIdField)));
}

void FeedbackTypes::reopen(const QVariant& typeId)
{
    db::Query* q = query();
    q->close();
    q->setParam(latin(kLangParam), mDm.LanguageId());
    q->open();
    if (!typeId.isNull())
        q->locate(latin(kTypeIdField), typeId);
    emit reopened();
}

void FeedbackTypes::add()
{
    QString text;
    QVariant id;
    db::Package* pkg = mDm.queries().TEV_UTILS;
    // A name the portal refuses comes back in the dialog, so nothing typed is lost.
    for (;;) {
        if (EditStringDialog(lang::tr(u"vrstrFeedbackType"), kMaxNameLength, text, mOwner) != lang::mrOk)
            return;
        try {
            db::inTransaction(*mDm.session(), [&] {
                // The third argument is passed as null; the new type's id is then read from the
                // p_type_id parameter after the call.
                pkg->execProc(QStringLiteral("ins_feedback_type"), {text, mDm.LanguageId(), QVariant()});
                id = pkg->paramByName(QStringLiteral("p_type_id")).value();
            });
            break;
        } catch (const std::exception& e) {
            lang::ShowMsgBox(mOwner, errorText(e), 1);
        }
    }
    // This line is reached only through the break, so id holds the new type's id.
    reopen(id);
}

void FeedbackTypes::edit()
{
    if (!hasTypes())
        return;
    const int id = currentTypeId();
    QString text = query()->asString(latin(kTypeNameField));
    for (;;) {
        if (EditStringDialog(lang::tr(u"vrstrFeedbackType"), kMaxNameLength, text, mOwner) != lang::mrOk)
            return;
        try {
            db::inTransaction(*mDm.session(), [&] {
                mDm.queries().TEV_UTILS->execProc(QStringLiteral("upd_feedback_type"),
                                                  {id, text, mDm.LanguageId()});
            });
            break;
        } catch (const std::exception& e) {
            lang::ShowMsgBox(mOwner, errorText(e), 1);
        }
    }
    reopen(id);
    // After a rename, the translations dialog opens for the same type.
    editTranslations();
}

void FeedbackTypes::remove()
{
    if (!hasTypes())
        return;
    if (lang::MessageDlgLang(lang::tr(u"vrstrTRGrConfirmDel"), lang::MsgDlgType::Confirmation,
                             lang::mbOK | lang::mbCancel) != lang::mrOk)
        return;
    const int id = currentTypeId();
    try {
        db::inTransaction(*mDm.session(), [&] {
            mDm.queries().TEV_UTILS->execProc(QStringLiteral("del_feedback_type"), {id});
        });
        reopen({});
        return;
    } catch (const db::OraError& e) {
        // Code 2292 shows the catalogue message that the type cannot be deleted; any other Oracle
        // error shows its own text. In both cases the list is read again on the same type.
        if (e.code() == 2292)
            lang::ShowMsgBox(mOwner, lang::tr(u"vrstrCannotDeleteFeedbackType"), 1);
        else
            lang::ShowMsgBox(mOwner, e.message(), 1);
    }
    reopen(id);
}

void FeedbackTypes::editTranslations()
{
    if (!hasTypes())
        return;
    const int id = currentTypeId();
    ShowPhraseTranslation(mOwner, mDm.session(), mDm.ActiveScheme(), ptFeedbackType, id);
    reopen(id);
}
