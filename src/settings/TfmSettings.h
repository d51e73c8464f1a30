#pragma once

#include "ActionTable.h"
#include "LetterTemplates.h"
#include "PortalSettingsKeys.h"
#include "SettingsFailure.h"
#include "TDlgBaseForm.h"

#include <QList>
#include <memory>
#include <optional>

class ClientsWorkArea;
class DBGrid;
class FeedbackTypes;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class RecordNavigator;
class SettingsFeedbackPage;
class SettingsGeneralPage;
class SettingsKeyControls;
class SettingsPage;
class SettingsRecoveryPage;
class TdmMain;

namespace Ui {
class TfmSettings;
}

// "Общие настройки": the portal's settings on four pages, the feedback types, the letter templates
// per web language and the order of service points on the web.
//
// The settings are read when the window is created; a stored number outside its control's range
// shows as the nearest bound. "Применить" checks the entries and writes every key, the templates that
// changed and the sort choice in one transaction while the window is still open, so the portal holds
// what the window showed; on a failure nothing is stored and the window stays with its edits. A text
// the administrator did not touch is written back exactly as it was read.
// A data window, not a TDesignForm: the feedback types grid and its navigator need the grid set-up
// and the idle enabling of the type commands, which the fixed-size design dialog does not have.
class TfmSettings : public TDlgBaseForm
{
    Q_OBJECT

public:
    struct Cmd
    {
        static constexpr char acAddFeedbackType[] = "acAddFeedbackType";
        static constexpr char acEditFeedbackType[] = "acEditFeedbackType";
        static constexpr char acDeleteFeedbackType[] = "acDeleteFeedbackType";
        static constexpr char acEditTranslations[] = "acEditTranslations";
    };
    enum TemplateGroup
    {
        FeedbackTemplates = 0, // template 1
        RecoveryTemplates = 1  // templates 2 and 3
    };
    static constexpr int kMaxTypeNameLength = 255;
    static constexpr int kMaxTemplateHeader = LetterTemplates::kMaxHeader;
    static constexpr int kMaxRecoveryMessage = LetterTemplates::kMaxRecoveryMessage;

    // The first check that fails on "Применить": its message, page and the control to focus.
    using Failure = SettingsFailure;

    TfmSettings(QWidget* owner, TdmMain& dm);
    ~TfmSettings() override;

    QAction* action(const char* name) const { return &mActions.action(name); }
    QTabWidget* pages() const;
    // The check box, edit, spin box or list of a key (for a box with choices: the box).
    QWidget* control(const QString& key) const;
    // A radio button of a key shown as choices (also the choices of the send and blocking boxes).
    QAbstractButton* choiceButton(const QString& key, int choice) const;
    PortalSettingsKeys::ControlState state(const QString& key) const;
    void setState(const QString& key, const PortalSettingsKeys::ControlState& state);
    // Service points on the web: 0 by number, 1 by name.
    int sortChoice() const;
    QAbstractButton* sortButton(int choice) const;

    DBGrid* grdFeedbackTypes() const;
    db::Query* feedbackTypes() const;
    RecordNavigator* typesNavigator() const;

    QComboBox* templateLanguages(TemplateGroup group) const { return templates(group).languages(); }
    QLineEdit* templateHeader(int templateId) const;
    QPlainTextEdit* templateMessage(int templateId) const;
    bool templatesChanged(TemplateGroup group) const { return templates(group).changed(); }
    // The web language the group's templates show; 0 when none is chosen.
    int templateLanguage(TemplateGroup group) const { return templates(group).langId(); }

    void acAddFeedbackTypeExecute();
    void acEditFeedbackTypeExecute();
    void acDeleteFeedbackTypeExecute();
    void acEditTranslationsExecute();

    std::optional<Failure> Validate() const;
    // Validates and saves; the window closes only when everything was stored.
    void accept() override;

protected:
    void FormShow() override;
    void SetupCaptions() override;
    void ActionsUpdate() override;

private:
    static const QList<framework::ActionRow<TfmSettings>>& ActionRows();
    LetterTemplates& templates(TemplateGroup group) const;
    void readSettings();
    void updateEnabling();
    // Everything "Применить" stores, as one transaction; false (after the message) when it failed.
    bool save();

    std::unique_ptr<Ui::TfmSettings> ui;
    TdmMain& mDm;
    framework::ActionTable mActions;
    SettingsKeyControls* mKeys = nullptr;
    FeedbackTypes* mTypes = nullptr;
    SettingsGeneralPage* mGeneral = nullptr;
    SettingsFeedbackPage* mFeedback = nullptr;
    SettingsRecoveryPage* mRecovery = nullptr;
    QList<SettingsPage*> mPageList; // in the order of the tabs
};

// The main window's "Общие настройки": opens the window; after a save the clients list is read
// again (the report-name switch may have changed) on the same client, with the detail panes hidden.
void ShowPortalSettings(QWidget* owner, TdmMain& dm, ClientsWorkArea* workArea);
