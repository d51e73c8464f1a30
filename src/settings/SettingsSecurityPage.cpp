/*
 * Builds the security page. It binds four spin boxes for sign-in and password counts, a unit combo
 * for the block timeout, and five password-rule boxes to their keys, and registers captions for
 * labels and groups. It adds no checks or saving of its own, so the base page's load and save
 * handle its keys. retranslate also renames the three unit entries, and updateEnabling ties the
 * rule boxes and the minimum length to the advanced-security switch.
 */
#include "SettingsSecurityPage.h"

#include "Catalogue.h"
#include "SettingsKeyControls.h"
#include "ui_SettingsSecurityPage.h"

#include <tuple>

using namespace PortalSettingsKeys;

SettingsSecurityPage::SettingsSecurityPage(SettingsKeyControls& keys, QWidget* parent)
    : SettingsPage(SecurityPage, keys, parent), ui(std::make_unique<Ui::SettingsSecurityPage>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("tsSecurity"));

    const QList<std::tuple<const char*, QSpinBox*, QLabel*, const char16_t*>> counts = {
        {"ALERT_FAILED_LOGINS", ui->sedALERT_FAILED_LOGINS, ui->lblALERT_FAILED_LOGINS,
         u"vrstrAlertFailedLogins"},
        {"PSW_ATTEMPTS_COUNT", ui->sedPSW_ATTEMPTS_COUNT, ui->lblPSW_ATTEMPTS_COUNT,
         u"vrstrMaxWrongPswCount"},
        {"LOGIN_BLOCK_TIMEOUT", ui->sedLOGIN_BLOCK_TIMEOUT, ui->lblLOGIN_BLOCK_TIMEOUT, u"vrstrBlockTimeout"},
        {"PSW_MIN_LENGTH", ui->sedPSW_MIN_LENGTH, ui->lblPSW_MIN_LENGTH, u"vrstrMinPasswordLength"},
    };
    for (const auto& [key, spin, label, text] : counts) {
        keys.bindSpin(key, spin);
        caption(label, text);
    }
    // The combo's item texts are not captions; retranslate sets them by index.
    keys.bindCombo("LOGIN_BLOCK_TO_HMS", ui->cbLOGIN_BLOCK_TO_HMS);
    caption(ui->grpSignIn, u"vrstrPercSuteEnter");

    const QList<std::tuple<const char*, QCheckBox*, const char16_t*>> boxes = {
        {"ADV_PASS_SECUR", ui->chkADV_PASS_SECUR, u"vrstrUseAdvPassSecur"},
        {"PSW_CHARS_REQ", ui->chkPSW_CHARS_REQ, u"vrstrCharsMandatoryInPsw"},
        {"PSW_NUMBERS_REQ", ui->chkPSW_NUMBERS_REQ, u"vrstrNumbersMandatoryInPsw"},
        {"PSW_CAPITALS_REQ", ui->chkPSW_CAPITALS_REQ, u"vrstrCapitalsMandatoryInPsw"},
        {"TEV_SYMBOLS_REQ", ui->chkTEV_SYMBOLS_REQ, u"vrstrSymbolsMandatoryInPsw"},
    };
    for (const auto& [key, box, text] : boxes) {
        keys.bindBox(key, box);
        caption(box, text);
    }
    caption(ui->grpPasswords, u"vrstrPasswordSecuritySettings");
}

SettingsSecurityPage::~SettingsSecurityPage() = default;

void SettingsSecurityPage::retranslate()
{
    SettingsPage::retranslate();
    // Items are renamed by position, so the combo's item order must match this list.
    const QList<const char16_t*> units = {u"vrstrS", u"vrstrM", u"vrstrH"};
    for (int i = 0; i < units.size(); ++i)
        ui->cbLOGIN_BLOCK_TO_HMS->setItemText(i, lang::tr(units[i]));
}

void SettingsSecurityPage::updateEnabling()
{
    // Only the rule boxes and the minimum length depend on this switch, while the attempt counts
    // stay enabled.
    const bool rules = keys().isOn(QStringLiteral("ADV_PASS_SECUR"));
    for (QWidget* w : QList<QWidget*>{ui->chkPSW_CHARS_REQ, ui->chkPSW_NUMBERS_REQ, ui->chkPSW_CAPITALS_REQ,
                                      ui->chkTEV_SYMBOLS_REQ, ui->lblPSW_MIN_LENGTH, ui->sedPSW_MIN_LENGTH})
        w->setEnabled(rules);
}
