/*
 * Binds the mail page's widgets to the SMTP and POP3 fields of ExchangeParams, with load and save
 * copying every field in both directions. The four login and password edits get a validator built
 * on ScrambleText, so only text it accepts can be typed into them. Each group box is shown only
 * for a kind that includes its service, yet load and save always cover both groups.
 * updateDependents ties the SMTP login and password to the authentication box, on each toggle and
 * after load.
 */
#include "MailConfigPage.h"

#include "Catalogue.h"
#include "ScrambleText.h"
#include "ui_MailConfigPage.h"

#include <QValidator>

namespace {

// Mail logins and passwords are stored scrambled: only what scrambles to storable text is typed in.
class ScrambleValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Rejected input is Invalid rather than Intermediate, so the edit refuses the keystroke
    // outright instead of holding a half-finished value; the cursor position is ignored.
    State validate(QString& input, int&) const override
    {
        return ScrambleText::Accepts(input) ? Acceptable : Invalid;
    }
};

} // namespace

MailConfigPage::MailConfigPage(int kind, QWidget* parent)
    : ConfigPage(kind, parent), ui(std::make_unique<Ui::MailConfigPage>())
{
    ui->setupUi(this);
    // Each validator is parented to its edit and goes with it; the server and address edits take
    // any text.
    for (QLineEdit* e : {ui->edtSMTPLogin, ui->edtSMTPPass, ui->edtPOP3Login, ui->edtPOP3Pass})
        e->setValidator(new ScrambleValidator(e));
    // A hidden group is still loaded and saved, so the settings of a service this computer does
    // not run are written back unchanged.
    ui->gbPOP3->setVisible(importKind(kind));
    ui->gbSMTP->setVisible(exportKind(kind));
    connect(ui->cbSMTPUseAuthentication, &QCheckBox::toggled, this, &MailConfigPage::updateDependents);
}

MailConfigPage::~MailConfigPage() = default;

QList<ConfigPage::TextField> MailConfigPage::textFields() const
{
    return {
        {"SMTPServer", u"vrstrSMTPExport", u"vrstrOutgoingServer", ui->edtSMTPServer},
        {"SMTPLogin", u"vrstrSMTPExport", u"rstrUser", ui->edtSMTPLogin},
        {"SMTPPass", u"vrstrSMTPExport", u"vrstrPassword", ui->edtSMTPPass},
        {"SMTPSender", u"vrstrSMTPExport", u"vrstrSenderAddress", ui->edtSMTPSender},
        {"POP3Server", u"vrstrPOP3Import", u"vrstrServerIncoming", ui->edtPOP3Server},
        {"POP3Login", u"vrstrPOP3Import", u"rstrUser", ui->edtPOP3Login},
        {"POP3Pass", u"vrstrPOP3Import", u"vrstrPassword", ui->edtPOP3Pass},
        {"POP3Get", u"vrstrPOP3Import", u"vrstrReceiverAddress", ui->edtPOP3Get},
    };
}

void MailConfigPage::load(const ExchangeParams& p)
{
    ui->edtSMTPServer->setText(p.SMTPServer);
    showStored(ui->seSMTPPort, p.SMTPPort);
    ui->cbSMTPUseAuthentication->setChecked(p.SMTPUseAuthentication);
    ui->edtSMTPLogin->setText(p.SMTPLogin);
    ui->edtSMTPPass->setText(p.SMTPPass);
    ui->edtSMTPSender->setText(p.SMTPSender);
    ui->cbSMTPSsl->setChecked(p.SMTPSsl);
    ui->edtPOP3Server->setText(p.POP3Server);
    showStored(ui->sePOP3Port, p.POP3Port);
    ui->edtPOP3Login->setText(p.POP3Login);
    ui->edtPOP3Pass->setText(p.POP3Pass);
    ui->edtPOP3Get->setText(p.POP3Get);
    ui->cbPOP3Ssl->setChecked(p.POP3Ssl);
    // setChecked emits no toggled when the box already had that state, so the login and password
    // edits are enabled here explicitly.
    updateDependents();
}

void MailConfigPage::save(ExchangeParams& p) const
{
    p.SMTPServer = ui->edtSMTPServer->text();
    p.SMTPPort = ui->seSMTPPort->value();
    p.SMTPUseAuthentication = ui->cbSMTPUseAuthentication->isChecked();
    p.SMTPLogin = ui->edtSMTPLogin->text();
    p.SMTPPass = ui->edtSMTPPass->text();
    p.SMTPSender = ui->edtSMTPSender->text();
    p.SMTPSsl = ui->cbSMTPSsl->isChecked();
    p.POP3Server = ui->edtPOP3Server->text();
    p.POP3Port = ui->sePOP3Port->value();
    p.POP3Login = ui->edtPOP3Login->text();
    p.POP3Pass = ui->edtPOP3Pass->text();
    p.POP3Get = ui->edtPOP3Get->text();
    p.POP3Ssl = ui->cbPOP3Ssl->isChecked();
}

// Disabled login and password keep their text, and save writes it even when authentication is off.
void MailConfigPage::updateDependents()
{
    const bool auth = ui->cbSMTPUseAuthentication->isChecked();
    ui->edtSMTPLogin->setEnabled(auth);
    ui->edtSMTPPass->setEnabled(auth);
}

void MailConfigPage::retranslate()
{
    ui->gbSMTP->setTitle(lang::tr(u"vrstrSMTPExport"));
    ui->lblSMTPServer->setText(lang::tr(u"vrstrOutgoingServer"));
    ui->cbSMTPUseAuthentication->setText(lang::tr(u"vrstrUseAuthentication"));
    ui->lblSMTPSender->setText(lang::tr(u"vrstrSenderAddress"));
    ui->gbPOP3->setTitle(lang::tr(u"vrstrPOP3Import"));
    ui->lblPOP3Server->setText(lang::tr(u"vrstrServerIncoming"));
    ui->lblPOP3Get->setText(lang::tr(u"vrstrReceiverAddress"));
    // Both groups use the same catalogue keys for port, user and password labels.
    for (QLabel* port : {ui->lblSMTPPort, ui->lblPOP3Port})
        port->setText(lang::tr(u"vrstrPort1"));
    for (QLabel* user : {ui->lblSMTPLogin, ui->lblPOP3Login})
        user->setText(lang::tr(u"rstrUser"));
    for (QLabel* password : {ui->lblSMTPPass, ui->lblPOP3Pass})
        password->setText(lang::tr(u"vrstrPassword"));
}
