#pragma once

#include "TTevBaseForm.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace Ui {
class TfmGroupForNewsEdit;
}

// The name of a news subscriber group, at most 255 characters; OK closes only with a name that is
// not blank. The caller stores what was accepted.
// The light base, not TDlgBaseForm: that one's OK accepts unchecked and it is a data window with
// a session of its own, where this dialog has no data and OK must first check the name.
class TfmGroupForNewsEdit : public TTevBaseForm
{
    Q_OBJECT

public:
    static constexpr int kMaxNameLength = 255;

    // `adding` chooses the caption.
    explicit TfmGroupForNewsEdit(bool adding, QWidget* owner = nullptr);
    ~TfmGroupForNewsEdit() override;

    void setGroupName(const QString& name);
    // As typed, blanks around it removed.
    QString groupName() const;

    QLineEdit* edtName() const;
    QPushButton* btnOk() const;
    QPushButton* btnCancel() const;

    // Closes with OK when the name is not blank; otherwise says so and stays.
    void OkClick();

protected:
    void SetupCaptions() override;

private:
    bool mAdding;
    std::unique_ptr<Ui::TfmGroupForNewsEdit> ui;
};
