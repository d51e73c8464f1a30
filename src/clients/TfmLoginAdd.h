#pragma once

#include "TTevBaseForm.h"

#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TdmMain;

namespace Ui {
class TfmLoginAdd;
}

// A new web login of a client: the client's own login or that of one of its card holders that
// has none yet. OK checks the passwords, the portal's password rules, the owner and the name, then
// creates the login and commits; every refusal keeps the dialog open with what was typed.
class TfmLoginAdd : public TTevBaseForm
{
    Q_OBJECT

public:
    enum Owner
    {
        OwnerClient = 0,
        OwnerHolder = 1
    };

    TfmLoginAdd(TdmMain& dm, int clientId, QWidget* owner = nullptr);
    ~TfmLoginAdd() override;

    // The new login's identifier once OK has created it.
    int loginId() const { return mLoginId; }

    void setOwnerKind(Owner owner);
    Owner ownerKind() const;
    // Holder entries: decoded name, CARD_HOLDER_ID as item data; none chosen at first.
    QComboBox* cbHolders() const;
    QComboBox* cbAccess() const;
    QLineEdit* edtLogin() const;
    QLineEdit* edtPassword() const;
    QLineEdit* edtConfirm() const;
    QLineEdit* edtEmail() const;
    QCheckBox* chkActive() const;
    QCheckBox* chkJournalising() const;
    QPushButton* btnOk() const;

    // Runs the checks and creates the login; a database error is rolled back and passed on.
    void btnOkClick();

    // Access levels of a card-holder login; the value stored is the position.
    static QStringList AccessLevels();
    // Colours a field that the owner choice enables or disables, as the window does.
    static void markEnabled(QWidget* field, bool enabled);

    // Through the modal seam: the new login's identifier, nothing when cancelled.
    static std::optional<int> Execute(TdmMain& dm, int clientId, QWidget* owner);

protected:
    void SetupCaptions() override;
    void FormShow() override;

private:
    void rgLoginTypeClick();
    void updateOk();
    void refuse(const char16_t* key);

    TdmMain& mDm;
    int mClientId;
    int mLoginId = 0;
    std::unique_ptr<Ui::TfmLoginAdd> ui;
    QButtonGroup* mOwnerGroup;
};
