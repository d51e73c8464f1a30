/*
 * Implements the bonus-range model: a stored-procedure cursor lists the ranges of one kind, and
 * TEV_UTILS procedures insert, update and delete them. Every write goes through write(), which
 * runs the call in its own transaction, turns a non-zero p_result into a refusal and re-reads the
 * list afterwards. The dialog methods read the current row, run TfmADRangesModify, then write and
 * report the code through BonusRangeResultMessage. The two kinds differ only in BonusType and
 * KindName, and each opens its list in its own constructor.
 */
#include "TADBonusRanges.h"

#include "BonusRangeResult.h"
#include "Catalogue.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "Session.h"
#include "StoredProc.h"
#include "TfmADRangesModify.h"
#include "Transaction.h"

#include <QDialog>
#include <memory>

namespace {

QString name(const char* constant)
{
    return QString::fromLatin1(constant);
}

} // namespace

TADBonusRanges::TADBonusRanges(db::Session* session, const QString& shema, QObject* parent)
    : QObject(parent), mSession(session), mShema(shema.trimmed())
{
    mList = new db::StoredProc(session, this);
    mList->setObjectName(QStringLiteral("spRanges"));
}

TADBonusRanges::~TADBonusRanges() = default;

QString TADBonusRanges::procName(const char* procedure) const
{
    // With mShema "S" and "get_ad_ranges" this gives "S.TEV_UTILS.get_ad_ranges". mShema was
    // trimmed once in the constructor.
    return mShema + QStringLiteral(".TEV_UTILS.") + QString::fromLatin1(procedure);
}

void TADBonusRanges::OpenList()
{
    mList->close();
    mList->setSession(mSession);
    mList->setStoredProcName(procName("get_ad_ranges"));
    // Parameters are set only after prepare. The bonus type comes from the concrete kind's
    // BonusType.
    mList->prepare();
    mList->setParam(QStringLiteral("p_bonus_type"), BonusType());
    mList->open();
}

void TADBonusRanges::RefreshList()
{
    // Remembers the id only from an open, non-empty list. The row may be -1 when nothing was
    // current.
    const bool had = mList->isOpen() && !mList->isEmpty();
    const QVariant current = had ? mList->value(name(kIdField)) : QVariant();
    const int row = mList->currentRow();
    mList->close();
    mList->open();
    // Falls back to the old position, clamped to the new end: row 5 in a list that now holds 3
    // ranges becomes row 2. With neither an id match nor an old row, the cursor stays where open
    // left it.
    if (!current.isValid() || !mList->locate(name(kIdField), current))
        if (row >= 0 && !mList->isEmpty())
            mList->setCurrentRow(qMin(row, mList->recordCount() - 1));
}

int TADBonusRanges::write(const std::function<int()>& call)
{
    // A code other than 0 means the portal refused the range: roll back whatever the call did.
    struct Refused
    {
    };
    int code = 0;
    try {
        // Refused leaves inTransaction by exception like any other failure. It is caught just
        // outside, so the non-zero code is still returned after the re-read.
        db::inTransaction(*mSession, [&] {
            code = call();
            if (code != 0)
                throw Refused();
        });
    } catch (const Refused&) {
    } catch (...) {
        // The call's error is the one to report, not a failing re-read after it.
        try {
            RefreshList();
        } catch (...) {
        }
        throw;
    }
    // Runs after a commit or a refusal; a failure of this re-read propagates to the caller.
    RefreshList();
    return code;
}

void TADBonusRanges::showResult(int code) const
{
    // Only codes for which BonusRangeResultMessage gives text raise an error box; the others pass
    // silently.
    const QString text = BonusRangeResultMessage(code);
    if (!text.isEmpty())
        lang::MessageDlgLang(text, lang::MsgDlgType::Error, lang::mbOK);
}

int TADBonusRanges::insertOfType(int from, int to, double percent)
{
    // The lambda runs inside write() before this method returns, so capturing the arguments by
    // reference is enough. p_result, read after execProc, is the code write() judges.
    return write([&] {
        db::StoredProc proc(mSession);
        proc.setStoredProcName(procName("ins_ad_range"));
        proc.prepare();
        proc.setParam(QStringLiteral("p_left_range_border"), from);
        proc.setParam(QStringLiteral("p_right_range_border"), to);
        proc.setParam(QStringLiteral("p_percent"), percent);
        proc.setParam(QStringLiteral("p_bonus_type"), BonusType());
        proc.execProc();
        return proc.paramByName(QStringLiteral("p_result")).value().toInt();
    });
}

int TADBonusRanges::UpdateRange(const QString& id, int from, int to, double percent)
{
    // Unlike insert, update sends no bonus type: the range id alone picks the row.
    return write([&] {
        db::StoredProc proc(mSession);
        proc.setStoredProcName(procName("upd_ad_range"));
        proc.prepare();
        proc.setParam(QStringLiteral("p_AD_RANGES_ID"), id);
        proc.setParam(QStringLiteral("p_left_range_border"), from);
        proc.setParam(QStringLiteral("p_right_range_border"), to);
        proc.setParam(QStringLiteral("p_percent"), percent);
        proc.execProc();
        return proc.paramByName(QStringLiteral("p_result")).value().toInt();
    });
}

void TADBonusRanges::DeleteRange()
{
    if (!mList->isOpen() || mList->isEmpty())
        return;
    // Reads the id before the write, since write() re-reads the list and moves the cursor.
    const QString id = mList->asString(name(kIdField));
    write([&] {
        db::StoredProc proc(mSession);
        proc.setStoredProcName(procName("del_ad_range"));
        proc.prepare();
        proc.setParam(QStringLiteral("p_AD_RANGES_ID"), id);
        proc.execProc();
        // Delete reads no p_result and returns 0, so it is never refused and shows no message.
        return 0;
    });
}

void TADBonusRanges::AddRange(QWidget* parent)
{
    // A new range opens with empty fields, so every field is parsed on Apply. InsertRange then
    // dispatches to the kind.
    TfmADRangesModify dialog(parent);
    dialog.setWindowTitle(lang::tr(u"rstrAddRange"));
    if (framework::execModal(dialog) != QDialog::Accepted)
        return;
    showResult(InsertRange(dialog.From(), dialog.To(), dialog.Percent()));
}

void TADBonusRanges::EditRange(QWidget* parent)
{
    if (!mList->isOpen() || mList->isEmpty())
        return;
    // Takes all four values from the current row before the dialog opens. They feed SetValues and
    // the no-change test below.
    const QString id = mList->asString(name(kIdField));
    const int from = int(mList->asInteger(name(kLeftField)));
    const int to = int(mList->asInteger(name(kRightField)));
    const double percent = mList->asFloat(name(kPercentField));
    TfmADRangesModify dialog(parent);
    dialog.setWindowTitle(lang::tr(u"rstrEditRange"));
    dialog.SetValues(from, to, percent);
    if (framework::execModal(dialog) != QDialog::Accepted)
        return;
    // Nothing changed: no write, and no journal entry of a change nobody made.
    if (dialog.From() == from && dialog.To() == to && dialog.Percent() == percent)
        return;
    showResult(UpdateRange(id, dialog.From(), dialog.To(), dialog.Percent()));
}

TPrMesBonusRanges::TPrMesBonusRanges(db::Session* session, const QString& shema, QObject* parent)
    : TADBonusRanges(session, shema, parent)
{
    // Opens the list here and not in the base constructor, where BonusType is still pure virtual.
    // In this constructor's body it resolves to this kind's value.
    OpenList();
}

int TPrMesBonusRanges::InsertRange(int from, int to, double percent)
{
    return insertOfType(from, to, percent);
}

QString TPrMesBonusRanges::KindName() const
{
    return lang::tr(u"rstrPrMes");
}

TPopravkaBonusRanges::TPopravkaBonusRanges(db::Session* session, const QString& shema, QObject* parent)
    : TADBonusRanges(session, shema, parent)
{
    OpenList();
}

int TPopravkaBonusRanges::InsertRange(int from, int to, double percent)
{
    return insertOfType(from, to, percent);
}

QString TPopravkaBonusRanges::KindName() const
{
    return lang::tr(u"rstrPopravka");
}
