/*
 * Declares the password-recovery page. It owns its generated form through a unique pointer and
 * reaches its letter templates through a pointer to a child object. The destructor is defined out
 * of line so that the form type can stay incomplete here.
 */
#pragma once

#include "SettingsPage.h"

#include <memory>

class LetterTemplates;

namespace Ui {
class SettingsRecoveryPage;
}

// "Восстановление доступа": the mail server of password recovery and its two letter templates.
class SettingsRecoveryPage : public SettingsPage
{
    Q_OBJECT

public:
    SettingsRecoveryPage(SettingsKeyControls& keys, TdmMain& dm, QWidget* parent = nullptr);
    ~SettingsRecoveryPage() override;

    LetterTemplates& templates() const { return *mTemplates; }

    std::optional<SettingsFailure> validate(Check check) const override;
    void save(SettingsWriter& writer) const override;
    void retranslate() override;
    void updateEnabling() override;

private:
    std::unique_ptr<Ui::SettingsRecoveryPage> ui;
    LetterTemplates* mTemplates = nullptr;
};
