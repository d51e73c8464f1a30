/*
 * Runs the given calls through db::inTransaction on the given session.
 */
#include "EmitentTransaction.h"

#include "Transaction.h"

namespace emitentsettings {

void inOneTransaction(db::Session& session, const std::function<void()>& calls)
{
    db::inTransaction(session, calls);
}

} // namespace emitentsettings
