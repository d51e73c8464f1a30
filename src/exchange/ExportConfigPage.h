#pragma once

#include "ConfigPage.h"

#include <memory>

namespace Ui {
class ExportConfigPage;
}

// "Экспорт": how often the export service runs its sessions and where it works.
class ExportConfigPage : public ConfigPage
{
    Q_OBJECT

public:
    explicit ExportConfigPage(int kind, QWidget* parent = nullptr);
    ~ExportConfigPage() override;

    const char16_t* titleKey() const override { return u"vrstrExport"; }
    void load(const ExchangeParams& p) override;
    void save(ExchangeParams& p) const override;
    void retranslate() override;

protected:
    QList<TextField> textFields() const override;

private:
    std::unique_ptr<Ui::ExportConfigPage> ui;
};
