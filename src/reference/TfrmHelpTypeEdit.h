#pragma once

#include "StoredPlainText.h"
#include "TfmMainTEV.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class TfrmHelpTypeEdit;
}

// One help item: name (at most 100 characters), description (at most 4000) and the client kinds it
// applies to. "Применить" is enabled only while the trimmed name is not empty, a kind is ticked and
// the description fits. A built-in item keeps its name and kinds (both greyed).
class TfrmHelpTypeEdit : public TfmMainTEV
{
    Q_OBJECT

public:
    static constexpr int kMaxNameLength = 100;
    static constexpr int kMaxDescLength = 4000;

    explicit TfrmHelpTypeEdit(QWidget* owner = nullptr);
    ~TfrmHelpTypeEdit() override;

    // Decoded texts and the type string ("101": processing centre and bonus club).
    void setItem(const QString& name, const QString& desc, const QString& type, bool builtIn);
    QString itemName() const;
    // The description as given to setItem while it is untouched (line ends, no-break spaces and
    // all); an edit keeps what was not edited.
    QString itemDesc() const;
    QString itemType() const;
    bool isValid() const;

    QLineEdit* edtName() const;
    QPlainTextEdit* memDesc() const;
    QCheckBox* kind(int index) const { return mKinds[index]; }
    QPushButton* btnApply() const;

    void accept() override;

protected:
    void SetupCaptions() override;

private:
    void updateApply();

    std::unique_ptr<Ui::TfrmHelpTypeEdit> ui;
    std::unique_ptr<framework::StoredPlainText> mDescText;
    QCheckBox* mKinds[3];
};
