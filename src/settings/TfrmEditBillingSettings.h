#pragma once

#include "EmitentRules.h"
#include "TTevBaseForm.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class TfrmEditBillingSettings;
}

// Invoicing of one emitent: allowed or not, invoice prefix, service name, VAT. "Применить" checks
// the values and hands them to the writer; when the writer fails the dialog says so and stays open
// with the values.
class TfrmEditBillingSettings : public TTevBaseForm
{
    Q_OBJECT

public:
    using Writer = std::function<void(const emitentrules::BillingValues&)>;

    explicit TfrmEditBillingSettings(QWidget* owner = nullptr);
    ~TfrmEditBillingSettings() override;

    void setEmitentName(const QString& decodedName);
    void setValues(const emitentrules::BillingValues& values);
    emitentrules::BillingValues values() const;
    void setWriter(Writer writer) { mWriter = std::move(writer); }

    QCheckBox* cbUseBilling() const;
    QLineEdit* edPrefix() const;
    QLineEdit* edServiceName() const;
    QLineEdit* edVat() const;
    QPushButton* btnApply() const;

    void btnApplyClick();

protected:
    void SetupCaptions() override;

private:
    void useChanged();
    void refuse(const QString& text, QWidget* field, bool error);

    std::unique_ptr<Ui::TfrmEditBillingSettings> ui;
    QString mEmitentName;
    Writer mWriter;
};
