/*
 * Builds the password-recovery page. It binds its check boxes, mail edits and password-length spin
 * box to their keys in the shared key controls, registers their captions, and creates the letter
 * templates 2 and 3 with a language box. Validation runs in two stages called by the window. At
 * Entries it requires the server, port and sender (plus the login when authorisation is on) only
 * while recovery is on, then checks the port and sender through unusableMail. At Lengths it
 * measures only changed templates. Saving writes the keys through the base and then the templates,
 * and updateEnabling follows the recovery and authorisation boxes.
 */
#include "SettingsRecoveryPage.h"

#include "Catalogue.h"
#include "LetterTemplates.h"
#include "SettingsKeyControls.h"
#include "ui_SettingsRecoveryPage.h"

#include <tuple>

using namespace PortalSettingsKeys;

SettingsRecoveryPage::SettingsRecoveryPage(SettingsKeyControls& keys, TdmMain& dm, QWidget* parent)
    : SettingsPage(RecoveryPage, keys, parent), ui(std::make_unique<Ui::SettingsRecoveryPage>())
{
    // setupUi must run first, because it creates the ui widgets that are bound below.
    ui->setupUi(this);
    setObjectName(QStringLiteral("tsRecovery"));

    const QList<std::tuple<const char*, QCheckBox*, const char16_t*>> boxes = {
        {"USE_PASS_RECOVERY", ui->chkUSE_PASS_RECOVERY, u"vrstrUsePasswordRecovery"},
        {"PR_USE_AUTH", ui->chkPR_USE_AUTH, u"rstrAuth"},
        {"PR_SMTP_USE_SSL", ui->chkPR_SMTP_USE_SSL, u"vrstrUseEncription"},
    };
    // Each box is bound to its key and uses its own text as its caption. The tuples keep the key,
    // widget and catalogue key together.
    for (const auto& [key, box, text] : boxes) {
        keys.bindBox(key, box);
        caption(box, text);
    }
    const QList<std::tuple<const char*, QLineEdit*, QLabel*, const char16_t*>> edits = {
        {"PR_SMTP_SERVER", ui->edtPR_SMTP_SERVER, ui->lblPR_SMTP_SERVER, u"rstrSMTPServer"},
        {"PR_SMTP_PORT", ui->edtPR_SMTP_PORT, ui->lblPR_SMTP_PORT, u"rstrPort"},
        {"PR_SMTP_LOGIN", ui->edtPR_SMTP_LOGIN, ui->lblPR_SMTP_LOGIN, u"rstrUser"},
        {"PR_SMTP_PASSWORD", ui->edtPR_SMTP_PASSWORD, ui->lblPR_SMTP_PASSWORD, u"rstrPass"},
        {"PR_SENDER_EMAIL", ui->edtPR_SENDER_EMAIL, ui->lblPR_SENDER_EMAIL, u"vrstrSenderAddress"},
        {"PR_SENDER_NAME", ui->edtPR_SENDER_NAME, ui->lblPR_SENDER_NAME, u"vrstrSenderName"},
        {"PR_ORG_SENDER", ui->edtPR_ORG_SENDER, ui->lblPR_ORG_SENDER, u"vrstrOrganizationSender"},
    };
    for (const auto& [key, edit, label, text] : edits) {
        keys.bindEdit(key, edit);
        caption(label, text);
    }
    keys.bindSpin("PR_PASSWORD_LENGTH", ui->sedPR_PASSWORD_LENGTH);
    caption(ui->lblPR_PASSWORD_LENGTH, u"vrstrTempPasswordLength");

    // The templates object is parented to the page, which deletes it. Each of templates 2 and 3
    // pairs a header edit with a message edit.
    mTemplates = new LetterTemplates(dm, RecoveryPage, true, ui->cbRecoveryLang,
                                     {{2, ui->edtTemplateHeader2, ui->memTemplateMessage2},
                                      {3, ui->edtTemplateHeader3, ui->memTemplateMessage3}},
                                     this);
    caption(ui->grpRecoveryTemplate, u"vrstrLetterTemplate");
    caption(ui->lblRecoveryLang, u"vrstrLanguage");
    caption(ui->lblTemplateHeader2, u"vrstrMessageHeaderPR");
    caption(ui->lblTemplateMessage2, u"vrstrMessageText_PR");
    caption(ui->lblTemplateHeader3, u"vrstrMessageHeaderConfirmPR");
    caption(ui->lblTemplateMessage3, u"vrstrMessaegText_PR_confirm");
    // Only sizing happens here. The legend rows are filled in retranslate, because their texts
    // depend on the language.
    prepareLegend(ui->tblRecoveryLegend);
}

SettingsRecoveryPage::~SettingsRecoveryPage() = default;

std::optional<SettingsFailure> SettingsRecoveryPage::validate(Check check) const
{
    // At Lengths only changed templates are measured, so unchanged stored templates never block a
    // save.
    if (check == Check::Lengths)
        return mTemplates->changed() ? mTemplates->lengthFailure() : std::nullopt;
    // With recovery off nothing is required, so an incomplete mail setup can still be saved.
    if (!keys().isOn(QStringLiteral("USE_PASS_RECOVERY")))
        return std::nullopt;
    // The edits are checked in this order, and the first empty one is the one reported and
    // focused.
    for (const auto& [key, text] :
         QList<std::pair<const char*, const char16_t*>>{{"PR_SMTP_SERVER", u"rstrSMTPServer"},
                                                        {"PR_SMTP_PORT", u"rstrPort"},
                                                        {"PR_SENDER_EMAIL", u"vrstrSenderAddress"}})
        if (auto f = missing(key, text))
            return f;
    if (keys().isOn(QStringLiteral("PR_USE_AUTH")))
        if (auto f = missing("PR_SMTP_LOGIN", u"rstrUser"))
            return f;
    // This page has no receiver list, hence nullptr.
    return unusableMail("PR_SMTP_PORT", "PR_SENDER_EMAIL", nullptr);
}

void SettingsRecoveryPage::save(SettingsWriter& writer) const
{
    // Keys come first and templates second, although the writer writes keys before templates
    // whatever the order of these calls.
    SettingsPage::save(writer);
    mTemplates->save(writer);
}

void SettingsRecoveryPage::retranslate()
{
    SettingsPage::retranslate();
    // The legend is rebuilt on every retranslate so that its descriptions follow the interface
    // language. The markers are shown as they stand, and the login-type text is trimmed.
    showLegend(ui->tblRecoveryLegend, {
                                          {QStringLiteral("%1$s"), lang::tr(u"rstrLogin")},
                                          {QStringLiteral("%2$s"), lang::tr(u"rstrPass")},
                                          {QStringLiteral("%3$s"), lang::tr(u"rstrLoginType").trimmed()},
                                          {QStringLiteral("%4$s"), lang::tr(u"vrstrPAsswordRecoveryURL")},
                                          {QStringLiteral("<<<, >>>"), lang::tr(u"vrstrIterationsBlocks")},
                                      });
}

void SettingsRecoveryPage::updateEnabling()
{
    // The whole body follows the main switch, and the authorisation box then narrows what stays
    // enabled inside it.
    ui->recoveryBody->setEnabled(keys().isOn(QStringLiteral("USE_PASS_RECOVERY")));
    const bool auth = keys().isOn(QStringLiteral("PR_USE_AUTH"));
    // The SSL box is enabled together with the login and password, following the authorisation
    // box.
    for (QWidget* w : QList<QWidget*>{ui->lblPR_SMTP_LOGIN, ui->edtPR_SMTP_LOGIN, ui->lblPR_SMTP_PASSWORD,
                                      ui->edtPR_SMTP_PASSWORD, ui->chkPR_SMTP_USE_SSL})
        w->setEnabled(auth);
}
