#pragma once

#include <QString>

// Messages the emitent settings windows share, built from the console's own texts.
namespace emitenttext {

// A value refused because its stored form would not fit: "<what>: at most <n> characters".
QString tooLong(const QString& what, int maxLength);
// An e-mail field holding something that is no address.
QString badAddress(const QString& address);
// VAT that is no number from 0 to 100 with at most two decimals.
QString badVat();
// A write to the portal failed; the window keeps what was entered.
QString writeFailed(const QString& error);

} // namespace emitenttext
