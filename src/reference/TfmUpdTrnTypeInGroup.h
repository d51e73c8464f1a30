#pragma once

#include "ActionTable.h"
#include "TDlgBaseForm.h"

#include <QHash>
#include <memory>

class DBGrid;

namespace Ui {
class TfmUpdTrnTypeInGroup;
}

// Chooses the members of one transaction group among its own types and those in no group. Nothing
// is written here: the caller stores chosenTypes() when the dialog is accepted. The choices belong
// to the types, not to the list: a filter or a sort reopens the list with fewer rows or in another
// order, and every type keeps the choice made for it, shown or not.
class TfmUpdTrnTypeInGroup : public TDlgBaseForm
{
    Q_OBJECT

public:
    struct Cmd
    {
        static constexpr char acCheckAll[] = "acCheckAll";
        static constexpr char acUnCheckAll[] = "acUnCheckAll";
        static constexpr char acInvertCheck[] = "acInvertCheck";
    };

    TfmUpdTrnTypeInGroup(QWidget* owner, const QString& shema, db::Session* session, int groupId,
                         int languageId);
    ~TfmUpdTrnTypeInGroup() override;

    QAction* action(const char* name) const { return &mActions.action(name); }
    DBGrid* grid() const;
    int groupId() const { return mGroupId; }
    // Type numbers marked "+", shown or hidden by a filter, in the order the list first gave.
    QList<int> chosenTypes() const;

protected:
    void FormShow() override;
    void SetupCaptions() override;
    void ActionsUpdate() override;

private:
    static const QList<framework::ActionRow<TfmUpdTrnTypeInGroup>>& ActionRows();
    void rememberChoice(int row);
    void showChoices();

    int mGroupId;
    int mLanguageId;
    std::unique_ptr<Ui::TfmUpdTrnTypeInGroup> ui;
    framework::ActionTable mActions;
    // Every type the list has given, in the order it first came, and its choice ("+" or "-").
    QList<int> mTypes;
    QHash<int, QString> mChoices;
    bool mShowing = false;
};
