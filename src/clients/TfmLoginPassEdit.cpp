/*
 * Sets a new password for one login. The constructor shows the login name and keeps OK disabled
 * until both fields hold non-blank text. OK goes to btnOkClick, which compares the two fields,
 * runs the portal's password check and stores the password through the data module; Execute
 * reports whether all of that got through.
 */
#include "TfmLoginPassEdit.h"

#include "Catalogue.h"
#include "ErrorText.h"
#include "LoginPasswordCheck.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "TdmMain.h"
#include "ui_TfmLoginPassEdit.h"

#include <QLineEdit>
#include <QPushButton>

TfmLoginPassEdit::TfmLoginPassEdit(TdmMain& dm, int loginId, const QString& login, QWidget* owner)
    : TTevBaseForm(owner), mDm(dm), mLoginId(loginId), mLoginName(login),
      ui(std::make_unique<Ui::TfmLoginPassEdit>())
{
    ui->setupUi(this);
    ui->edtLogin->setText(login);
    QPushButton* ok = btnOk();
    ok->setObjectName(QStringLiteral("btnOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    ok->setDefault(true);
    // No text has been typed yet, and textChanged fires only on typing, so OK is disabled by hand.
    ok->setEnabled(false);
    for (QLineEdit* e : {ui->edtPassword, ui->edtConfirm})
        connect(e, &QLineEdit::textChanged, this, [this] {
            // Blank-only text counts as empty for enabling OK, but the comparison and the stored
            // password use the text unchanged.
            btnOk()->setEnabled(!ui->edtPassword->text().trimmed().isEmpty() &&
                                !ui->edtConfirm->text().trimmed().isEmpty());
        });
    // OK checks before it closes; a refusal keeps the dialog open.
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &TfmLoginPassEdit::btnOkClick);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ensureCreated();
    ui->edtPassword->setFocus();
}

TfmLoginPassEdit::~TfmLoginPassEdit() = default;

QLineEdit* TfmLoginPassEdit::edtPassword() const
{
    return ui->edtPassword;
}

QLineEdit* TfmLoginPassEdit::edtConfirm() const
{
    return ui->edtConfirm;
}

QPushButton* TfmLoginPassEdit::btnOk() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

void TfmLoginPassEdit::SetupCaptions()
{
    setWindowTitle(lang::tr(u"rstrChangePassForLogin"));
    ui->lblLogin->setText(lang::tr(u"rstrLogin") + QLatin1Char(':'));
    ui->lblPassword->setText(lang::tr(u"rstrPass") + QLatin1Char(':'));
    ui->lblConfirm->setText(lang::tr(u"rstrPassConfirmation") + QLatin1Char(':'));
    btnOk()->setText(lang::tr(u"rstrOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
}

void TfmLoginPassEdit::btnOkClick()
{
    if (!btnOk()->isEnabled())
        return;
    const QString password = ui->edtPassword->text();
    // A mismatch shows the message and leaves both fields as typed.
    if (password != ui->edtConfirm->text()) {
        lang::ShowMsgBox(this, lang::tr(u"rstrPassesSetNotAgreed"), 2);
        return;
    }
    // The try covers both the check and the store, so an exception from either is shown and the
    // dialog stays open.
    try {
        if (!LoginPasswordCheck::Confirm(mDm, this, password, u"vrstrMesPasswordIsNotSecure"))
            return;
        mDm.SetLoginPassword(mLoginId, password, false);
    } catch (const std::exception& e) {
        // The message never holds the password: only the portal's error text.
        lang::ShowMsgBoxCaption(this, lang::tr(u"rstrErrorChangeLogin") + QStringLiteral(": ") + ErrorText(e),
                                lang::tr(u"rstrError"), 1);
        return;
    }
    accept();
}

bool TfmLoginPassEdit::Execute(TdmMain& dm, int loginId, const QString& login, QWidget* owner)
{
    TfmLoginPassEdit dialog(dm, loginId, login, owner);
    // True only when btnOkClick reached accept.
    return framework::execModal(dialog) == QDialog::Accepted;
}
