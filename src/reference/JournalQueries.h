#pragma once

#include <QString>

// SQL texts of the journal windows (events journal, feedback messages): lines joined by CR LF,
// macros unexpanded.
namespace JournalQueries {

// The portal's journal of changes over a period, texts in the interface language (:pLangId).
QString EventsSql();
// Feedback messages of a period and type (-1 every type), type names as phrases of :pLangID.
QString FeedbackMessagesSql();
// The type choice: "all" (&resAll) first, then every type named as a phrase of :pLang.
QString FeedbackTypesSql();

} // namespace JournalQueries
