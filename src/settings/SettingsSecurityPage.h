/*
 * Declares the security page, which overrides only translation and enabling. It holds its
 * generated form by a unique pointer and has an out-of-line destructor.
 */
#pragma once

#include "SettingsPage.h"

#include <memory>

namespace Ui {
class SettingsSecurityPage;
}

// "Настройки безопасности": sign-in attempts and the rules for passwords.
class SettingsSecurityPage : public SettingsPage
{
    Q_OBJECT

public:
    explicit SettingsSecurityPage(SettingsKeyControls& keys, QWidget* parent = nullptr);
    ~SettingsSecurityPage() override;

    void retranslate() override;
    void updateEnabling() override;

private:
    std::unique_ptr<Ui::SettingsSecurityPage> ui;
};
