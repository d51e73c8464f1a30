/*
 * Converts between the exchange settings and the key and text pairs of the settings store. Keys()
 * fixes the write order and Values() builds the texts at the same positions, so the two are paired
 * by index. Read() fetches each key through a callback and falls back to the field's default when
 * the text is empty or unusable. Write() feeds the pairs of Values() to a writer in order. Login
 * and password fields pass through ScrambleText::Apply both when read and when written.
 * ExchangeAccount picks the account name the services sign in with.
 */
#include "ExchangeParams.h"

#include "ScrambleText.h"

namespace {

int integer(const QString& text, int def)
{
    // Trimmed decimal text: " 42 " gives 42, while "4x" or an empty text gives def.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : def;
}

QString flag(bool on)
{
    // Flags are stored as "1" or "0".
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

const QList<const char*>& ExchangeParams::Keys()
{
    // Values() lists its texts in exactly this order; a new key needs its text at the same index
    // there, or keys and texts are paired wrongly.
    static const QList<const char*> keys = {"ServerNameWeb",
                                            "ShemaWeb",
                                            "IntervalWeb",
                                            "IntervalWebInSrvc",
                                            "FolderOutWeb",
                                            "FolderWebExport",
                                            "FolderWebImport",
                                            "FolderSharing",
                                            "FolderWebInSrvc",
                                            "TypeChange",
                                            "OraHomeWeb",
                                            "WebExtendedLogs",
                                            "GenerateLogin",
                                            "PasswordIsLogin",
                                            "CardGrNumToLogin",
                                            "GenerateLoginForFirm",
                                            "CardGrNumToLoginFirm",
                                            "CheckTrnExists",
                                            "Pop3Enable",
                                            "TimeOutIntervalWeb",
                                            "TimeOutCountWeb",
                                            "SMTPUseAuthentication",
                                            "SMTPPort",
                                            "SMTPServer",
                                            "SMTPLogin",
                                            "SMTPPass",
                                            "SMTPSender",
                                            "POP3Port",
                                            "POP3Server",
                                            "POP3Login",
                                            "POP3Pass",
                                            "POP3Get",
                                            "CheckEmailThreadSeparate",
                                            "UrgentRepeatTime",
                                            "UrgentRepeatTimeHMS",
                                            "SAVE_TO_BACKUP",
                                            "SMTPSsl",
                                            "POP3Ssl"};
    return keys;
}

// A character outside the Basic Multilingual Plane, such as an emoji, takes two UTF-16 units but
// counts 1 here.
qsizetype ExchangeParams::StoredLength(const QString& value)
{
    // The store counts characters, not UTF-16 units.
    return value.toUcs4().size();
}

ExchangeParams ExchangeParams::Read(const std::function<QString(const QString&)>& value,
                                    const QString& server, const QString& scheme, int oraHome)
{
    // The connection fields come from the caller, not from the store, although Values() writes
    // them too.
    ExchangeParams p;
    p.ServerNameWeb = server;
    p.ShemaWeb = scheme;
    p.OraHomeWeb = oraHome;
    // An empty text means the default, so a cleared FolderWebImport reads as "Import".
    auto text = [&](const char* key, const QString& def) {
        const QString v = value(QString::fromLatin1(key));
        return v.isEmpty() ? def : v;
    };
    auto number = [&](const char* key, int def) { return integer(value(QString::fromLatin1(key)), def); };
    // Only exactly "1" after trimming is true; "2", "true" or an empty text read as false, so
    // these flags default off.
    auto onlyOne = [&](const char* key) {
        return value(QString::fromLatin1(key)).trimmed() == QLatin1String("1");
    };
    // Any nonzero integer is true and unparsable text gives the default: "2" is true, and "x" for
    // GenerateLogin gives true.
    auto numericFlag = [&](const char* key, bool def) { return number(key, def ? 1 : 0) != 0; };

    // The defaults passed are the fields' own initial values, so the header's initialisers are the
    // store's defaults.
    p.IntervalWeb = number("IntervalWeb", p.IntervalWeb);
    p.IntervalWebInSrvc = number("IntervalWebInSrvc", p.IntervalWebInSrvc);
    p.FolderWebImport = text("FolderWebImport", p.FolderWebImport);
    p.FolderSharing = text("FolderSharing", p.FolderSharing);
    p.FolderWebExport = text("FolderWebExport", p.FolderWebExport);
    // These two default to empty, so a missing key leaves no folder name.
    p.FolderWebInSrvc = text("FolderWebInSrvc", {});
    p.FolderOutWeb = text("FolderOutWeb", {});
    p.WebExtendedLogs = onlyOne("WebExtendedLogs");
    p.GenerateLogin = numericFlag("GenerateLogin", true);
    // Only 1 selects it; any other number, such as 2, falls back to 0.
    p.CardGrNumToLogin = number("CardGrNumToLogin", 0) == 1 ? 1 : 0;
    p.PasswordIsLogin = numericFlag("PasswordIsLogin", false);
    p.GenerateLoginForFirm = numericFlag("GenerateLoginForFirm", true);
    p.CardGrNumToLoginFirm = number("CardGrNumToLoginFirm", 0) == 1 ? 1 : 0;
    p.CheckTrnExists = numericFlag("CheckTrnExists", false);
    p.Pop3Enable = numericFlag("Pop3Enable", false);
    p.CheckEmailThreadSeparate = numericFlag("CheckEmailThreadSeparate", true);
    p.SAVE_TO_BACKUP = onlyOne("SAVE_TO_BACKUP");
    p.SMTPServer = text("SMTPServer", {});
    p.SMTPPort = number("SMTPPort", 25);
    p.SMTPUseAuthentication = numericFlag("SMTPUseAuthentication", false);
    // Values() applies the same ScrambleText::Apply on the way back to the store.
    p.SMTPLogin = ScrambleText::Apply(text("SMTPLogin", {}));
    p.SMTPPass = ScrambleText::Apply(text("SMTPPass", {}));
    p.SMTPSender = text("SMTPSender", {});
    p.SMTPSsl = onlyOne("SMTPSsl");
    p.POP3Server = text("POP3Server", {});
    p.POP3Port = number("POP3Port", 110);
    p.POP3Login = ScrambleText::Apply(text("POP3Login", {}));
    p.POP3Pass = ScrambleText::Apply(text("POP3Pass", {}));
    p.POP3Get = text("POP3Get", {});
    p.POP3Ssl = onlyOne("POP3Ssl");
    p.TimeOutIntervalWeb = number("TimeOutIntervalWeb", 90);
    // Out-of-range counts are brought into 0..kMaxTimeOutCount: 25 becomes 10 and -1 becomes 0.
    // Values() clamps again on write.
    p.TimeOutCountWeb = std::clamp(number("TimeOutCountWeb", 3), 0, kMaxTimeOutCount);
    // These three are kept as text and never parsed.
    p.TypeChange = text("TypeChange", p.TypeChange);
    p.UrgentRepeatTime = text("UrgentRepeatTime", p.UrgentRepeatTime);
    p.UrgentRepeatTimeHMS = text("UrgentRepeatTimeHMS", p.UrgentRepeatTimeHMS);
    return p;
}

QList<QPair<QString, QString>> ExchangeParams::Values() const
{
    auto n = [](int v) { return QString::number(v); };
    // One entry per key of Keys(), at the same position; numbers go out in decimal and flags as
    // "1" or "0".
    const QList<QString> values = {
        ServerNameWeb,
        ShemaWeb,
        n(IntervalWeb),
        n(IntervalWebInSrvc),
        FolderOutWeb,
        FolderWebExport,
        FolderWebImport,
        FolderSharing,
        FolderWebInSrvc,
        TypeChange,
        n(OraHomeWeb),
        flag(WebExtendedLogs),
        flag(GenerateLogin),
        flag(PasswordIsLogin),
        n(CardGrNumToLogin),
        flag(GenerateLoginForFirm),
        n(CardGrNumToLoginFirm),
        flag(CheckTrnExists),
        flag(Pop3Enable),
        n(TimeOutIntervalWeb),
        n(std::clamp(TimeOutCountWeb, 0, kMaxTimeOutCount)),
        flag(SMTPUseAuthentication),
        n(SMTPPort),
        SMTPServer,
        ScrambleText::Apply(SMTPLogin),
        ScrambleText::Apply(SMTPPass),
        SMTPSender,
        n(POP3Port),
        POP3Server,
        ScrambleText::Apply(POP3Login),
        ScrambleText::Apply(POP3Pass),
        POP3Get,
        flag(CheckEmailThreadSeparate),
        UrgentRepeatTime,
        UrgentRepeatTimeHMS,
        flag(SAVE_TO_BACKUP),
        flag(SMTPSsl),
        flag(POP3Ssl),
    };
    QList<QPair<QString, QString>> pairs;
    const QList<const char*>& keys = Keys();
    // Each key is paired with the text at its own index.
    for (qsizetype i = 0; i < keys.size(); ++i)
        pairs.append({QString::fromLatin1(keys[i]), values[i]});
    return pairs;
}

void ExchangeParams::Write(const std::function<void(const QString&, const QString&)>& write) const
{
    // Values() is built anew on each call, so every field edited before the call is written.
    for (const auto& [key, value] : Values())
        write(key, value);
}

QString ExchangeAccount(const QString& defaultUser)
{
    // A blank or whitespace-only user gives the built-in account name.
    const QString user = defaultUser.trimmed();
    return user.isEmpty() ? QStringLiteral("TEVWEBEXPORTLOGIN") : user;
}
