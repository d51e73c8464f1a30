#pragma once

#include "ClientPermissions.h"
#include "StoredPlainText.h"
#include "TfmMainTEV.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TdmMain;

namespace Ui {
class TfrmClientEdit;
}

namespace db {
class Dataset;
}

// Properties of one web client. Opened on the clients list's current row; OK updates the client
// and its test mark in one transaction and commits; an error is rolled back and shown, and the
// dialog stays open with what was typed. OK with nothing changed writes nothing.
class TfrmClientEdit : public TfmMainTEV
{
    Q_OBJECT

public:
    TfrmClientEdit(TdmMain& dm, const db::Dataset& clients, QWidget* owner = nullptr);
    ~TfrmClientEdit() override;

    QCheckBox* box(ClientPermissions::Permission p) const { return mBoxes[p]; }
    QLineEdit* edtName() const;
    QLineEdit* edtEmail() const;
    QComboBox* cbState() const;
    QPlainTextEdit* edtDescription() const;
    QPushButton* btnOk() const;

    void btnOkClick();

    // Through the modal seam; true when saved.
    static bool Execute(TdmMain& dm, const db::Dataset& clients, QWidget* owner);

protected:
    void SetupCaptions() override;

private:
    void emailChanged();
    // Whether anything differs from what the dialog opened with.
    bool isChanged() const;

    TdmMain& mDm;
    std::unique_ptr<Ui::TfrmClientEdit> ui;
    int mClientId = 0;
    bool mRememberedUpdateEmail = false;
    QString mOpenedEmail;
    int mOpenedState = -1;
    bool mOpenedBoxes[ClientPermissions::Count] = {};
    QCheckBox* mBoxes[ClientPermissions::Count];
    std::unique_ptr<framework::StoredPlainText> mDescriptionText;
};
