#pragma once

#include "TTevBaseForm.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class TfmPOSUpd;
}

// Edits one service point: its numbers shown read-only, name and address (decoded, at most 255
// characters each) and the two flags. The caller writes what was accepted.
class TfmPOSUpd : public TTevBaseForm
{
    Q_OBJECT

public:
    static constexpr int kMaxTextLength = 255;

    explicit TfmPOSUpd(QWidget* owner = nullptr);
    ~TfmPOSUpd() override;

    void setValues(const QString& emitent, const QString& filial, const QString& posNumber,
                   const QString& name, const QString& address, bool visible, bool update);
    QString posName() const;
    QString posAddress() const;
    bool isVisibleOnWeb() const;
    bool updatesFromCentre() const;

    QLineEdit* edtEmitent() const;
    QLineEdit* edtFilial() const;
    QLineEdit* edtPosNumber() const;
    QLineEdit* edtName() const;
    QLineEdit* edtAddress() const;
    QCheckBox* chkVisible() const;
    QCheckBox* chkUpdate() const;
    QPushButton* btnApply() const;

protected:
    void SetupCaptions() override;

private:
    std::unique_ptr<Ui::TfmPOSUpd> ui;
};
