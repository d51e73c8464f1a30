#pragma once

#include <QString>
#include <QStringList>

// The one check of e-mail addresses that the settings windows apply. It refuses only what no mail
// system takes: a name with a display part ("Администратор <admin@example.com>"), a host without a
// dot ("noreply@localhost") and a domain in any script ("admin@почта.рф") are addresses.
namespace mailaddress {

// The addresses of a field, split at ";" and "," outside quotes and angle brackets, each trimmed,
// empty pieces dropped.
QStringList Split(const QString& field);
// One address: an optional display part with the address in angle brackets, or the address alone.
bool IsAddress(const QString& text);
// The first piece of a list that is no address; a null text when every piece is one (or there is
// none).
QString FirstBad(const QString& field);

} // namespace mailaddress
