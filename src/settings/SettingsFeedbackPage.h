/*
 * Declares the feedback page. The window builds it from the shared key controls, the data module,
 * the feedback types and four ready-made actions, and can then reach the page's types grid, its
 * navigator and its letter templates.
 */
#pragma once

#include "SettingsPage.h"

#include <memory>

class DBGrid;
class FeedbackTypes;
class LetterTemplates;
class QAction;
class RecordNavigator;

namespace Ui {
class SettingsFeedbackPage;
}

// "Обратная связь": the mail server of feedback messages, the feedback types and the letter template.
class SettingsFeedbackPage : public SettingsPage
{
    Q_OBJECT

public:
    // The window's commands on the types.
    struct TypeCommands
    {
        QAction* add;
        QAction* edit;
        QAction* remove;
        QAction* translations;
    };

    SettingsFeedbackPage(SettingsKeyControls& keys, TdmMain& dm, FeedbackTypes& types,
                         const TypeCommands& commands, QWidget* parent = nullptr);
    ~SettingsFeedbackPage() override;

    DBGrid* grdFeedbackTypes() const;
    RecordNavigator* typesNavigator() const { return mNavigator; }
    LetterTemplates& templates() const { return *mTemplates; }

    std::optional<SettingsFailure> validate(Check check) const override;
    void save(SettingsWriter& writer) const override;
    void retranslate() override;
    void updateEnabling() override;

private:
    std::unique_ptr<Ui::SettingsFeedbackPage> ui;
    // Held as a reference, so the FeedbackTypes object must outlive the page.
    FeedbackTypes& mTypes;
    RecordNavigator* mNavigator = nullptr;
    LetterTemplates* mTemplates = nullptr;
};
