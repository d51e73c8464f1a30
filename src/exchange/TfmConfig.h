#pragma once

#include "ActionTable.h"
#include "ConfigPage.h"
#include "ExchangeFolders.h"
#include "ExchangeParams.h"
#include "TTevBaseForm.h"

#include <QList>
#include <functional>
#include <memory>

class DBGrid;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;
class SecurityConfigPage;
class ServicesConfigPage;
class TSvcControler;
class TdmMain;

namespace db {
class Query;
}

namespace Ui {
class TfmConfig;
}

// "Настройки обмена": the exchange services' settings, their connection files, their control and
// the emitents' encryption. The window edits a copy of the parameters; they reach the portal
// through the write operation its caller gives it: before a service is started from the window,
// before connection files are generated, and on "Сохранить" (which then restarts the running
// services). Every field is checked against what the store holds before anything is written; a
// failed write leaves the window open with its edits and touches no service. Each page is a
// ConfigPage of its own; the window hosts them and writes what they all show as one transaction.
class TfmConfig : public TTevBaseForm
{
    Q_OBJECT

public:
    struct Cmd
    {
        static constexpr char actGenerateConnectionFile[] = "actGenerateConnectionFile";
        static constexpr char actEditEmitentSecurity[] = "actEditEmitentSecurity";
        static constexpr char actStartIn[] = "actStartIn";
        static constexpr char actStopIn[] = "actStopIn";
        static constexpr char actStartOut[] = "actStartOut";
        static constexpr char actStopOut[] = "actStopOut";
    };
    static constexpr char kImportService[] = "srvTEVWebInSrvc";
    static constexpr char kExportService[] = "srvTEVWebOutSrvc";

    using ParamsWriter = std::function<void(const ExchangeParams&)>;

    // kind: 1 import only, 2 export only, 3 both.
    TfmConfig(QWidget* owner, TdmMain& dm, int kind, const ExchangeParams& params, ParamsWriter writeParams);
    ~TfmConfig() override;

    int Kind() const { return mKind; }
    // The parameters as the window shows them.
    ExchangeParams Params() const;

    QAction* action(std::string_view name) const { return &mActions.action(name); }
    // Page titles in their order.
    QStringList PageTitles() const;
    QStackedWidget* pages() const;
    QListWidget* sideBar() const;
    TSvcControler* svcIn() const;
    TSvcControler* svcOut() const;
    DBGrid* grdEmitents() const;
    db::Query* oqEmitents() const;
    QPushButton* btnSave() const;
    QPushButton* btnCancel() const;
    QLineEdit* folderEdit(ExchangeFolders::Field field) const;
    QToolButton* chooseButton(ExchangeFolders::Field field) const;
    QToolButton* defaultButton(ExchangeFolders::Field field) const;

    // The emitents that own themselves, with their encryption settings.
    static QString EmitentsSql();
    // "[0042, 3] Name" of the emitents list.
    static QString EmitentLabel(const QVariant& number, const QVariant& filial, const QString& name);

    void actGenerateConnectionFileExecute();
    void actEditEmitentSecurityExecute();
    void btnSaveClick();

protected:
    void FormShow() override;
    void SetupCaptions() override;
    void ActionsUpdate() override;

private:
    static const QList<framework::ActionRow<TfmConfig>>& ActionRows();
    void addPage(ConfigPage* page, bool shown);
    const ConfigPage::FolderRow* folderRow(ExchangeFolders::Field field) const;
    void chooseFolder(ExchangeFolders::Field field);
    void defaultFolder(ExchangeFolders::Field field);
    // The window's parameters checked and written as one transaction; false, with the reason
    // shown, when they are refused or the write failed.
    bool writeParams();
    // False, with a message naming the field, when a value is longer than the store holds.
    bool checkLengths();
    // Writes the parameters as one transaction; throws on failure.
    void storeParams();
    // Before a service is started from the window: throws to cancel the start.
    void beforeSvcStart();
    // Restarts each running service, except one that could not be started again (disabled): it
    // is left running and the administrator is told.
    void restartRunning();
    bool anyRunning() const;

    std::unique_ptr<Ui::TfmConfig> ui;
    TdmMain& mDm;
    int mKind;
    ExchangeParams mParams;
    ParamsWriter mWriteParams;
    framework::ActionTable mActions;
    // Every page in the window's order, those this computer does not configure too: they carry
    // their values, unseen.
    QList<ConfigPage*> mAllPages;
    ServicesConfigPage* mServices = nullptr;
    SecurityConfigPage* mSecurity = nullptr;
};

// Writes the exchange parameters to the portal settings as one transaction: every key, or on an
// error none of them. Values the store cannot hold fail whole; the window refuses them first.
TfmConfig::ParamsWriter ExchangeParamsWriter(TdmMain& dm);

// What the main window's "Настройки обмена" does: reads the parameters from the portal settings,
// opens the window for the kind of exchange and lets it write them back.
void ShowExchangeSettings(QWidget* owner, TdmMain& dm, int kind);
