#pragma once

#include "ConfigPage.h"

#include <memory>

namespace Ui {
class MailConfigPage;
}

// "Эл. почта": the export service's outgoing mail and the import service's incoming mail, each
// only where this computer runs that service.
class MailConfigPage : public ConfigPage
{
    Q_OBJECT

public:
    explicit MailConfigPage(int kind, QWidget* parent = nullptr);
    ~MailConfigPage() override;

    const char16_t* titleKey() const override { return u"rstrEMail"; }
    void load(const ExchangeParams& p) override;
    void save(ExchangeParams& p) const override;
    void retranslate() override;

protected:
    QList<TextField> textFields() const override;

private:
    void updateDependents();

    std::unique_ptr<Ui::MailConfigPage> ui;
};
