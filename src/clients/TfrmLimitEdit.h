#pragma once

#include "TTevBaseForm.h"

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TfrmLimitEdit;
}

// Day, week and month maximum limits of one service.
struct LimitValues
{
    double day = 0;
    double week = 0;
    double month = 0;

    bool operator==(const LimitValues&) const = default;
};

// What OK gave: a value for each field that was typed in, nothing for a field left as it opened
// (the portal keeps what it holds for that one, exactly, or its following of the emitent's value).
struct TypedLimits
{
    std::optional<double> day;
    std::optional<double> week;
    std::optional<double> month;

    bool any() const { return day || week || month; }
};

// The three maximum limits of one service. Each field opens with exactly the stored value, whatever
// its size and decimals; what is typed must be a number from 0 to 2 000 000 for a currency service
// (20 000 000 otherwise) with at most the service's decimals, or OK is refused with a message. A
// field left as it opened is given back as not typed.
class TfrmLimitEdit : public TTevBaseForm
{
    Q_OBJECT

public:
    static constexpr double kCurrencyCap = 2000000;
    static constexpr double kAmountCap = 20000000;

    TfrmLimitEdit(int decimals, const QString& serviceName, const LimitValues& values, bool currency,
                  QWidget* owner = nullptr);
    ~TfrmLimitEdit() override;

    QLineEdit* edtDay() const { return mFields[0].edit; }
    QLineEdit* edtWeek() const { return mFields[1].edit; }
    QLineEdit* edtMonth() const { return mFields[2].edit; }
    QPushButton* btnOk() const;
    double cap() const { return mCap; }
    int decimals() const { return mDecimals; }
    // Valid after the dialog was accepted.
    TypedLimits values() const { return mValues; }

public slots:
    void accept() override;

protected:
    void SetupCaptions() override;
    void FormShow() override;

private:
    struct Field
    {
        QLineEdit* edit = nullptr;
        QLabel* label = nullptr;
        double stored = 0;
        QString shown;
    };

    std::unique_ptr<Ui::TfrmLimitEdit> ui;
    QString mServiceName;
    int mDecimals;
    double mCap;
    Field mFields[3];
    TypedLimits mValues;
};

// Through the modal seam: the values typed in, nothing when cancelled.
std::optional<TypedLimits> EditLimitValues(QWidget* owner, int decimals, const QString& serviceName,
                                           const LimitValues& current, bool currency);
