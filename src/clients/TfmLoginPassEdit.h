#pragma once

#include "TTevBaseForm.h"

#include <memory>

class QLineEdit;
class QPushButton;
class TdmMain;

namespace Ui {
class TfmLoginPassEdit;
}

// A new permanent password for one web login. The two fields must match exactly; a password the
// portal's rules refuse needs the administrator's Yes. An error is shown and the dialog stays open.
class TfmLoginPassEdit : public TTevBaseForm
{
    Q_OBJECT

public:
    TfmLoginPassEdit(TdmMain& dm, int loginId, const QString& login, QWidget* owner = nullptr);
    ~TfmLoginPassEdit() override;

    QLineEdit* edtPassword() const;
    QLineEdit* edtConfirm() const;
    QPushButton* btnOk() const;

    void btnOkClick();

    // Through the modal seam; true when the password was set.
    static bool Execute(TdmMain& dm, int loginId, const QString& login, QWidget* owner);

protected:
    void SetupCaptions() override;

private:
    TdmMain& mDm;
    int mLoginId;
    QString mLoginName;
    std::unique_ptr<Ui::TfmLoginPassEdit> ui;
};
