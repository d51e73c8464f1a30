#pragma once

#include "ConfigPage.h"

#include <memory>

class QAction;
class TSvcControler;

namespace Ui {
class ServicesConfigPage;
}

// "Службы": the state, start type and start/stop of the import and the export service, each only
// where this computer runs it. The page shows no parameters of its own.
class ServicesConfigPage : public ConfigPage
{
    Q_OBJECT

public:
    struct Actions
    {
        QAction* startIn;
        QAction* stopIn;
        QAction* startOut;
        QAction* stopOut;
    };

    ServicesConfigPage(int kind, const Actions& actions, QWidget* parent = nullptr);
    ~ServicesConfigPage() override;

    const char16_t* titleKey() const override { return u"vrstrServices"; }
    void load(const ExchangeParams&) override {}
    void save(ExchangeParams&) const override {}
    void retranslate() override;

    TSvcControler* svcIn() const { return mSvcIn; }
    TSvcControler* svcOut() const { return mSvcOut; }

private:
    std::unique_ptr<Ui::ServicesConfigPage> ui;
    TSvcControler* mSvcIn = nullptr;
    TSvcControler* mSvcOut = nullptr;
};
