/*
 * A dialog for a regional manager's name and password; it writes nothing, and the caller reads
 * managerName() and password() after it is accepted. setChangePasswordMode locks the name and
 * moves the focus. The show-password check box flips the password field's echo mode. accept() lets
 * the dialog close only after ManagerPassword::Check passes, and in change mode only after the
 * user also confirms. Captions are set after the base dialog's own captions.
 */
#include "TfmManagerEdit.h"

#include "Catalogue.h"
#include "ManagerPassword.h"
#include "MessageDialogs.h"
#include "ui_TfmManagerEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfmManagerEdit::TfmManagerEdit(QWidget* owner, const QString& shema, db::Session* session)
    : TDlgBaseForm(owner, shema, session), ui(std::make_unique<Ui::TfmManagerEdit>())
{
    setObjectName(QStringLiteral("fmManagerEdit"));
    // The form's widgets go into the base dialog's client panel. OK and Cancel are the base's
    // buttons, reached through OkBtn() and CancelBtn().
    ui->setupUi(ClientPanel());
    ui->edtLogin->setMaxLength(kMaxNameLength);
    ui->edtPassword->setMaxLength(kMaxPasswordLength);
    // The mask character reaches the style sheet as its numeric code point, so '*' is written as
    // 42.
    ui->edtPassword->setStyleSheet(
        QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(int(kMaskCharacter)));
    // clicked is emitted on user clicks, not on setChecked from code. showPasswordClick flips the
    // current echo mode instead of reading the check state.
    connect(ui->chbShowPassword, &QCheckBox::clicked, this, &TfmManagerEdit::showPasswordClick);
    resize(420, 170);
}

TfmManagerEdit::~TfmManagerEdit() = default;

QLineEdit* TfmManagerEdit::edtLogin() const
{
    return ui->edtLogin;
}

QLineEdit* TfmManagerEdit::edtPassword() const
{
    return ui->edtPassword;
}

QCheckBox* TfmManagerEdit::chbShowPassword() const
{
    return ui->chbShowPassword;
}

void TfmManagerEdit::setChangePasswordMode(bool on)
{
    mChangePassword = on;
    // In change mode the name cannot be edited and the focus goes to the password. Turning the
    // mode off enables the name again and focuses it.
    ui->edtLogin->setEnabled(!on);
    (on ? ui->edtPassword : ui->edtLogin)->setFocus();
}

void TfmManagerEdit::setManagerName(const QString& name)
{
    ui->edtLogin->setText(name);
}

QString TfmManagerEdit::managerName() const
{
    return ui->edtLogin->text();
}

QString TfmManagerEdit::password() const
{
    return ui->edtPassword->text();
}

void TfmManagerEdit::showPasswordClick()
{
    // This toggles the echo mode between Password and Normal whatever the check box shows, so each
    // click swaps the mode once.
    ui->edtPassword->setEchoMode(ui->edtPassword->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                                    : QLineEdit::Password);
}

void TfmManagerEdit::accept()
{
    // A password the manager could never sign in with is not accepted in either mode.
    const ManagerPassword::Problem problem = ManagerPassword::Check(password());
    // The check runs in both modes. On failure the dialog shows the problem's text, puts the focus
    // back on the password and stays open with what was typed.
    if (problem != ManagerPassword::Problem::None) {
        lang::MessageDlgLang(ManagerPassword::ProblemText(problem), lang::MsgDlgType::Error, lang::mbOK);
        ui->edtPassword->setFocus();
        return;
    }
    // The question only comes up in change mode and names the login shown. Any answer other than
    // OK returns without closing.
    if (mChangePassword &&
        lang::MessageDlgLang(lang::format(lang::tr(u"vrstrChangeManagerPassword"), {ui->edtLogin->text()}),
                             lang::MsgDlgType::Confirmation, lang::mbOK | lang::mbCancel) != lang::mrOk)
        return;
    // This is the only path on which the dialog closes as accepted.
    TDlgBaseForm::accept();
}

void TfmManagerEdit::SetupCaptions()
{
    // The base captions are set first, so the texts below take precedence over any the base sets
    // on the same widgets.
    TDlgBaseForm::SetupCaptions();
    ui->lblLogin->setText(lang::tr(u"rstrLogin") + QLatin1Char(':'));
    ui->lblPassword->setText(lang::tr(u"rstrPass") + QLatin1Char(':'));
    ui->chbShowPassword->setText(lang::tr(u"vrstrShowPassword"));
    OkBtn()->setText(lang::tr(u"rstrOk"));
    CancelBtn()->setText(lang::tr(u"rstrCancel"));
}
