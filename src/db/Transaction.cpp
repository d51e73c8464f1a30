#include "Transaction.h"

#include "Session.h"

namespace db {

void inTransaction(Session& session, const std::function<void()>& work)
{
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
