#include "Transaction.h"

#include "Session.h"

namespace db {

void inTransaction(Session& session, const std::function<void()>& work)
{
    // Inside another call the outer one commits or rolls back everything, this part included: an
    // inner commit would make the outer transaction's first half permanent on its own.
    if (session.mTransactionScopes > 0) {
        work();
        return;
    }
    struct Scope
    {
        int& depth;
        explicit Scope(int& d) : depth(d) { ++depth; }
        ~Scope() { --depth; }
    } scope(session.mTransactionScopes);
    try {
        session.startTransaction();
        work();
        session.commit();
    } catch (...) {
        if (session.connected()) {
            try {
                session.rollback();
            } catch (...) {
                // The first error is the one the administrator needs to see.
            }
        }
        throw;
    }
}

} // namespace db
