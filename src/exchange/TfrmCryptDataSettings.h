#pragma once

#include "ActionTable.h"
#include "TTevBaseForm.h"

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class TfrmCryptDataSettings;
}

// "Шифрование данных": an emitent's encryption of imported and exported data. The web side's key
// pair lives in the key store as "TEV_WEB_<id>"; its public key is handed to the processing
// centre as a file, and the centre's key file is stored in the portal. Generated keys and an
// imported key are kept at once; the two check boxes are stored when the window closes with
// "Сохранить".
class TfrmCryptDataSettings : public TTevBaseForm
{
    Q_OBJECT

public:
    struct Cmd
    {
        static constexpr char actGenerateNewKey[] = "actGenerateNewKey";
        static constexpr char actExportKey[] = "actExportKey";
        static constexpr char actImportKey[] = "actImportKey";
    };

    // What the window stores, bound by its caller to the portal calls.
    struct Storage
    {
        std::function<void(int emitentId, const QString& keyData)> StoreExportKey;
        std::function<void(int emitentId, int useImport, int useExport)> StoreCrypt;
    };

    // kind: 1 import only, 2 export only, 3 both. keyStoreFolder empty: the configured one.
    TfrmCryptDataSettings(QWidget* owner, int kind, int emitentId, bool useImportCrypt, bool useExportCrypt,
                          const QString& exportKeyData, Storage storage, const QString& keyStoreFolder = {});
    ~TfrmCryptDataSettings() override;

    static QString ContainerName(int emitentId);

    QAction* action(std::string_view name) const { return &mActions.action(name); }
    QGroupBox* gbImport() const;
    QGroupBox* gbExport() const;
    QCheckBox* cbUseImportCrypt() const;
    QCheckBox* cbUseExportCrypt() const;
    QLineEdit* edtKeyState() const;
    QPushButton* btnSave() const;
    QPushButton* btnCancel() const;
    bool KeyExists() const { return mKeyExists; }
    bool KeyImported() const { return mKeyImported; }

protected:
    void SetupCaptions() override;
    void ActionsUpdate() override;

private:
    static const QList<framework::ActionRow<TfrmCryptDataSettings>>& ActionRows();
    void actGenerateNewKeyExecute();
    void actExportKeyExecute();
    void actImportKeyExecute();
    void btnSaveClick();
    // Asks for a file and writes the blob; a failed key operation writes nothing and says why.
    void saveBlob(const QByteArray& blob, const QString& error);

    int mKind;
    int mEmitentId;
    Storage mStorage;
    QString mKeyStoreFolder;
    bool mKeyExists = false;
    bool mKeyImported = false;
    framework::ActionTable mActions;
    std::unique_ptr<Ui::TfrmCryptDataSettings> ui;
};
