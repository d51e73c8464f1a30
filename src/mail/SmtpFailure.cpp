#include "SmtpFailure.h"

#include "DbHelpers.h"

namespace {

QString say(const char* russian, const char* english)
{
    return LocaleText(QString::fromUtf8(russian), QString::fromUtf8(english));
}

QString certificateReason(const SmtpFailure& f)
{
    switch (f.certificate) {
    case SmtpFailure::CertificateExpired:
        return say("срок его действия истёк", "it has expired");
    case SmtpFailure::CertificateNotYetValid:
        return say("срок его действия ещё не начался", "it is not valid yet");
    case SmtpFailure::CertificateUnknownIssuer:
        return say("его издатель неизвестен (свой УЦ компании укажите в поле файла сертификата УЦ)",
                   "its issuer is unknown (give the company's own CA in the CA file field)");
    case SmtpFailure::CertificateWrongHost:
        return say("он выдан не для сервера %1", "it was not issued for the server %1").arg(f.detail);
    case SmtpFailure::CertificateOther:
        break;
    }
    return f.detail;
}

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
        return say("Неизвестный порт \"%1\": укажите номер порта SMTP-сервера",
                   "Unknown port \"%1\": give the SMTP server's port number")
            .arg(f.detail);
    case SmtpFailure::NameNotResolved:
        return say("Имя сервера %1 не найдено: проверьте поле SMTP-сервера и службу имён (DNS)",
                   "The server name %1 could not be resolved: check the SMTP server field and the name "
                   "service "
                   "(DNS)")
            .arg(f.detail);
    case SmtpFailure::ConnectionRefused:
        return say("Сервер %1 отказал в соединении на порту %2: проверьте порт и что почтовый сервер "
                   "работает",
                   "The server %1 refused the connection on port %2: check the port and that the mail server "
                   "is "
                   "running")
            .arg(f.detail)
            .arg(f.port);
    case SmtpFailure::CannotConnect:
        return say("Нет соединения с сервером: %1", "Cannot connect to the server: %1").arg(f.detail);
    case SmtpFailure::TimedOut:
        return say("Сервер %1 не ответил вовремя: проверьте адрес, порт и сетевой экран",
                   "The server %1 did not answer in time: check the address, the port and the firewall")
            .arg(f.detail);
    case SmtpFailure::TlsHandshakeFailed:
        return say("Не удалось установить TLS-соединение (%1): проверьте флажок TLS и порт (465 - TLS, 587 - "
                   "STARTTLS)",
                   "The TLS handshake failed (%1): check the TLS setting and the port (465 for TLS, 587 for "
                   "STARTTLS)")
            .arg(f.detail);
    case SmtpFailure::CertificateRefused:
        return say("Сертификат сервера отклонён: %1; пароль не отправлен",
                   "The server's certificate was refused: %1; the password was not sent")
            .arg(certificateReason(f));
    case SmtpFailure::CaFileUnreadable:
        return say("Файл сертификата УЦ %1 не читается", "The CA file %1 cannot be read").arg(f.detail);
    case SmtpFailure::StartTlsNotOffered:
        return say(
            "Сервер не предлагает STARTTLS, а флажок \"Требовать STARTTLS\" установлен; письмо не "
            "отправлено",
            "The server does not offer STARTTLS and \"Require STARTTLS\" is on; the letter was not sent");
    case SmtpFailure::AuthenticationRefused:
        return say("Сервер отклонил вход (%1): проверьте пользователя и пароль",
                   "The server refused the sign-in (%1): check the user name and the password")
            .arg(reply(f));
    case SmtpFailure::RecipientRefused:
        return say("Сервер отклонил адрес получателя (%1)", "The server refused the recipient (%1)")
            .arg(reply(f));
    case SmtpFailure::SenderRefused:
        return say("Сервер отклонил адрес отправителя (%1): проверьте поле отправителя",
                   "The server refused the sender (%1): check the sender field")
            .arg(reply(f));
    case SmtpFailure::MessageRefused:
        return say("Сервер отклонил письмо (%1)", "The server refused the message (%1)").arg(reply(f));
    case SmtpFailure::ServerRefused:
        return say("Сервер отказал (%1)", "The server refused (%1)").arg(reply(f));
    case SmtpFailure::ConnectionLost:
        return say("Соединение с сервером прервано (%1)", "The connection to the server was lost (%1)")
            .arg(f.detail);
    case SmtpFailure::AttachmentUnreadable:
        return f.detail;
    }
    return f.detail;
}
