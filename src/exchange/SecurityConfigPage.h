#pragma once

#include "ConfigPage.h"

#include <memory>

class DBGrid;
class QAction;
class TdmMain;

namespace db {
class Query;
}

namespace Ui {
class SecurityConfigPage;
}

// "Безопасность": the emitents that own themselves, with their encryption, each edited in a
// dialog of its own that stores at once. The page shows no parameters of its own.
class SecurityConfigPage : public ConfigPage
{
    Q_OBJECT

public:
    SecurityConfigPage(int kind, TdmMain& dm, QAction* editEmitentSecurity, QWidget* parent = nullptr);
    ~SecurityConfigPage() override;

    // The emitents that own themselves, with their encryption settings.
    static QString EmitentsSql();
    // "[0042, 3] Name" of the emitents list.
    static QString EmitentLabel(const QVariant& number, const QVariant& filial, const QString& name);

    const char16_t* titleKey() const override { return u"vrstrSecurity"; }
    void load(const ExchangeParams&) override {}
    void save(ExchangeParams&) const override {}
    void retranslate() override;

    DBGrid* grdEmitents() const;
    db::Query* oqEmitents() const { return mEmitents; }
    // The list on the window's session and scheme, when it is not open yet.
    void openOnce();
    // The current emitent's encryption dialog; the list comes back to that emitent after.
    void editEmitentSecurity();

private:
    void openEmitents(int emitentId);

    std::unique_ptr<Ui::SecurityConfigPage> ui;
    TdmMain& mDm;
    db::Query* mEmitents;
};
