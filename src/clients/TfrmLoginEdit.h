#pragma once

#include "TTevBaseForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TdmMain;

namespace Ui {
class TfrmLoginEdit;
}

// A web login as the logins pane shows it.
struct WebLoginRow
{
    int id = 0;
    QString login;
    QString email;
    bool active = true;
    bool journalising = true;
    int access = 0;
    // A card holder's login: only then are the access level and e-mail its own.
    bool holderLogin = false;
};

// Name, flags and, for a card holder's login, access level and e-mail of one web login. OK
// refuses a name another login has, then updates and commits; an error is rolled back and shown,
// and the dialog stays open.
class TfrmLoginEdit : public TTevBaseForm
{
    Q_OBJECT

public:
    TfrmLoginEdit(TdmMain& dm, const WebLoginRow& row, QWidget* owner = nullptr);
    ~TfrmLoginEdit() override;

    QLineEdit* edtLogin() const;
    QLineEdit* edtEmail() const;
    QCheckBox* chkActive() const;
    QCheckBox* chkJournalising() const;
    QComboBox* cbAccess() const;
    QPushButton* btnOk() const;

    void btnOkClick();

    // Through the modal seam; true when saved.
    static bool Execute(TdmMain& dm, const WebLoginRow& row, QWidget* owner);

protected:
    void SetupCaptions() override;
    void FormShow() override;

private:
    TdmMain& mDm;
    WebLoginRow mRow;
    std::unique_ptr<Ui::TfrmLoginEdit> ui;
};
