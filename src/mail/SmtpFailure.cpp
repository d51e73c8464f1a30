/*
 * Turns an SmtpFailure into a sentence for the administrator. SmtpFailureText picks a catalogue
 * text by reason and fills it with the detail, the port, a certificate reason or the server's
 * reply. Other and AttachmentUnreadable have no text of their own, so their detail is passed
 * through unchanged.
 */
#include "SmtpFailure.h"

#include "Catalogue.h"

namespace {

// Only the certificate kinds with a text of their own are translated. CertificateOther, and any
// value outside the enum, falls through to the detail, which then holds the TLS library's text.
QString certificateReason(const SmtpFailure& f)
{
    switch (f.certificate) {
    case SmtpFailure::CertificateExpired:
        return lang::tr(u"tevstrCertificateExpired");
    case SmtpFailure::CertificateNotYetValid:
        return lang::tr(u"tevstrCertificateNotYetValid");
    case SmtpFailure::CertificateUnknownIssuer:
        return lang::tr(u"tevstrIssuerUnknown");
    case SmtpFailure::CertificateWrongHost:
        // For a wrong host the detail is the host, so it fills the text's placeholder.
        return lang::tr(u"tevstrCertificateWrongHost").arg(f.detail);
    case SmtpFailure::CertificateOther:
        break;
    }
    return f.detail;
}

// The server's reply with its code in front: code 550 and detail "mailbox unavailable" give "550
// mailbox unavailable". A code of 0 or below gives the detail alone.
QString reply(const SmtpFailure& f)
{
    return f.code > 0 ? QString::number(f.code) + QLatin1Char(' ') + f.detail : f.detail;
}

} // namespace

QString SmtpFailureText(const SmtpFailure& f)
{
    switch (f.reason) {
    case SmtpFailure::Other:
        return f.detail;
    case SmtpFailure::UnknownPort:
        return lang::tr(u"tevstrUnknownPort").arg(f.detail);
    case SmtpFailure::NameNotResolved:
        return lang::tr(u"tevstrServerNameNotResolved").arg(f.detail);
    case SmtpFailure::ConnectionRefused:
        // The first arg fills the text's first placeholder with the host, the second fills the
        // next one with the port.
        return lang::tr(u"tevstrServerRefusedConnection").arg(f.detail).arg(f.port);
    case SmtpFailure::CannotConnect:
        return lang::tr(u"tevstrCannotConnectServer").arg(f.detail);
    case SmtpFailure::TimedOut:
        return lang::tr(u"tevstrServerTimedOut").arg(f.detail);
    case SmtpFailure::TlsHandshakeFailed:
        return lang::tr(u"tevstrTlsHandshakeFailed").arg(f.detail);
    case SmtpFailure::CertificateRefused:
        // The certificate's reason is worded first and then put into the refusal text.
        return lang::tr(u"tevstrCertificateRefused").arg(certificateReason(f));
    case SmtpFailure::CaFileUnreadable:
        return lang::tr(u"tevstrCaFileUnreadable").arg(f.detail);
    case SmtpFailure::StartTlsNotOffered:
        return lang::tr(u"tevstrStartTlsNotOffered");
    case SmtpFailure::AuthenticationRefused:
        return lang::tr(u"tevstrServerRefusedSignIn").arg(reply(f));
    case SmtpFailure::RecipientRefused:
        return lang::tr(u"tevstrServerRefusedRecipient").arg(reply(f));
    case SmtpFailure::SenderRefused:
        return lang::tr(u"tevstrServerRefusedSender").arg(reply(f));
    case SmtpFailure::MessageRefused:
        return lang::tr(u"tevstrServerRefusedMessage").arg(reply(f));
    case SmtpFailure::ServerRefused:
        return lang::tr(u"tevstrServerRefused").arg(reply(f));
    case SmtpFailure::ConnectionLost:
        return lang::tr(u"tevstrConnectionLost").arg(f.detail);
    case SmtpFailure::AttachmentUnreadable:
        return f.detail;
    }
    // Every listed reason returns inside the switch, so only a value outside the enum ends up
    // here.
    return f.detail;
}
