/*
 * Creates a web login for one client. The constructor fills the holder combo from a query of the
 * client's holders without a login, then defaults to a client login that is active and
 * journalised. The owner radio group decides which fields are enabled, typing in the three text
 * fields decides whether OK is enabled, and btnOkClick runs its checks in order before calling
 * CREATELOGIN inside a transaction and keeping the returned id for Execute.
 */
#include "TfmLoginAdd.h"

#include "Catalogue.h"
#include "LoginPasswordCheck.h"
#include "LoginValidator.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "Package.h"
#include "Query.h"
#include "Session.h"
#include "TdmMain.h"
#include "Transaction.h"
#include "ui_TfmLoginAdd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TfmLoginAdd::TfmLoginAdd(TdmMain& dm, int clientId, QWidget* owner)
    : TTevBaseForm(owner), mDm(dm), mClientId(clientId), ui(std::make_unique<Ui::TfmLoginAdd>())
{
    ui->setupUi(this);
    mOwnerGroup = new QButtonGroup(this);
    // The button ids are the Owner values; the click handler reads the checked button itself, so
    // it ignores the id the signal carries.
    mOwnerGroup->addButton(ui->rbOwnerClient, OwnerClient);
    mOwnerGroup->addButton(ui->rbOwnerHolder, OwnerHolder);
    ui->edtLogin->setValidator(new LoginValidator(ui->edtLogin));
    QPushButton* ok = btnOk();
    ok->setObjectName(QStringLiteral("btnOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    ok->setDefault(true);

    connect(mOwnerGroup, &QButtonGroup::idClicked, this, &TfmLoginAdd::rgLoginTypeClick);
    for (QLineEdit* e : {ui->edtLogin, ui->edtPassword, ui->edtConfirm})
        connect(e, &QLineEdit::textChanged, this, &TfmLoginAdd::updateOk);
    // OK checks before it closes; a refusal keeps the dialog open.
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &TfmLoginAdd::btnOkClick);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    ensureCreated();

    // Holders of the client that have no login yet.
    db::Query* holders = mDm.queries().oquHoldersForLogin;
    // Closed first so the new client parameter takes effect, and closed again after copying so the
    // shared query is not left open.
    holders->close();
    holders->setParam(QStringLiteral("P_CLIENT_ID"), mClientId);
    holders->open();
    const int nameColumn = holders->fieldIndex(QStringLiteral("CARD_HOLDER_NAME_ANSI"));
    const int idColumn = holders->fieldIndex(QStringLiteral("CARD_HOLDER_ID"));
    for (int r = 0; r < holders->recordCount(); ++r)
        ui->cbHolders->addItem(holders->value(r, nameColumn).toString(), holders->value(r, idColumn));
    holders->close();

    // Programmatic checking emits no click, so the handler is called by hand two lines below.
    ui->rbOwnerClient->setChecked(true);
    ui->chkActive->setChecked(true);
    ui->chkJournalising->setChecked(true);
    rgLoginTypeClick();
    // All three fields are empty at this point, so OK starts disabled.
    updateOk();
}

TfmLoginAdd::~TfmLoginAdd() = default;

QComboBox* TfmLoginAdd::cbHolders() const
{
    return ui->cbHolders;
}

QComboBox* TfmLoginAdd::cbAccess() const
{
    return ui->cbAccess;
}

QLineEdit* TfmLoginAdd::edtLogin() const
{
    return ui->edtLogin;
}

QLineEdit* TfmLoginAdd::edtPassword() const
{
    return ui->edtPassword;
}

QLineEdit* TfmLoginAdd::edtConfirm() const
{
    return ui->edtConfirm;
}

QLineEdit* TfmLoginAdd::edtEmail() const
{
    return ui->edtEmail;
}

QCheckBox* TfmLoginAdd::chkActive() const
{
    return ui->chkActive;
}

QCheckBox* TfmLoginAdd::chkJournalising() const
{
    return ui->chkJournalising;
}

QPushButton* TfmLoginAdd::btnOk() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

QStringList TfmLoginAdd::AccessLevels()
{
    return {lang::tr(u"rstrAllCardsAllAccounts"), lang::tr(u"rstrCardsAllAccounts"), lang::tr(u"rstrCards")};
}

void TfmLoginAdd::markEnabled(QWidget* field, bool enabled)
{
    field->setEnabled(enabled);
    QPalette p = field->palette();
    // A default-constructed palette gives the application's standard colours; a disabled field
    // takes the standard button colour as its base.
    const QPalette standard;
    p.setColor(QPalette::Base, standard.color(enabled ? QPalette::Base : QPalette::Button));
    field->setPalette(p);
}

void TfmLoginAdd::SetupCaptions()
{
    setWindowTitle(lang::tr(u"rstrAddLogin"));
    // Trimmed before the colon so trailing blanks in a translation do not come between the text
    // and the colon.
    ui->lblLoginType->setText(lang::tr(u"rstrLoginType").trimmed() + QLatin1Char(':'));
    ui->rbOwnerClient->setText(lang::tr(u"rstrClient"));
    ui->rbOwnerHolder->setText(lang::tr(u"rstrHolder"));
    ui->lblHolder->setText(lang::tr(u"rstrHolder") + QLatin1Char(':'));
    ui->lblLogin->setText(lang::tr(u"rstrLogin") + QLatin1Char(':'));
    ui->lblPassword->setText(lang::tr(u"rstrPass") + QLatin1Char(':'));
    ui->lblConfirm->setText(lang::tr(u"rstrPassConfirmation") + QLatin1Char(':'));
    ui->chkActive->setText(lang::tr(u"rstrIsActive"));
    ui->chkJournalising->setText(lang::tr(u"rstrLogging"));
    ui->lblAccess->setText(lang::tr(u"rstrAccess") + QLatin1Char(':'));
    // The chosen level survives a language change; qMax turns the -1 of an empty combo into 0.
    const int access = ui->cbAccess->currentIndex();
    ui->cbAccess->clear();
    ui->cbAccess->addItems(AccessLevels());
    ui->cbAccess->setCurrentIndex(qMax(0, access));
    // The asterisk ties the email label to the footnote below.
    ui->lblEmail->setText(lang::tr(u"rstrEmailAddr") + QStringLiteral(":*"));
    ui->lblFootnote->setText(lang::tr(u"vrstrUsedForPassRecovery"));
    btnOk()->setText(lang::tr(u"rstrOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
}

void TfmLoginAdd::FormShow()
{
    ui->edtLogin->setFocus();
}

void TfmLoginAdd::setOwnerKind(Owner owner)
{
    (owner == OwnerHolder ? ui->rbOwnerHolder : ui->rbOwnerClient)->setChecked(true);
    rgLoginTypeClick();
}

TfmLoginAdd::Owner TfmLoginAdd::ownerKind() const
{
    return ui->rbOwnerHolder->isChecked() ? OwnerHolder : OwnerClient;
}

void TfmLoginAdd::rgLoginTypeClick()
{
    const bool holder = ownerKind() == OwnerHolder;
    for (QWidget* w : {static_cast<QWidget*>(ui->cbHolders), static_cast<QWidget*>(ui->cbAccess),
                       static_cast<QWidget*>(ui->edtEmail)})
        markEnabled(w, holder);
    if (!holder) {
        // A client login has no holder and access level 0, which are also the values CREATELOGIN
        // receives; the email stays as typed but is not sent.
        ui->cbHolders->setCurrentIndex(-1);
        ui->cbAccess->setCurrentIndex(0);
    }
}

void TfmLoginAdd::updateOk()
{
    // Blank-only text keeps OK disabled, but the login and password used later are the untrimmed
    // texts.
    btnOk()->setEnabled(!ui->edtLogin->text().trimmed().isEmpty() &&
                        !ui->edtPassword->text().trimmed().isEmpty() &&
                        !ui->edtConfirm->text().trimmed().isEmpty());
}

void TfmLoginAdd::refuse(const char16_t* key)
{
    lang::MessageDlgLang(lang::tr(key), lang::MsgDlgType::Error, lang::mbOK);
}

void TfmLoginAdd::btnOkClick()
{
    // The method is public and can be reached without the button, so the enabled state is checked
    // again here.
    if (!btnOk()->isEnabled())
        return;
    const QString login = ui->edtLogin->text();
    const QString password = ui->edtPassword->text();
    // Compared exactly: a confirmation that differs by blanks would store a password nobody
    // confirmed.
    if (password != ui->edtConfirm->text())
        return refuse(u"rstrPassesSetNotAgreed");
    // When Confirm returns false the dialog just stays open; no further message is shown here.
    if (!LoginPasswordCheck::Confirm(mDm, this, password, u"vrstrMesPasswordIsNotSecure2"))
        return;
    db::Package* pkg = mDm.queries().TEV_UTILS;
    const bool holder = ownerKind() == OwnerHolder;
    if (!holder) {
        // A client may have one own login: a result of 1 refuses another. A holder login instead
        // needs a holder chosen in the combo.
        if (pkg->execFunc(QStringLiteral("CLIENT_LOGIN_EXISTS"), {mClientId}).toInt() == 1)
            return refuse(u"rstrClientLoginExists");
    } else if (ui->cbHolders->currentIndex() < 0) {
        return refuse(u"rstrHolderNotSet");
    }
    // The name check runs for both kinds of owner; a result of 1 means the name is taken.
    if (pkg->execFunc(QStringLiteral("DUP_LOGIN"), {0, login}).toInt() == 1)
        return refuse(u"rstrLoginExistsInSystem");

    db::inTransaction(*mDm.session(), [&] {
        // Holder id, access position and email are sent only for holder logins, with null, 0 and
        // an empty string otherwise; the two boxes go as 1 or 0.
        pkg->execProc(QStringLiteral("CREATELOGIN"),
                      {0, mClientId, holder ? ui->cbHolders->currentData() : QVariant(), login, password,
                       ui->chkActive->isChecked() ? 1 : 0, ui->chkJournalising->isChecked() ? 1 : 0,
                       holder ? ui->cbAccess->currentIndex() : 0, holder ? ui->edtEmail->text() : QString(),
                       0});
        // The new id is read inside the transaction; if an exception leaves it, accept is never
        // reached and mLoginId stays 0.
        mLoginId = pkg->paramByName(QStringLiteral("P_LOGIN_ID")).value().toInt();
    });
    accept();
}

std::optional<int> TfmLoginAdd::Execute(TdmMain& dm, int clientId, QWidget* owner)
{
    TfmLoginAdd dialog(dm, clientId, owner);
    if (framework::execModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Read after the modal run while the dialog still exists; 0 would mean OK never created a
    // login.
    return dialog.loginId();
}
