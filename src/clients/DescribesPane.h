#pragma once

#include <QVariant>
#include <functional>

class QWidget;
class TdmMain;

namespace db {
class Query;
} // namespace db

// The current client's subscriptions in the detail pane, with the commands on them. Dialogs open
// over the window of `owner`.
class DescribesPane
{
public:
    // `currentClient` gives the id of the clients list's current client (null without one).
    DescribesPane(TdmMain& dm, QWidget* owner, std::function<QVariant()> currentClient)
        : mDm(dm), mOwner(owner), mCurrentClient(std::move(currentClient))
    {
    }

    db::Query* dataset() const;
    // Reopens the subscriptions of the current client.
    void open();

    void add();
    void edit();
    void remove();

private:
    TdmMain& mDm;
    QWidget* mOwner;
    std::function<QVariant()> mCurrentClient;
};
