#pragma once

#include "ActionTable.h"
#include "ExchangeOrderModels.h"
#include "TTevBaseForm.h"

#include <memory>

class DBGrid;
class QPushButton;
class TdmMain;

namespace Ui {
class TfrmOrderUnload;
}

namespace db {
class MemDataset;
}

// The order in which the exchange services unload the owner emitents' files: moved up and down
// in a local copy, written in one transaction by "Применить". A failed write is rolled back and
// shown; the window stays open with the order as edited.
class TfrmOrderUnload : public TTevBaseForm
{
    Q_OBJECT

public:
    struct Cmd
    {
        static constexpr char actUp[] = "actUp";
        static constexpr char actDown[] = "actDown";
    };
    // Columns of the local list.
    static constexpr char kName[] = "EMITENT_NAME";
    static constexpr char kNumber[] = "EMITENT_NUMBER";
    static constexpr char kFilial[] = "FILIAL_NUMBER";
    static constexpr char kId[] = "EMITENT_ID_WEB";

    explicit TfrmOrderUnload(TdmMain& dm, QWidget* owner = nullptr);
    ~TfrmOrderUnload() override;

    QAction* action(const char* name) const { return &mActions.action(name); }
    DBGrid* grid() const;
    db::MemDataset* list() const { return mList; }
    const UnloadOrderModel& model() const { return mModel; }
    QPushButton* btnApply() const;

    void actUpExecute();
    void actDownExecute();
    void btnApplyClick();

protected:
    void SetupCaptions() override;
    void ActionsUpdate() override;

private:
    static const QList<framework::ActionRow<TfrmOrderUnload>>& ActionRows();
    void load();
    void showRows(int index);
    int currentIndex() const;

    std::unique_ptr<Ui::TfrmOrderUnload> ui;
    TdmMain& mDm;
    framework::ActionTable mActions;
    UnloadOrderModel mModel;
    db::MemDataset* mList;
};
