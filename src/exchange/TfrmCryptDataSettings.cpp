/*
 * Edits one emitent's encryption settings: a check box each for import and export encryption,
 * generation and public-key export of the emitent's key pair for import, and loading a key file
 * for export. Keys live in a key-store folder, the configured one unless the caller gives another,
 * under a container named from the emitent's id. The caller's Storage receives the imported key as
 * soon as it is read, and the two flags on Save. Toggling either check box requests an action
 * update, which enables the key actions from the current checks and from whether the key pair
 * exists.
 */
#include "TfrmCryptDataSettings.h"

#include "Catalogue.h"
#include "CryptConfig.h"
#include "DbHelpers.h"
#include "KeyStore.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "TEnDeCrypt.h"
#include "TextForms.h"
#include "ui_TfrmCryptDataSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>

// Three rows, built on the first call and shared by every window.
const QList<framework::ActionRow<TfrmCryptDataSettings>>& TfrmCryptDataSettings::ActionRows()
{
    static const QList<framework::ActionRow<TfrmCryptDataSettings>> rows = {
        {Cmd::actGenerateNewKey,
         u"vrstrGenerateNewKey",
         {},
         {},
         {},
         &TfrmCryptDataSettings::actGenerateNewKeyExecute},
        {Cmd::actExportKey, u"vrstrExportKey", {}, {}, {}, &TfrmCryptDataSettings::actExportKeyExecute},
        {Cmd::actImportKey, u"vrstrImportKey", {}, {}, {}, &TfrmCryptDataSettings::actImportKeyExecute},
    };
    return rows;
}

// For example, emitent 42 gives the container TEV_WEB_42 and the suggested key file
// TEV_WEB_42.key.
QString TfrmCryptDataSettings::ContainerName(int emitentId)
{
    return QStringLiteral("TEV_WEB_") + QString::number(emitentId);
}

// kind follows the exchange window's convention (1 import, 2 export, 3 both); an empty
// keyStoreFolder falls back to the configured key-store folder.
TfrmCryptDataSettings::TfrmCryptDataSettings(QWidget* owner, int kind, int emitentId, bool useImportCrypt,
                                             bool useExportCrypt, const QString& exportKeyData,
                                             Storage storage, const QString& keyStoreFolder)
    : TTevBaseForm(owner), mKind(kind), mEmitentId(emitentId), mStorage(std::move(storage)),
      mKeyStoreFolder(keyStoreFolder.isEmpty() ? crypto::CryptConfig::keyStoreFolder() : keyStoreFolder),
      ui(std::make_unique<Ui::TfrmCryptDataSettings>())
{
    setObjectName(QStringLiteral("frmCryptDataSettings"));
    mActions.create(this, ActionRows());
    ui->setupUi(this);
    ui->btnGenerateNewKey->setDefaultAction(&mActions.action(Cmd::actGenerateNewKey));
    ui->btnExportKey->setDefaultAction(&mActions.action(Cmd::actExportKey));
    ui->btnImportKey->setDefaultAction(&mActions.action(Cmd::actImportKey));
    ui->cbUseImportCrypt->setChecked(useImportCrypt);
    ui->cbUseExportCrypt->setChecked(useExportCrypt);
    btnSave()->setObjectName(QStringLiteral("btnSave"));
    btnSave()->setDefault(true);
    btnCancel()->setObjectName(QStringLiteral("btnCancel"));

    // Only the groups of this computer's kind of exchange; the window shrinks to what is left.
    ui->gbImport->setVisible(kind == 1 || kind == 3);
    ui->gbExport->setVisible(kind == 2 || kind == 3);

    // Whether this emitent's key pair exists, asked of its own container without creating it.
    const QFileInfo container(crypto::KeyStore(mKeyStoreFolder).containerPath(ContainerName(emitentId)));
    // A missing or empty container file counts as no key pair, which keeps the export action
    // disabled.
    mKeyExists = container.isFile() && container.size() > 0;
    // Any non-empty stored key data counts as imported; its contents are not checked here.
    mKeyImported = !exportKeyData.isEmpty();

    // Save checks first: the box's own accepted() would close without it.
    connect(btnSave(), &QPushButton::clicked, this, &TfrmCryptDataSettings::btnSaveClick);
    connect(btnCancel(), &QPushButton::clicked, this, &QDialog::reject);
    for (QCheckBox* box : {ui->cbUseImportCrypt, ui->cbUseExportCrypt})
        connect(box, &QCheckBox::toggled, this, &TTevBaseForm::requestActionsUpdate);
}

TfrmCryptDataSettings::~TfrmCryptDataSettings() = default;

QGroupBox* TfrmCryptDataSettings::gbImport() const
{
    return ui->gbImport;
}

QGroupBox* TfrmCryptDataSettings::gbExport() const
{
    return ui->gbExport;
}

QCheckBox* TfrmCryptDataSettings::cbUseImportCrypt() const
{
    return ui->cbUseImportCrypt;
}

QCheckBox* TfrmCryptDataSettings::cbUseExportCrypt() const
{
    return ui->cbUseExportCrypt;
}

QLineEdit* TfrmCryptDataSettings::edtKeyState() const
{
    return ui->edtKeyState;
}

QPushButton* TfrmCryptDataSettings::btnSave() const
{
    return ui->buttons->button(QDialogButtonBox::Save);
}

QPushButton* TfrmCryptDataSettings::btnCancel() const
{
    return ui->buttons->button(QDialogButtonBox::Cancel);
}

void TfrmCryptDataSettings::SetupCaptions()
{
    setWindowTitle(lang::tr(u"vrstrEncryption"));
    mActions.applyTexts();
    ui->gbImport->setTitle(lang::tr(u"vrstrImportData"));
    ui->gbExport->setTitle(lang::tr(u"vrstrExportData"));
    ui->cbUseImportCrypt->setText(lang::tr(u"vrstrUseEncryption"));
    ui->cbUseExportCrypt->setText(lang::tr(u"vrstrUseEncryption"));
    ui->lblGenKeyInfo->setText(lang::tr(u"vrstrGenKeyInfo"));
    ui->lblImportKeyInfo->setText(lang::tr(u"vrstrImportKeyInfo"));
    ui->edtKeyState->setText(lang::tr(mKeyImported ? u"vrstrKeyImported" : u"vrstrKeyNotImported"));
    btnSave()->setText(lang::tr(u"vrstrSave"));
    btnCancel()->setText(lang::tr(u"rstrCancel"));
}

void TfrmCryptDataSettings::ActionsUpdate()
{
    // Generating needs import encryption switched on, exporting additionally needs an existing key
    // pair, and importing a key needs export encryption switched on.
    const bool import = ui->cbUseImportCrypt->isChecked();
    mActions.action(Cmd::actGenerateNewKey).setEnabled(import);
    mActions.action(Cmd::actExportKey).setEnabled(import && mKeyExists);
    mActions.action(Cmd::actImportKey).setEnabled(ui->cbUseExportCrypt->isChecked());
}

// An empty blob means the crypto call failed and error holds its message. Otherwise a file is
// chosen, suggested as the container name plus ".key". QSaveFile writes to a temporary file and
// replaces the target only on commit, so a failed write leaves an existing file as it was.
void TfrmCryptDataSettings::saveBlob(const QByteArray& blob, const QString& error)
{
    if (blob.isEmpty()) {
        lang::ShowMsgBox(this, error, 1);
        return;
    }
    const QString file =
        framework::modalRunner().saveFileName(this, lang::tr(u"vrstrSelectFileForKey"),
                                              ContainerName(mEmitentId) + QStringLiteral(".key"), QString());
    if (file.isEmpty())
        return;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(blob) != blob.size() || !out.commit())
        lang::ShowMsgBox(this, out.errorString(), 1);
}

void TfrmCryptDataSettings::actGenerateNewKeyExecute()
{
    crypto::TEnDeCrypt crypt(mKeyStoreFolder);
    // mKeyExists turns true only on a non-empty result, and the update request that follows then
    // enables the export action.
    const QByteArray blob = crypt.GenerateKeyPair(ContainerName(mEmitentId));
    if (!blob.isEmpty())
        mKeyExists = true;
    saveBlob(blob, crypt.LastError());
    requestActionsUpdate();
}

void TfrmCryptDataSettings::actExportKeyExecute()
{
    crypto::TEnDeCrypt crypt(mKeyStoreFolder);
    const QByteArray blob = crypt.ExportPublicKey(ContainerName(mEmitentId));
    saveBlob(blob, crypt.LastError());
}

void TfrmCryptDataSettings::actImportKeyExecute()
{
    const QString file = framework::modalRunner().openFileName(this, lang::tr(u"vrstrSelectKeyForImport"),
                                                               QString(), QString());
    if (file.isEmpty())
        return;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        lang::ShowMsgBox(this, in.errorString(), 1);
        return;
    }
    // The whole file is read into memory and stored hex-encoded.
    const QByteArray data = in.readAll();
    if (data.isEmpty()) {
        // Stored, an empty key would read as "no key imported" and still pass the save guard.
        lang::ShowMsgBox(this, lang::tr(u"tevstrKeyFileEmpty").arg(file), 1);
        return;
    }
    // The key is stored at once through Storage, before Save; cancelling the window afterwards
    // does not undo it.
    mStorage.StoreExportKey(mEmitentId, crypto::BinToHex(data));
    mKeyImported = true;
    ui->edtKeyState->setText(lang::tr(u"vrstrKeyImported"));
}

void TfrmCryptDataSettings::btnSaveClick()
{
    // Export encryption without an imported key is refused only when this computer exports (kind 2
    // or 3); with kind 1 the hidden export box does not block saving.
    if (ui->cbUseExportCrypt->isChecked() && !mKeyImported && (mKind == 2 || mKind == 3)) {
        lang::MessageDlgLang(lang::tr(u"vrstrKeyShoulBeImported"), lang::MsgDlgType::Error, lang::mbOK);
        return;
    }
    // The flags are stored as 1 or 0 in import, export order.
    mStorage.StoreCrypt(mEmitentId, ui->cbUseImportCrypt->isChecked() ? 1 : 0,
                        ui->cbUseExportCrypt->isChecked() ? 1 : 0);
    accept();
}
