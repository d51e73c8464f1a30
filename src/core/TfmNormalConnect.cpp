/*
 * A modal sign-in dialog for a database session. execute calls prepare, which stores the session,
 * takes its retry budget and fills the captions, user and server list from it, and then runs the
 * dialog. Clicking connect copies the entered values into the session and attempts a connection:
 * success accepts, and each failure shows the error and uses up one attempt until the dialog
 * rejects. execute reports true only when the dialog was accepted and the session is connected.
 */
#include "TfmNormalConnect.h"

#include "Catalogue.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "OraError.h"
#include "TdmMain.h"
#include "ui_TfmNormalConnect.h"

TfmNormalConnect::TfmNormalConnect(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmNormalConnect>())
{
    ui->setupUi(this);
    connect(ui->btnConnect, &QPushButton::clicked, this, &TfmNormalConnect::btnConnectClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfmNormalConnect::~TfmNormalConnect() = default;

void TfmNormalConnect::prepare(db::Session& session)
{
    mSession = &session;
    mAttemptsLeft = session.connectDialogRetries();
    // The first attempt is made as a non-retry; every attempt after a failure is flagged as a
    // retry.
    mRetry = false;

    const TdmMain* dm = TdmMain::ofSession(session);
    setWindowTitle(dm && !dm->ConnectCaption().isEmpty() ? dm->ConnectCaption()
                                                         : lang::tr(u"rstrConnection"));
    ui->lblLogin->setText(lang::tr(u"rstrLogin"));
    ui->lblPass->setText(lang::tr(u"rstrPass"));
    ui->lblServer->setText(lang::tr(u"rstrServer"));
    // The server list takes a typed name too; its text field is read by the same label.
    if (ui->cbServer->lineEdit())
        ui->cbServer->lineEdit()->setAccessibleName(ui->lblServer->text());
    ui->btnConnect->setText(lang::tr(u"rstrConnect"));
    ui->btnCancel->setText(lang::tr(u"rstrCancel"));

    // The data module has just given the session the saved server and user.
    ui->edtUser->setText(session.username());
    ui->edtPassword->clear();
    ui->cbServer->clear();
    ui->cbServer->addItems(db::Session::serviceNames());
    ui->cbServer->setCurrentText(session.server());

    // When the user name is already known, typing starts in the password field.
    if (!ui->edtUser->text().isEmpty() && ui->edtPassword->text().isEmpty())
        ui->edtPassword->setFocus();
    else
        ui->edtUser->setFocus();
}

bool TfmNormalConnect::execute(db::Session& session)
{
    prepare(session);
    return framework::execModal(*this) == QDialog::Accepted && session.connected();
}

void TfmNormalConnect::btnConnectClick()
{
    if (!mSession)
        return;
    const QString user = ui->edtUser->text().trimmed();
    ui->edtUser->setText(user);
    // The session takes the entered values before the manager-name check, so a refused name still
    // leaves them set on the session.
    mSession->setPassword(ui->edtPassword->text());
    mSession->setServer(ui->cbServer->currentText().trimmed());
    mSession->setUsername(user);
    // The name is compared case-insensitively, so tev_manager is refused as well.
    if (user.compare(QLatin1String("TEV_MANAGER"), Qt::CaseInsensitive) == 0)
        throw EManagerError(lang::tr(u"vrstrTEVMagagerEnterError").toStdString());

    try {
        mSession->connectAttempt(mRetry);
    } catch (const db::OraError& e) {
        --mAttemptsLeft;
        mRetry = true;
        lang::ShowMsgBox(this, TdmMain::SignInErrorText(e.code()), 1);
        // With a budget of 3, the third failure rejects the dialog; a budget of 0 or less rejects
        // on the first failure.
        if (mAttemptsLeft <= 0)
            reject();
        else
            ui->edtPassword->setFocus();
        return;
    }
    accept();
}
