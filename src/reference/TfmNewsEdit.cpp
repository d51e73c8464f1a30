/*
 * A dialog that edits one news item: headline, date, plain-text body and card-holder visibility.
 * setNews records the original values and fills the widgets. headline() and body() return
 * untouched text exactly as it was given and trim only edited text. isChanged compares those
 * results with the originals. bodyChanged keeps the length label and the OK button in step with
 * the body. OkClick refuses a blank headline before accepting. The constructor runs setNews with
 * empty values and the current time, so a new item starts dated now.
 */
#include "TfmNewsEdit.h"

#include "Catalogue.h"
#include "Clock.h"
#include "MessageDialogs.h"
#include "ui_TfmNewsEdit.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// An edited body without the blanks typed around it; the blanks the stored body already had at its
// ends (a closing line end, say) are not the administrator's doing and stay.
QString trimmedEdit(const QString& original, const QString& edited)
{
    // QString::trimmed and the blanks lambda both test QChar::isSpace, so the lead and trail split
    // off below are exactly what trimming removed.
    const QString core = edited.trimmed();
    // An all-blank edit gives an empty body. None of the old blanks are kept.
    if (core.isEmpty())
        return {};
    // core starts with a non-blank character, so its first occurrence is right after the leading
    // blanks, and start equals the lead's length.
    const qsizetype start = edited.indexOf(core);
    const QString lead = edited.left(start);
    const QString trail = edited.mid(start + core.size());
    // Returns the run of whitespace at the start of the text, or at its end.
    auto blanks = [](const QString& text, bool atStart) {
        qsizetype n = 0;
        while (n < text.size() && text.at(atStart ? n : text.size() - 1 - n).isSpace())
            ++n;
        return atStart ? text.left(n) : text.right(n);
    };
    const QString oldLead = blanks(original, true);
    const QString oldTrail = blanks(original, false);
    // Counts from the character next to the core outward. Only the part of the old leading blanks
    // that touches the text survives, and it must match character for character.
    qsizetype keptLead = 0;
    while (keptLead < lead.size() && keptLead < oldLead.size() &&
           lead.at(lead.size() - 1 - keptLead) == oldLead.at(oldLead.size() - 1 - keptLead))
        ++keptLead;
    // Same as for the lead, counting from the core outward. Example: original "Hi\n", edited
    // "Hello\n  " gives trail "\n  " and oldTrail "\n", so keptTrail is 1.
    qsizetype keptTrail = 0;
    while (keptTrail < trail.size() && keptTrail < oldTrail.size() &&
           trail.at(keptTrail) == oldTrail.at(keptTrail))
        ++keptTrail;
    // For the example above, the result is "Hello\n". An edit " Hello " of "Hi\n" gives "Hello",
    // because neither blank matches an old one.
    return lead.right(keptLead) + core + trail.left(keptTrail);
}

} // namespace

TfmNewsEdit::TfmNewsEdit(bool adding, QWidget* owner)
    : TTevBaseForm(owner), mAdding(adding), ui(std::make_unique<Ui::TfmNewsEdit>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("fmNewsEdit"));
    ui->edtHeadline->setMaxLength(kMaxHeadlineLength);
    // The body is the portal's text as typed; it is never read as markup.
    mBodyText = std::make_unique<framework::StoredPlainText>(ui->memBody, framework::LineEnd::Lf);
    btnOk()->setObjectName(QStringLiteral("btnOk"));
    btnCancel()->setObjectName(QStringLiteral("btnCancel"));
    // OK is the dialog's default button, so pressing Enter in the single-line fields presses it.
    btnOk()->setDefault(true);
    // OK checks the headline first.
    connect(btnOk(), &QPushButton::clicked, this, &TfmNewsEdit::OkClick);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->memBody, &QPlainTextEdit::textChanged, this, &TfmNewsEdit::bodyChanged);
    // Fills the dialog with an empty item dated now. Through bodyChanged this also shows "0 /
    // 4000" before the caller's own setNews.
    setNews({}, framework::now(), {}, false);
    ensureCreated();
}

TfmNewsEdit::~TfmNewsEdit() = default;

QLineEdit* TfmNewsEdit::edtHeadline() const
{
    return ui->edtHeadline;
}

QDateTimeEdit* TfmNewsEdit::edtDate() const
{
    return ui->edtDate;
}

QPlainTextEdit* TfmNewsEdit::memBody() const
{
    return ui->memBody;
}

QCheckBox* TfmNewsEdit::chkCardholders() const
{
    return ui->chkCardholders;
}

QLabel* TfmNewsEdit::lblBodyLength() const
{
    return ui->lblBodyLength;
}

QPushButton* TfmNewsEdit::btnOk() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

QPushButton* TfmNewsEdit::btnCancel() const
{
    return ui->buttons->button(QDialogButtonBox::Cancel);
}

void TfmNewsEdit::setNews(const QString& headline, const QDateTime& date, const QString& body,
                          bool cardholders)
{
    // The originals are kept before the widgets are filled. headline(), body() and isChanged
    // compare against them.
    mOldHeadline = headline;
    mOldDate = date;
    mOldCardholders = cardholders;
    ui->edtHeadline->setText(headline);
    ui->edtDate->setDateTime(date);
    mBodyText->load(body);
    ui->chkCardholders->setChecked(cardholders);
    // Called directly so the length label and OK match the loaded body.
    bodyChanged();
}

QString TfmNewsEdit::headline() const
{
    const QString text = ui->edtHeadline->text();
    // Example: an untouched " A " comes back as " A ". A typed " B " comes back as "B".
    return text == mOldHeadline ? text : text.trimmed();
}

QDateTime TfmNewsEdit::newsDate() const
{
    return ui->edtDate->dateTime();
}

QString TfmNewsEdit::body() const
{
    const QString text = mBodyText->text();
    // An untouched body keeps its line ends and edge blanks. An edited one goes through
    // trimmedEdit against the stored original.
    return text == mBodyText->original() ? text : trimmedEdit(mBodyText->original(), text);
}

bool TfmNewsEdit::isChanged() const
{
    // The comparison uses the processed values. Typing "A " over a headline "A" trims back to "A",
    // so the item does not count as changed.
    return headline() != mOldHeadline || newsDate() != mOldDate || body() != mBodyText->original() ||
           cardholderVisibility() != mOldCardholders;
}

bool TfmNewsEdit::cardholderVisibility() const
{
    return ui->chkCardholders->isChecked();
}

void TfmNewsEdit::bodyChanged()
{
    // A body over the limit cannot be stored: OK waits until it is shortened.
    const int length = int(body().size());
    ui->lblBodyLength->setText(QStringLiteral("%1 / %2").arg(length).arg(kMaxBodyLength));
    QPalette palette = ui->lblBodyLength->palette();
    // The label turns dark red above the limit and gray at or below it. Exactly 4000 characters
    // still counts as allowed.
    palette.setColor(QPalette::WindowText, length > kMaxBodyLength ? QColor(Qt::darkRed) : QColor(Qt::gray));
    ui->lblBodyLength->setPalette(palette);
    // OK is disabled while the body is too long. The check in OkClick covers the case where it is
    // clicked anyway.
    btnOk()->setEnabled(length <= kMaxBodyLength);
}

void TfmNewsEdit::OkClick()
{
    // An empty headline shows a message, puts the focus back on the headline and keeps the dialog
    // open.
    if (headline().isEmpty()) {
        lang::MessageDlgLang(lang::tr(u"vrstrHeadlineIsEmpty"), lang::MsgDlgType::Error, lang::mbOK);
        ui->edtHeadline->setFocus();
        return;
    }
    // A body over the limit returns quietly. The red label already says why.
    if (body().size() > kMaxBodyLength)
        return;
    accept();
}

void TfmNewsEdit::SetupCaptions()
{
    // mAdding, fixed in the constructor, chooses between the add and edit captions.
    setWindowTitle(lang::tr(mAdding ? u"vrstrAddNewsCaption" : u"vrstrEditNewsCaption"));
    ui->lblHeadline->setText(lang::tr(u"vrstrHeadline") + QLatin1Char(':'));
    ui->lblDate->setText(lang::tr(u"vrstrDate") + QLatin1Char(':'));
    ui->chkCardholders->setText(lang::tr(u"vrstrCardholderVisibility"));
    ui->memBody->setAccessibleName(lang::tr(u"tevstrNewsBody"));
    btnOk()->setText(QStringLiteral("OK"));
    btnCancel()->setText(lang::tr(u"rstrCancel"));
}
