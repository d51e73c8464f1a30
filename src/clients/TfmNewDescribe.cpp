/*
 * Edits the end date and note of a subscription. The note editor is wrapped in a StoredPlainText
 * with CrLf line ends, and that wrapper's text is what comment() returns and what the length check
 * measures. Dates are cut to whole seconds both when they are set and when they are read, so the
 * result never carries milliseconds.
 */
#include "TfmNewDescribe.h"

#include "Catalogue.h"
#include "Clock.h"
#include "MessageDialogs.h"
#include "ui_TfmNewDescribe.h"

#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Upper bound on comment().size().
constexpr int kCommentLength = 255;

QDateTime wholeSeconds(const QDateTime& t)
{
    QDateTime out = t;
    // Rebuilding the time from hour, minute and second drops the milliseconds, so 10:15:30.750
    // becomes 10:15:30 on the same date.
    out.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return out;
}
} // namespace

TfmNewDescribe::TfmNewDescribe(QWidget* owner) : TfmMainTEV(owner), ui(std::make_unique<Ui::TfmNewDescribe>())
{
    ui->setupUi(this);
    mCommentText = std::make_unique<framework::StoredPlainText>(ui->edtComment, framework::LineEnd::CrLf);
    QPushButton* ok = btnOk();
    ok->setObjectName(QStringLiteral("btnOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    ok->setDefault(true);
    // OK checks the note before it closes; a refusal keeps the dialog open.
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &TfmNewDescribe::btnOkClick);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ensureCreated();
    // A new subscription ends a month from now unless setValues gives another date.
    ui->edtDateEnd->setDateTime(DefaultDateEnd(framework::now()));
}

TfmNewDescribe::~TfmNewDescribe() = default;

QDateTimeEdit* TfmNewDescribe::edtDateEnd() const
{
    return ui->edtDateEnd;
}

QPlainTextEdit* TfmNewDescribe::edtComment() const
{
    return ui->edtComment;
}

QPushButton* TfmNewDescribe::btnOk() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

QDateTime TfmNewDescribe::DefaultDateEnd(const QDateTime& now)
{
    // Qt's addMonths moves to the last valid day of a shorter month, so 31 January 12:00:05.400 in
    // a leap year gives 29 February 12:00:05.
    return wholeSeconds(now.addMonths(1));
}

void TfmNewDescribe::SetupCaptions()
{
    TfmMainTEV::SetupCaptions();
    ui->lblDate->setText(lang::tr(u"rstrDescribeDateEnd"));
    ui->lblComment->setText(lang::tr(u"rstrDescribeComment"));
    btnOk()->setText(lang::tr(u"rstrOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
}

void TfmNewDescribe::setValues(const QDateTime& dateEnd, const QString& comment)
{
    ui->edtDateEnd->setDateTime(wholeSeconds(dateEnd));
    // The note is loaded through the wrapper, so comment() reads it back the same way as typed
    // text.
    mCommentText->load(comment);
}

QDateTime TfmNewDescribe::dateEnd() const
{
    return wholeSeconds(ui->edtDateEnd->dateTime());
}

QString TfmNewDescribe::comment() const
{
    return mCommentText->text();
}

void TfmNewDescribe::btnOkClick()
{
    // Measured on the wrapper's text rather than the editor's own; anything over 255 warns and
    // keeps the dialog open.
    if (comment().size() > kCommentLength) {
        lang::ShowMsgBox(this, lang::tr(u"tevstrNoteTooLong").arg(kCommentLength), 0);
        return;
    }
    accept();
}
