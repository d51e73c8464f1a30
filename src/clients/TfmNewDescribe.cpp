#include "TfmNewDescribe.h"

#include "Catalogue.h"
#include "Clock.h"
#include "MessageDialogs.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kCommentLength = 255;

QDateTime wholeSeconds(const QDateTime& t)
{
    QDateTime out = t;
    out.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return out;
}
} // namespace

TfmNewDescribe::TfmNewDescribe(QWidget* owner) : TfmMainTEV(owner)
{
    setObjectName(QStringLiteral("TfmNewDescribe"));
    lblDate = new QLabel(this);
    mDate = new QDateTimeEdit(this);
    mDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    mDate->setCalendarPopup(true);
    lblComment = new QLabel(this);
    mComment = new QPlainTextEdit(this);
    mComment->setFixedHeight(90);
    mCommentText = std::make_unique<framework::StoredPlainText>(mComment, framework::LineEnd::CrLf);
    mOk = new QPushButton(this);
    mCancel = new QPushButton(this);
    auto* grid = new QGridLayout;
    grid->addWidget(lblDate, 0, 0);
    grid->addWidget(mDate, 0, 1);
    grid->addWidget(lblComment, 1, 0, Qt::AlignTop);
    grid->addWidget(mComment, 1, 1);
    lblDate->setBuddy(mDate);
    lblComment->setBuddy(mComment);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    mOk->setDefault(true);
    connect(mOk, &QPushButton::clicked, this, &TfmNewDescribe::btnOkClick);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    ensureCreated();
    mDate->setDateTime(DefaultDateEnd(framework::now()));
    resize(440, 200);
}

TfmNewDescribe::~TfmNewDescribe() = default;

QDateTime TfmNewDescribe::DefaultDateEnd(const QDateTime& now)
{
    return wholeSeconds(now.addMonths(1));
}

void TfmNewDescribe::SetupCaptions()
{
    TfmMainTEV::SetupCaptions();
    lblDate->setText(lang::tr(u"rstrDescribeDateEnd"));
    lblComment->setText(lang::tr(u"rstrDescribeComment"));
    mOk->setText(lang::tr(u"rstrOk"));
    mCancel->setText(lang::tr(u"rstrCancel"));
}

void TfmNewDescribe::setValues(const QDateTime& dateEnd, const QString& comment)
{
    mDate->setDateTime(wholeSeconds(dateEnd));
    mCommentText->load(comment);
}

QDateTime TfmNewDescribe::dateEnd() const
{
    return wholeSeconds(mDate->dateTime());
}

QString TfmNewDescribe::comment() const
{
    return mCommentText->text();
}

void TfmNewDescribe::btnOkClick()
{
    if (comment().size() > kCommentLength) {
        lang::ShowMsgBox(this, lang::tr(u"tevstrNoteTooLong").arg(kCommentLength), 0);
        return;
    }
    accept();
}
