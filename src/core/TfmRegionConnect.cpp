/*
 * A modal dialog through which a manager enters the portal in two steps. prepare resets the state,
 * fixes the login to the manager account and takes the server, auto-connect and set-up options
 * from the data module's settings. ConnectToDatabase connects the session with the typed or saved
 * password and fills the manager list from oqManager; btnEnterClick then checks the chosen
 * manager's password through a portal procedure and accepts. When auto-connect is on, showEvent
 * schedules the connection with the saved password once the dialog is on screen. Writes to the
 * settings are reported when they fail but never stop the dialog.
 */
#include "TfmRegionConnect.h"

#include "Catalogue.h"
#include "IniFile.h"
#include "ManagerPassword.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "OraError.h"
#include "Package.h"
#include "Query.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "ui_TfmRegionConnect.h"

#include <QTimer>

namespace {

constexpr int kNoDataFound = 1403;

} // namespace

TfmRegionConnect::TfmRegionConnect(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmRegionConnect>())
{
    ui->setupUi(this);
    // The width from the form stays fixed, and the height switches between kHeight and
    // kHeightWithConnection.
    setFixedWidth(width());
    connect(ui->btnEnter, &QPushButton::clicked, this, &TfmRegionConnect::btnEnterClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnSetupConnect, &QPushButton::clicked, this, &TfmRegionConnect::btnSetupConnectClick);
    connect(ui->btnConnect, &QPushButton::clicked, this, &TfmRegionConnect::btnConnectClick);
    connect(ui->btnSavePassword, &QPushButton::clicked, this, &TfmRegionConnect::btnSavePasswordClick);
    connect(ui->chbAutoConnect, &QCheckBox::toggled, this, &TfmRegionConnect::autoConnectToggled);
    connect(ui->edtPassword, &QLineEdit::textChanged, this, &TfmRegionConnect::passwordEdited);
    setStatus(lang::tr(u"vrstrNoConnection"));
}

TfmRegionConnect::~TfmRegionConnect() = default;

void TfmRegionConnect::prepare(db::Session& session)
{
    mSession = &session;
    mDm = TdmMain::ofSession(session);
    mAttemptsLeft = session.connectDialogRetries();
    mRetry = false;

    setWindowTitle(mDm && !mDm->ConnectCaption().isEmpty() ? mDm->ConnectCaption()
                                                           : lang::tr(u"rstrConnection"));
    applyCaptions();

    ui->edtUser->setText(QString::fromLatin1(kManagerAccount));
    // The login is always the manager account and cannot be edited here.
    ui->edtUser->setReadOnly(true);
    ui->cbServer->clear();
    ui->cbServer->addItems(db::Session::serviceNames());
    ui->edtManagerPassword->clear();
    ui->edtPassword->clear();
    clearManagers();

    bool autoConnect = false;
    bool showSetup = true;
    if (mDm) {
        const ConnectionSettings ini = mDm->settings();
        ui->cbServer->setCurrentText(ini.server());
        autoConnect = ini.autoConnect();
        showSetup = ini.showConnectSetup();
    } else {
        ui->cbServer->setCurrentText(session.server());
    }
    {
        // Only the person's own ticking is written back.
        const QSignalBlocker blocker(ui->chbAutoConnect);
        ui->chbAutoConnect->setChecked(autoConnect);
    }
    // The field shows only kSavedPasswordPlaceholder; while it is untouched, panelPassword returns
    // the saved password in its place.
    if (autoConnect)
        ui->edtPassword->setText(QString::fromLatin1(kSavedPasswordPlaceholder));
    // Set after the text: any change of the field gives the placeholder up.
    mShowsPlaceholder = autoConnect;
    ui->btnSavePassword->setEnabled(false);

    // Each prepare starts with the connection panel hidden and the short height.
    ui->pnlConnection->setVisible(false);
    setFixedHeight(kHeight);
    ui->btnSetupConnect->setVisible(showSetup);
    placeButtons();
    ui->edtManagerPassword->setFocus();
    // Consumed by the next showEvent.
    mAutoConnectPending = autoConnect;
}

void TfmRegionConnect::applyCaptions()
{
    ui->lblLogin->setText(lang::tr(u"rstrLogin"));
    ui->lblPass->setText(lang::tr(u"rstrPass"));
    ui->lblServer->setText(lang::tr(u"rstrServer"));
    // The server list takes a typed name too; its text field is read by the same label.
    if (ui->cbServer->lineEdit())
        ui->cbServer->lineEdit()->setAccessibleName(ui->lblServer->text());
    ui->btnConnect->setText(lang::tr(u"rstrConnect"));
    ui->btnCancel->setText(lang::tr(u"rstrCancel"));
    ui->lblManager->setText(lang::tr(u"vrstrAdministrator"));
    ui->lblManagerPass->setText(lang::tr(u"rstrPass") + QLatin1Char(':'));
    ui->btnEnter->setText(lang::tr(u"vrstrEnter"));
    ui->btnSetupConnect->setText(lang::tr(u"vrstrSetupConnect"));
    ui->chbAutoConnect->setText(lang::tr(u"vrstrAutoConnect"));
    ui->btnSavePassword->setText(lang::tr(u"vrstrSavePassword"));
}

void TfmRegionConnect::placeButtons()
{
    // Without the set-up button the two others close up to the right.
    const bool setup = !ui->btnSetupConnect->isHidden();
    // With the set-up button shown, Enter sits at x 12 and Cancel at 100; without it they move 88
    // pixels to 100 and 188.
    ui->btnEnter->move(setup ? 12 : 100, ui->btnEnter->y());
    ui->btnCancel->move(setup ? 100 : 188, ui->btnCancel->y());
}

bool TfmRegionConnect::execute(db::Session& session)
{
    prepare(session);
    return framework::execModal(*this) == QDialog::Accepted && session.connected();
}

void TfmRegionConnect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mAutoConnectPending) {
        // Cleared before the timer is scheduled, so showing the dialog again does not repeat the
        // connection.
        mAutoConnectPending = false;
        // Once the dialog is on screen, so that a failure is seen in its status line.
        QTimer::singleShot(0, this, &TfmRegionConnect::runAutomaticConnection);
    }
}

void TfmRegionConnect::runAutomaticConnection()
{
    // ConnectToDatabase handles database errors itself, so only db::Abort is caught here and any
    // other exception propagates.
    try {
        ConnectToDatabase(true);
    } catch (const db::Abort&) {
        // The refusal has been shown; the dialog stays open.
    }
}

QString TfmRegionConnect::panelPassword() const
{
    if (mShowsPlaceholder && mDm)
        return mDm->settings().savedPassword();
    return ui->edtPassword->text();
}

// An automatic connection always uses the saved password and ignores the field. The save button is
// disabled during the attempt and enabled again only after a manual success, so only a password
// that has just connected can be saved. A failure disconnects, empties the manager list, uses up
// one attempt, rejects once none are left and shows ConnectStatusText in the status line.
void TfmRegionConnect::ConnectToDatabase(bool automatic)
{
    if (!mSession)
        return;
    QString password;
    if (automatic)
        password = mDm ? mDm->settings().savedPassword() : QString();
    else
        password = panelPassword();
    mSession->setPassword(password);
    mSession->setServer(ui->cbServer->currentText().trimmed());
    mSession->setUsername(ui->edtUser->text());
    ui->btnSavePassword->setEnabled(false);

    try {
        mSession->connectAttempt(mRetry);
        // Connecting and filling the list form one step, so a failure while reading the managers
        // is handled like a failed sign-in.
        fillManagers();
    } catch (const db::OraError& e) {
        // A session whose managers cannot be read is of no use here, nor a list from before.
        mSession->disconnect();
        clearManagers();
        setStatus(lang::tr(u"vrstrConnectionError"));
        --mAttemptsLeft;
        mRetry = true;
        if (mAttemptsLeft <= 0)
            reject();
        setStatus(ConnectStatusText(e.code()));
        return;
    }
    setStatus(lang::tr(u"vrstrConnectionSuccessful"));
    if (!automatic)
        ui->btnSavePassword->setEnabled(true);
}

void TfmRegionConnect::clearManagers()
{
    ui->cbManager->clear();
    if (mDm)
        mDm->queries().oqManager->close();
}

// Each item shows the decoded name and carries the manager id. Items are added in query order, so
// the query row found for the last manager id is also that item's combo index. When that id is not
// found, nothing is selected.
void TfmRegionConnect::fillManagers()
{
    clearManagers();
    if (!mDm)
        return;
    db::Query* managers = mDm->queries().oqManager;
    managers->open();
    const int idColumn = managers->fieldIndex(QStringLiteral("MANAGER_ID"));
    const int nameColumn = managers->fieldIndex(QStringLiteral("MANAGER_NAME"));
    for (int row = 0; row < managers->recordCount(); ++row)
        ui->cbManager->addItem(DecodedPortalText(managers->value(row, nameColumn)),
                               managers->value(row, idColumn));
    const int last = mDm->settings().lastManagerId();
    if (managers->locate(QStringLiteral("MANAGER_ID"), last))
        ui->cbManager->setCurrentIndex(managers->currentRow());
    else
        ui->cbManager->setCurrentIndex(-1);
}

void TfmRegionConnect::btnEnterClick()
{
    db::Query* managers = mDm ? mDm->queries().oqManager : nullptr;
    // An unopened manager query means no connection has been made yet.
    if (!managers || !managers->isOpen()) {
        lang::ShowMsgBox(this, lang::tr(u"vrstrNoDBConnection"), 1);
        return;
    }
    if (managers->isEmpty()) {
        lang::ShowMsgBox(this, lang::tr(u"vrstrAdminLoginsNotCreated"), 1);
        return;
    }
    // No manager chosen is checked like any other pair and refused by the portal.
    const QVariant chosen = ui->cbManager->currentData();
    // With nothing selected, the id -1 is sent and the portal refuses it.
    const int managerId = chosen.isValid() ? chosen.toInt() : -1;
    // The password is taken as typed. One that no manager can have been given (characters outside
    // the code page) is refused here with the reason; an empty one is the portal's to refuse.
    const QString password = ui->edtManagerPassword->text();
    const ManagerPassword::Problem problem = ManagerPassword::Check(password);
    if (problem == ManagerPassword::Problem::NotSingleByte) {
        lang::ShowMsgBox(this, ManagerPassword::ProblemText(problem), 1);
        ui->edtManagerPassword->setFocus();
        return;
    }
    try {
        mDm->queries().TEV_UTILS->execProc(QStringLiteral("AUTHENTICATION_MANAGER"), {managerId, password});
    } catch (const db::OraError& e) {
        // Error 1403 from the procedure is shown as a wrong password; any other error goes to the
        // status line and the dialog stays open.
        if (e.code() == kNoDataFound) {
            lang::ShowMsgBox(this, lang::tr(u"vrstrWrongPassword"), 1);
            ui->edtManagerPassword->setFocus();
        } else {
            setStatus(e.message());
        }
        return;
    }
    // The data module keeps the manager id even when saving it as the last manager fails; that
    // failure is reported and the dialog is still accepted.
    mDm->SetManagerId(managerId);
    try {
        mDm->settings().setLastManagerId(managerId);
    } catch (const lang::IniError& e) {
        TdmMain::ReportIniError(e);
    }
    accept();
}

void TfmRegionConnect::btnSavePasswordClick()
{
    if (!mDm)
        return;
    try {
        mDm->settings().setSavedPassword(panelPassword());
    } catch (const lang::IniError& e) {
        TdmMain::ReportIniError(e);
    }
}

void TfmRegionConnect::btnSetupConnectClick()
{
    // Each click flips the panel and the dialog height.
    const bool show = !connectionPanelShown();
    ui->pnlConnection->setVisible(show);
    setFixedHeight(show ? kHeightWithConnection : kHeight);
}

bool TfmRegionConnect::connectionPanelShown() const
{
    // isHidden reads the widget's own flag, so the answer is correct even before the dialog is
    // shown, when isVisible would be false for every child.
    return !ui->pnlConnection->isHidden();
}

QString TfmRegionConnect::statusText() const
{
    return ui->sbStatus->currentMessage();
}

void TfmRegionConnect::setStatus(const QString& text)
{
    ui->sbStatus->showMessage(text);
}

void TfmRegionConnect::autoConnectToggled(bool on)
{
    // Called only for the person's own clicks, because prepare blocks this signal while it sets
    // the box.
    if (!mDm)
        return;
    try {
        mDm->settings().setAutoConnect(on);
    } catch (const lang::IniError& e) {
        TdmMain::ReportIniError(e);
    }
}

void TfmRegionConnect::passwordEdited()
{
    // Any edit, including clear() and the placeholder's own setText during prepare, drops the
    // placeholder and disables saving until the next successful manual connection.
    mShowsPlaceholder = false;
    ui->btnSavePassword->setEnabled(false);
}

QString TfmRegionConnect::ConnectStatusText(int oraCode)
{
    // Code 4043 gets the rstrPrivilage text. Other codes use TdmMain::ConnectErrorText and fall
    // back to the generic connection error when that returns a null string.
    if (oraCode == 4043)
        return lang::tr(u"rstrPrivilage");
    const QString text = TdmMain::ConnectErrorText(oraCode);
    return text.isNull() ? lang::tr(u"vrstrConnectionError") : text;
}
