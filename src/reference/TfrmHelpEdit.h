#pragma once

#include "ActionTable.h"
#include "TfmMainTEV.h"

#include <memory>

class DBGrid;
class MasterDetailLink;
class QComboBox;
class QPlainTextEdit;
class TdmMain;

namespace Ui {
class TfrmHelpEdit;
}

namespace db {
class Query;
}

// The web help system of one web language: its items with the client kinds they apply to, the
// current item's description below. Items with ids up to 9999 come with the portal.
class TfrmHelpEdit : public TfmMainTEV
{
    Q_OBJECT

public:
    struct Cmd
    {
        static constexpr char acAddTrnType[] = "acAddTrnType";
        static constexpr char acEditTrnType[] = "acEditTrnType";
        static constexpr char acDelTrnType[] = "acDelTrnType";
    };

    explicit TfrmHelpEdit(TdmMain& dm, QWidget* owner = nullptr);
    ~TfrmHelpEdit() override;

    QAction* action(const char* name) const { return &mActions.action(name); }
    DBGrid* grid() const;
    QComboBox* cbWebLang() const;
    QPlainTextEdit* memDesc() const;
    db::Query* list() const;
    int webLanguageId() const;
    // Picks another web language (as the combo box does).
    void selectWebLanguage(int langId);

    void acAddTrnTypeExecute();
    void acEditTrnTypeExecute();
    void acDelTrnTypeExecute();

protected:
    void SetupCaptions() override;
    void FormShow() override;
    void ActionsUpdate() override;

private:
    static const QList<framework::ActionRow<TfrmHelpEdit>>& ActionRows();
    bool hasItems() const;
    void reopen(const QVariant& id);

    TdmMain& mDm;
    std::unique_ptr<Ui::TfrmHelpEdit> ui;
    MasterDetailLink* mDescLink = nullptr;
    framework::ActionTable mActions;
};
