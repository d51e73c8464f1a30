/*
 * Gives invitation letters result lines that carry the recipient and the client's label. The
 * constructor replaces TLetter's default formats with these, and the static helpers build the same
 * lines for addresses that never reach a gateway. Both paths therefore log alike.
 */
#include "TInvitation.h"

#include "Catalogue.h"

const QString TInvitation::InvitationErrorFormat = QStringLiteral("Error:  %1s %2s - %3s");
const QString TInvitation::InvitationSentFormat = QStringLiteral("ok: %1s %2s");

QString TInvitation::InvitationNotSentFormat()
{
    return lang::tr(u"tevstrInvitationNotSentStopped");
}

TInvitation::TInvitation()
{
    ErrorFormat = InvitationErrorFormat;
    SentFormat = InvitationSentFormat;
    // Looked up per letter, so the format is in the interface language in use when the letter is
    // created.
    NotSentFormat = InvitationNotSentFormat();
}

QString TInvitation::notSentLine(const QString& recipient, const QString& label)
{
    return lang::format(InvitationNotSentFormat(), {recipient, label});
}

void TInvitation::DoNotSent()
{
    log(lang::format(NotSentFormat, {Recipient, ClientLabel}));
}

QString TInvitation::errorLine(const QString& recipient, const QString& label, const QString& text)
{
    return lang::format(InvitationErrorFormat, {recipient, label, text});
}

void TInvitation::DoError()
{
    log(lang::format(ErrorFormat, {Recipient, ClientLabel, ErrorText}));
}

void TInvitation::DoSent()
{
    log(lang::format(SentFormat, {Recipient, ClientLabel}));
}
