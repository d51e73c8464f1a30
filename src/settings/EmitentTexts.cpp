/*
 * Builds the messages the emitent windows share from catalogue texts through lang::tr, filling
 * their placeholders with arg.
 */
#include "EmitentTexts.h"

#include "Catalogue.h"

namespace emitenttext {

QString tooLong(const QString& what, int maxLength)
{
    // A label such as "E-mail:" loses its trailing colon, giving "E-mail".
    QString name = what.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return lang::tr(u"tevstrAtMostCharacters").arg(name).arg(maxLength);
}

QString badAddress(const QString& address)
{
    return lang::tr(u"tevstrNotEmailAddress").arg(address);
}

QString badVat()
{
    return lang::tr(u"tevstrVatOutOfRange");
}

QString writeFailed(const QString& error)
{
    return lang::tr(u"tevstrChangesNotSaved").arg(error);
}

} // namespace emitenttext
