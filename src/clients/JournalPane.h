#pragma once

#include <QVariant>
#include <functional>

class TdmMain;

namespace db {
class Query;
} // namespace db

// The visit journal of the current client's logins in the detail pane; it has no commands.
class JournalPane
{
public:
    JournalPane(TdmMain& dm, std::function<QVariant()> currentClient)
        : mDm(dm), mCurrentClient(std::move(currentClient))
    {
    }

    db::Query* dataset() const;
    // Reopens the journal of the current client in the interface language.
    void open();

private:
    TdmMain& mDm;
    std::function<QVariant()> mCurrentClient;
};
