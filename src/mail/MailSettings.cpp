/*
 * Maps the mail settings to and from the file's mail and content sections as text, with flags
 * stored as "1"/"0" or "YES"/"NO" and everything else as plain strings. read() takes its defaults
 * from the k-constants and the subject default from the translated catalogue. write() makes the
 * file owner-only before a non-empty password is written, then writes each key in turn.
 */
#include "MailSettings.h"

#include "Catalogue.h"
#include "IniFile.h"

namespace {

QString l1(const char* text)
{
    return QString::fromLatin1(text);
}

QString mail(const lang::IniFile& ini, const char* key, const char* def = "")
{
    return ini.readString(l1(MailSettings::kMailSection), l1(key), l1(def));
}

} // namespace

MailSettings MailSettings::read(const lang::IniFile& ini)
{
    MailSettings s;
    // Only the exact text 1 sets these flags; toUpper does not change digits, while authRequired's
    // YES matches in any letter case.
    s.saveOnExit = mail(ini, kSaveOnExit, kDefaultSaveOnExit).toUpper() == QLatin1String("1");
    s.authRequired = mail(ini, kAuthRequired, kDefaultAuthRequired).toUpper() == QLatin1String("YES");
    s.tls = mail(ini, kTls, kDefaultTls) == QLatin1String("1");
    s.requireStartTls = mail(ini, kRequireStartTls, kDefaultRequireStartTls) == QLatin1String("1");
    s.verifyCertificate = mail(ini, kVerifyCertificate, kDefaultVerifyCertificate) == QLatin1String("1");
    s.caFile = mail(ini, kCaFile);
    s.authUser = mail(ini, kAuthUser);
    s.authPassword = mail(ini, kAuthPassword);
    s.mailSender = mail(ini, kMailSender);
    s.smtpHost = mail(ini, kSmtpHost);
    // The port stays text, so a value that is not a number is kept as read.
    s.smtpPort = mail(ini, kSmtpPort, kDefaultPort);
    s.subject = ini.readString(l1(kContentSection), l1(kSubject), lang::tr(u"rstrSubject"));
    return s;
}

void MailSettings::writeSaveOnExit(lang::IniFile& ini, bool on)
{
    ini.writeString(l1(kMailSection), l1(kSaveOnExit), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void MailSettings::write(lang::IniFile& ini) const
{
    // The SMTP password is kept in clear: nobody but the file's owner may read it.
    if (!authPassword.isEmpty())
        lang::makeOwnerOnly(ini.path());
    // Outside an IniFile::Batch each writeString below rewrites the file on its own; any of them
    // may throw IniError after the earlier keys are already written.
    const QString section = l1(kMailSection);
    ini.writeString(section, l1(kAuthRequired), authRequired ? QStringLiteral("YES") : QStringLiteral("NO"));
    ini.writeString(section, l1(kTls), tls ? QStringLiteral("1") : QStringLiteral("0"));
    ini.writeString(section, l1(kRequireStartTls),
                    requireStartTls ? QStringLiteral("1") : QStringLiteral("0"));
    ini.writeString(section, l1(kVerifyCertificate),
                    verifyCertificate ? QStringLiteral("1") : QStringLiteral("0"));
    ini.writeString(section, l1(kCaFile), caFile);
    ini.writeString(section, l1(kAuthUser), authUser);
    ini.writeString(section, l1(kAuthPassword), authPassword);
    ini.writeString(section, l1(kMailSender), mailSender);
    ini.writeString(section, l1(kSmtpHost), smtpHost);
    ini.writeString(section, l1(kSmtpPort), smtpPort);
    ini.writeString(l1(kContentSection), l1(kSubject), subject);
}
