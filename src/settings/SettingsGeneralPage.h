#pragma once

#include "SettingsPage.h"

#include <memory>

class QAbstractButton;
class QButtonGroup;

namespace Ui {
class SettingsGeneralPage;
}

// "Основные настройки": the portal's names and switches, the numbers' precision, client blocking,
// the order of reports and requests, documents and the order of service points on the web.
class SettingsGeneralPage : public SettingsPage
{
    Q_OBJECT

public:
    explicit SettingsGeneralPage(SettingsKeyControls& keys, QWidget* parent = nullptr);
    ~SettingsGeneralPage() override;

    // Service points on the web: 0 by number, 1 by name.
    int sortChoice() const;
    QAbstractButton* sortButton(int choice) const;

    void load(TdmMain& dm) override;
    void save(SettingsWriter& writer) const override;
    void retranslate() override;
    void updateEnabling() override;

private:
    void readSortChoice(TdmMain& dm);

    std::unique_ptr<Ui::SettingsGeneralPage> ui;
    QButtonGroup* mSort = nullptr;
};
