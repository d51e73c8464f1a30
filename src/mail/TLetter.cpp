/*
 * The base letter of a gateway's queue. Each letter copies the default result formats at
 * construction, so a subclass can swap them. The Do* hooks fill the formats with the recipient or
 * the error text and pass the line on through log.
 */
#include "TLetter.h"

#include "Catalogue.h"

const QString TLetter::DefaultErrorFormat = QStringLiteral("Error: %1s");
const QString TLetter::DefaultSentFormat = QStringLiteral("The message has been sent to \"%s\".");

QString TLetter::DefaultNotSentFormat()
{
    return lang::tr(u"tevstrLetterNotSent");
}

TLetter::TLetter()
    : ErrorFormat(DefaultErrorFormat), SentFormat(DefaultSentFormat), NotSentFormat(DefaultNotSentFormat())
{
}

TLetter::~TLetter() = default;

void TLetter::DoError()
{
    log(lang::format(ErrorFormat, {ErrorText}));
}

void TLetter::DoSent()
{
    log(lang::format(SentFormat, {Recipient}));
}

void TLetter::DoNotSent()
{
    log(lang::format(NotSentFormat, {Recipient}));
}

// Before the gateway sets OnLog, which it does when the letter is queued, result lines are
// dropped.
void TLetter::log(const QString& line) const
{
    if (OnLog)
        OnLog(line);
}
