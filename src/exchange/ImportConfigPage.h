#pragma once

#include "ConfigPage.h"

#include <memory>

class QButtonGroup;

namespace Ui {
class ImportConfigPage;
}

// "Импорт": how the import service takes packets (its folders, the mail check) and how it makes
// logins for new clients.
class ImportConfigPage : public ConfigPage
{
    Q_OBJECT

public:
    explicit ImportConfigPage(int kind, QWidget* parent = nullptr);
    ~ImportConfigPage() override;

    const char16_t* titleKey() const override { return u"vrstrImport"; }
    void load(const ExchangeParams& p) override;
    void save(ExchangeParams& p) const override;
    void retranslate() override;

protected:
    QList<TextField> textFields() const override;

private:
    void updateDependents();

    std::unique_ptr<Ui::ImportConfigPage> ui;
    QButtonGroup* mLoginBasis;
    QButtonGroup* mFirmLoginBasis;
};
