#pragma once

#include "EmitentRules.h"
#include "TTevBaseForm.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace Ui {
class TfrmEditEmitChangeParams;
}

// How files are exchanged with one emitent: through an exchange folder or by e-mail. The HTTP
// values have no control here and pass through unchanged. "Применить" checks the values and hands
// them to the writer; when the writer fails the dialog says so and stays open with the values.
class TfrmEditEmitChangeParams : public TTevBaseForm
{
    Q_OBJECT

public:
    using Writer = std::function<void(const emitentrules::ExchangeParams&)>;

    explicit TfrmEditEmitChangeParams(QWidget* owner = nullptr);
    ~TfrmEditEmitChangeParams() override;

    void setEmitentName(const QString& decodedName);
    void setParams(const emitentrules::ExchangeParams& params);
    emitentrules::ExchangeParams params() const;
    void setWriter(Writer writer) { mWriter = std::move(writer); }

    QRadioButton* rbFolder() const;
    QRadioButton* rbEmail() const;
    QLineEdit* edFolder() const;
    QLineEdit* edEmail() const;
    QToolButton* btnFolderSelect() const;
    QToolButton* btnFolderClear() const;
    QPushButton* btnApply() const;
    QLabel* header() const;

    void btnApplyClick();
    void btnFolderSelectClick();

protected:
    void SetupCaptions() override;

private:
    void typeChanged();

    std::unique_ptr<Ui::TfrmEditEmitChangeParams> ui;
    QString mEmitentName;
    emitentrules::ExchangeParams mCarried; // the HTTP values
    Writer mWriter;
};
