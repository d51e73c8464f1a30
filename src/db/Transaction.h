#pragma once

#include <functional>

namespace db {

class Session;

// Runs `work` as one transaction: commits when it returns; when it throws, rolls back what it did
// and passes the first error on. The roll-back is tried only while the connection is there and a
// failing roll-back never replaces the error (a lost connection is reported as lost, whatever the
// window). A call made inside another call on the same session runs as part of the outer one.
void inTransaction(Session& session, const std::function<void()>& work);

} // namespace db
