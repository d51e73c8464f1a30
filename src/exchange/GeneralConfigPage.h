#pragma once

#include "ConfigPage.h"

#include <memory>

class QAction;

namespace Ui {
class GeneralConfigPage;
}

// "Общие настройки": the console's own connection, which the connection files carry, and the
// services' journal folders. The retry settings are kept and written back, not offered.
class GeneralConfigPage : public ConfigPage
{
    Q_OBJECT

public:
    GeneralConfigPage(int kind, QAction* generateConnectionFile, QWidget* parent = nullptr);
    ~GeneralConfigPage() override;

    const char16_t* titleKey() const override { return u"vrstrCommonSettings"; }
    void load(const ExchangeParams& p) override;
    void save(ExchangeParams& p) const override;
    void retranslate() override;

protected:
    QList<TextField> textFields() const override;

private:
    std::unique_ptr<Ui::GeneralConfigPage> ui;
};
