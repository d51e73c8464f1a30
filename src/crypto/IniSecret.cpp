/*
 * Stores a secret in an INI value, encrypted with the default pass phrase, and reads it back.
 * write encrypts through encode, changes the file's access through makeOwnerOnly and only then
 * writes the value. read passes the stored text to decode, which accepts either the hexadecimal
 * form that encode produces or an older raw form. decode answers nullopt for an empty value, for a
 * raw value that does not fit the code page, and for any decryption error.
 */
#include "IniSecret.h"

#include "Cp1251.h"
#include "CryptConfig.h"
#include "IniFile.h"
#include "TEnDeCrypt.h"

namespace crypto {

namespace {

// The hexadecimal form of a whole number of cipher blocks.
bool isHexForm(const QString& text)
{
    // One block is 16 hex digits, so a value of, say, 24 hex digits cannot be whole blocks and
    // takes the raw route.
    if (text.isEmpty() || text.size() % 16 != 0)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f')))
            return false;
    }
    return true;
}

} // namespace

QString IniSecret::encode(const QString& secret, const QString& passPhrase)
{
    TEnDeCrypt crypt;
    crypt.SetPassPhrase(passPhrase);
    return crypt.EncryptText(secret, false, true);
}

std::optional<QString> IniSecret::decode(const QString& stored, const QString& passPhrase)
{
    if (stored.isEmpty())
        return std::nullopt;
    TEnDeCrypt crypt;
    crypt.SetPassPhrase(passPhrase);
    QString secret;
    // Hex text is decrypted with the same flags encode used; any other text is taken as the raw
    // form.
    if (isHexForm(stored)) {
        secret = crypt.DecryptText(stored, false, true);
    } else {
        // An old raw value: the INI reader gave us the code-page bytes as characters.
        bool lossless = true;
        const QByteArray bytes = lang::toCp1251(stored, &lossless);
        // A character with no place in the code page means the value cannot be raw cipher bytes,
        // so it is refused rather than decrypted into garbage.
        if (!lossless)
            return std::nullopt;
        // fromLatin1 turns each byte into one character of value 0 to 255, so the cipher bytes
        // reach DecryptText unchanged.
        secret = crypt.DecryptText(QString::fromLatin1(bytes), false, false);
    }
    // Failure shows only through LastError and not through the result, so it is checked once after
    // either route.
    if (!crypt.LastError().isEmpty())
        return std::nullopt;
    return secret;
}

void IniSecret::write(lang::IniFile& ini, const QString& section, const QString& key, const QString& secret)
{
    const QString stored = encode(secret, CryptConfig::defaultPassPhrase());
    if (stored.isEmpty())
        throw lang::IniError(
            QStringLiteral("Cannot encrypt the value of %1 for %2").arg(key, ini.path()).toStdString());
    // The file's access is changed before the encrypted value lands in it.
    lang::makeOwnerOnly(ini.path());
    ini.writeString(section, key, stored);
}

std::optional<QString> IniSecret::read(const lang::IniFile& ini, const QString& section, const QString& key)
{
    return decode(ini.readString(section, key), CryptConfig::defaultPassPhrase());
}

} // namespace crypto
