#pragma once

#include <QVariant>
#include <functional>

class QWidget;
class TdmMain;

namespace db {
class Query;
} // namespace db

// The current client's logins in the detail pane, with the commands on them. Dialogs open over the
// window of `owner`.
class LoginsPane
{
public:
    // `currentClient` gives the id of the clients list's current client (null without one).
    LoginsPane(TdmMain& dm, QWidget* owner, std::function<QVariant()> currentClient)
        : mDm(dm), mOwner(owner), mCurrentClient(std::move(currentClient))
    {
    }

    db::Query* dataset() const;
    // Reopens the logins of the current client.
    void open();
    // The texts of the logins query in the current language; open logins are read again for the
    // current client at the same login.
    void applyTexts();

    void add();
    void edit();
    void editPassword();
    void resetLock();

private:
    TdmMain& mDm;
    QWidget* mOwner;
    std::function<QVariant()> mCurrentClient;
};
