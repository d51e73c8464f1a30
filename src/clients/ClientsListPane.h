#pragma once

#include "ClientPermissions.h"
#include "InvitationList.h"

#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class DBGrid;
class QButtonGroup;
class QKeyEvent;
class QToolBar;
class TdmMain;

namespace db {
class Query;
} // namespace db

namespace Ui {
class ClientsListPane;
}

// The clients of the emitent: the two filter groups, the tool bar, the grid with its tick column and
// the description line of the current client, with the commands on the clients and their ticks. The
// clients query is the main window's; the pane filters and ticks it but never opens it.
class ClientsListPane : public QWidget
{
    Q_OBJECT

public:
    // Opens the invitation composer with the ticked clients.
    using InvitationComposer = std::function<void(QWidget* owner, const TInvitationList& clients)>;

    ClientsListPane(TdmMain& dm, db::Query* clients, QWidget* parent);
    ~ClientsListPane() override;

    DBGrid* grid() const;
    // The two filter groups; the area lays them out above its splitter, so they keep their height
    // whatever the split.
    QWidget* filterBar() const;
    QToolBar* toolBar() const { return mTools; }
    QString descriptionText() const;
    // The current client's id, null without one.
    QVariant currentClientId() const;
    bool hasCurrentClient() const;

    // Chosen items of the two radio groups, and a click on an item.
    int sourceIndex() const;
    int clientTypeIndex() const;
    void clickSource(int index);
    void clickClientType(int index);
    // Rebuilds the list filter from the two radio groups.
    void rgSrcClick();
    // With a client of the second data source among the fetched ones the source filter goes to
    // "ОЦ и ЛНР".
    void ShowBothSourcesWhenLnr();
    // The description line follows the current client.
    void showDescription();

    int SelectedCount() const { return mSelectedCount; }
    void SetTick(int row, int value);
    void ToggleCurrentTick();
    void acSelectAllExecute();
    void acSelectNoneExecute();
    void acInvertSelectionExecute();
    // The ticked clients the list shows, for the invitation composer.
    TInvitationList InvitationClients();
    void setInvitationComposer(InvitationComposer composer) { mComposer = std::move(composer); }

    // Client commands.
    void actEditClientExecute();
    void acEditClientKindExecute();
    void actEditMaxLimitsExecute();
    void acSendInvitationsExecute();
    // The bulk edit of every ticked client the list shows, as one transaction; the list is read
    // again whatever happens and an error is shown once.
    void ApplyGroupEdit(const ClientPermissions::GroupChoice& choice);

    // Captions and hints in the current language.
    void applyTexts();

signals:
    // The current client may be another one (the list opened, scrolled, was reset or closed).
    void clientChanged();
    // Enter or a double click on a client.
    void editRequested();
    void selectedCountChanged(int count);

private:
    void setupGrid();
    bool gridKeyDown(QKeyEvent* event);
    void setSelectedCount(int count);
    void applyColumnVisibility();

    TdmMain& mDm;
    std::unique_ptr<Ui::ClientsListPane> ui;
    db::Query* mClients;
    QButtonGroup* mSourceGroup;
    QButtonGroup* mTypeGroup;
    QToolBar* mTools;
    int mSelectedCount = 0;
    InvitationComposer mComposer;
};
