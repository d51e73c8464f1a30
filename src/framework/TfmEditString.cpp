/*
 * Dialog for entering one line of text, run through EditStringDialog. The stored text is decoded
 * from Unicode escapes into the edit and encoded back on OK, and OK is enabled only while the text
 * holds more than white space.
 */
#include "TfmEditString.h"

#include "Catalogue.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "PortalCodec.h"
#include "ui_TfmEditString.h"

#include <QLineEdit>
#include <QPushButton>

TfmEditString::TfmEditString(QWidget* owner) : TDesignForm(owner), ui(std::make_unique<Ui::TfmEditString>())
{
    ui->setupUi(ClientPanel());
    connect(ui->edtText, &QLineEdit::textChanged, this, &TfmEditString::updateOk);
    // Called by qualified name, so this class's own captions are the ones set here.
    TfmEditString::SetupCaptions();
    updateOk();
}

TfmEditString::~TfmEditString() = default;

QLineEdit* TfmEditString::edtText() const
{
    return ui->edtText;
}

QString TfmEditString::text() const
{
    return ui->edtText->text();
}

void TfmEditString::setText(const QString& text)
{
    ui->edtText->setText(text);
}

void TfmEditString::setMaxLength(int length)
{
    // Zero or a negative length sets 32767 as the limit.
    ui->edtText->setMaxLength(length > 0 ? length : 32767);
}

void TfmEditString::SetupCaptions()
{
    TDesignForm::SetupCaptions();
    OkBtn()->setText(lang::tr(u"rstrApply"));
    CancelBtn()->setText(lang::tr(u"rstrCanceling"));
}

void TfmEditString::accept()
{
    // The check is repeated here as well as in updateOk, so no path closes the dialog with text of
    // only white space.
    if (ui->edtText->text().trimmed().isEmpty())
        return;
    TDesignForm::accept();
}

void TfmEditString::updateOk()
{
    OkBtn()->setEnabled(!ui->edtText->text().trimmed().isEmpty());
}

int EditStringDialog(const QString& caption, int maxLength, QString& text, QWidget* parent)
{
    TfmEditString dialog(parent);
    dialog.ensureCreated();
    dialog.setWindowTitle(caption);
    // The one field has no label of its own: the caption says what it holds.
    dialog.edtText()->setAccessibleName(caption);
    // The limit is on typing: a stored text longer than it is shown and kept whole.
    const QString stored = DecodeUnicodeEscapes(text);
    // A positive limit is raised to the stored length, so a limit of 10 with a 14-character text
    // gives 14; zero or a negative value is passed on and becomes 32767.
    dialog.setMaxLength(maxLength > 0 ? qMax(maxLength, int(stored.size())) : maxLength);
    dialog.setText(stored);
    // On cancel the caller's text is left as it was.
    if (framework::execModal(dialog) != QDialog::Accepted)
        return lang::mrCancel;
    text = EncodeUnicodeEscapes(dialog.text());
    return lang::mrOk;
}
