#include "TfmNewsEdit.h"

#include "Catalogue.h"
#include "Clock.h"
#include "MessageDialogs.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An edited body without the blanks typed around it; the blanks the stored body already had at its
// ends (a closing line end, say) are not the administrator's doing and stay.
QString trimmedEdit(const QString& original, const QString& edited)
{
    const QString core = edited.trimmed();
    if (core.isEmpty())
        return {};
    const qsizetype start = edited.indexOf(core);
    const QString lead = edited.left(start);
    const QString trail = edited.mid(start + core.size());
    auto blanks = [](const QString& text, bool atStart) {
        qsizetype n = 0;
        while (n < text.size() && text.at(atStart ? n : text.size() - 1 - n).isSpace())
            ++n;
        return atStart ? text.left(n) : text.right(n);
    };
    const QString oldLead = blanks(original, true);
    const QString oldTrail = blanks(original, false);
    qsizetype keptLead = 0;
    while (keptLead < lead.size() && keptLead < oldLead.size() &&
           lead.at(lead.size() - 1 - keptLead) == oldLead.at(oldLead.size() - 1 - keptLead))
        ++keptLead;
    qsizetype keptTrail = 0;
    while (keptTrail < trail.size() && keptTrail < oldTrail.size() &&
           trail.at(keptTrail) == oldTrail.at(keptTrail))
        ++keptTrail;
    return lead.right(keptLead) + core + trail.left(keptTrail);
}

} // namespace

TfmNewsEdit::TfmNewsEdit(bool adding, QWidget* owner)
    : TTevBaseForm(owner), mAdding(adding), mHeadlineLabel(new QLabel(this)), mDateLabel(new QLabel(this)),
      mHeadline(new QLineEdit(this)), mDate(new QDateTimeEdit(this)), mBody(new QPlainTextEdit(this)),
      mBodyText(mBody, framework::LineEnd::Lf), mBodyLength(new QLabel(this)),
      mCardholders(new QCheckBox(this)), mOk(new QPushButton(this)), mCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("fmNewsEdit"));
    mHeadline->setObjectName(QStringLiteral("edtHeadline"));
    mHeadline->setMaxLength(kMaxHeadlineLength);
    mDate->setObjectName(QStringLiteral("edtDate"));
    mDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    mDate->setCalendarPopup(true);
    mBody->setObjectName(QStringLiteral("memBody"));
    // The body is the portal's text as typed; it is never read as markup.
    mBody->setTabChangesFocus(true);
    mBodyLength->setObjectName(QStringLiteral("lblBodyLength"));
    mBodyLength->setAlignment(Qt::AlignRight);
    mBodyLength->setTextFormat(Qt::PlainText);
    mCardholders->setObjectName(QStringLiteral("chkCardholders"));
    mHeadlineLabel->setBuddy(mHeadline);
    mDateLabel->setBuddy(mDate);

    auto* form = new QFormLayout;
    form->addRow(mHeadlineLabel, mHeadline);
    form->addRow(mDateLabel, mDate);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(mOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(mCancel, QDialogButtonBox::RejectRole);
    mOk->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(mBody, 1);
    layout->addWidget(mBodyLength);
    layout->addWidget(mCardholders);
    layout->addWidget(buttons);
    connect(mOk, &QPushButton::clicked, this, &TfmNewsEdit::OkClick);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mBody, &QPlainTextEdit::textChanged, this, &TfmNewsEdit::bodyChanged);
    setNews({}, framework::now(), {}, false);
    resize(620, 460);
    ensureCreated();
}

TfmNewsEdit::~TfmNewsEdit() = default;

void TfmNewsEdit::setNews(const QString& headline, const QDateTime& date, const QString& body,
                          bool cardholders)
{
    mOldHeadline = headline;
    mOldDate = date;
    mOldCardholders = cardholders;
    mHeadline->setText(headline);
    mDate->setDateTime(date);
    mBodyText.load(body);
    mCardholders->setChecked(cardholders);
    bodyChanged();
}

QString TfmNewsEdit::headline() const
{
    const QString text = mHeadline->text();
    return text == mOldHeadline ? text : text.trimmed();
}

QDateTime TfmNewsEdit::newsDate() const
{
    return mDate->dateTime();
}

QString TfmNewsEdit::body() const
{
    const QString text = mBodyText.text();
    return text == mBodyText.original() ? text : trimmedEdit(mBodyText.original(), text);
}

bool TfmNewsEdit::isChanged() const
{
    return headline() != mOldHeadline || newsDate() != mOldDate || body() != mBodyText.original() ||
           cardholderVisibility() != mOldCardholders;
}

bool TfmNewsEdit::cardholderVisibility() const
{
    return mCardholders->isChecked();
}

void TfmNewsEdit::bodyChanged()
{
    // A body over the limit cannot be stored: OK waits until it is shortened.
    const int length = int(body().size());
    mBodyLength->setText(QStringLiteral("%1 / %2").arg(length).arg(kMaxBodyLength));
    QPalette palette = mBodyLength->palette();
    palette.setColor(QPalette::WindowText, length > kMaxBodyLength ? QColor(Qt::darkRed) : QColor(Qt::gray));
    mBodyLength->setPalette(palette);
    mOk->setEnabled(length <= kMaxBodyLength);
}

void TfmNewsEdit::OkClick()
{
    if (headline().isEmpty()) {
        lang::MessageDlgLang(lang::tr(u"vrstrHeadlineIsEmpty"), lang::MsgDlgType::Error, lang::mbOK);
        mHeadline->setFocus();
        return;
    }
    if (body().size() > kMaxBodyLength)
        return;
    accept();
}

void TfmNewsEdit::SetupCaptions()
{
    setWindowTitle(lang::tr(mAdding ? u"vrstrAddNewsCaption" : u"vrstrEditNewsCaption"));
    mHeadlineLabel->setText(lang::tr(u"vrstrHeadline") + QLatin1Char(':'));
    mDateLabel->setText(lang::tr(u"vrstrDate") + QLatin1Char(':'));
    mCardholders->setText(lang::tr(u"vrstrCardholderVisibility"));
    mOk->setText(QStringLiteral("OK"));
    mCancel->setText(lang::tr(u"rstrCancel"));
}
