#pragma once

#include <QString>

// Why a connection or a letter failed, as the worker thread found it; worded on the GUI thread in
// the interface language.
struct SmtpFailure
{
    enum Reason
    {
        Other,              // detail: the transport's own text
        UnknownPort,        // detail: the port as given
        NameNotResolved,    // detail: the host
        ConnectionRefused,  // detail: the host, port: the port
        CannotConnect,      // detail: the system's text
        TimedOut,           // detail: the host
        TlsHandshakeFailed, // detail: the TLS library's text
        CertificateRefused, // certificate: why; detail: the host or the TLS library's text
        CaFileUnreadable,   // detail: the file
        StartTlsNotOffered,
        AuthenticationRefused, // code, detail: the server's reply
        RecipientRefused,      // code, detail: the server's reply
        SenderRefused,         // code, detail: the server's reply
        MessageRefused,        // code, detail: the server's reply
        ServerRefused,         // code, detail: the server's reply to anything else
        ConnectionLost,        // detail: the transport's own text
        AttachmentUnreadable,  // detail: the builder's text
    };
    enum Certificate
    {
        CertificateOther,
        CertificateExpired,
        CertificateNotYetValid,
        CertificateUnknownIssuer,
        CertificateWrongHost,
    };

    Reason reason = Other;
    Certificate certificate = CertificateOther;
    int code = 0; // the server's reply code, or the transport's error number
    int port = 0;
    QString detail;
};

// The failure in words an administrator can act on, in the interface language.
QString SmtpFailureText(const SmtpFailure& failure);
