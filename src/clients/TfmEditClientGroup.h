#pragma once

#include "ClientPermissions.h"
#include "TfmMainTEV.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class TfmEditClientGroup;
}

// What to change for every ticked client: each permission box ticked (set), empty (clear) or grey
// (leave as is); state and description only when their own box is ticked. OK with nothing chosen
// is refused with a warning.
class TfmEditClientGroup : public TfmMainTEV
{
    Q_OBJECT

public:
    explicit TfmEditClientGroup(QWidget* owner = nullptr);
    ~TfmEditClientGroup() override;

    QCheckBox* box(ClientPermissions::Permission p) const { return mBoxes[p]; }
    QCheckBox* chkState() const;
    QComboBox* cbState() const;
    QCheckBox* chkDescription() const;
    QPlainTextEdit* edtDescription() const;
    QPushButton* btnOk() const;

    ClientPermissions::GroupChoice choice() const;
    void btnOkClick();

    // Through the modal seam: the choice, nothing when cancelled.
    static std::optional<ClientPermissions::GroupChoice> Execute(QWidget* owner);

protected:
    void SetupCaptions() override;

private:
    void updateEnabled();

    std::unique_ptr<Ui::TfmEditClientGroup> ui;
    QCheckBox* mBoxes[ClientPermissions::Count];
};
