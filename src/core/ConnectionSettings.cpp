/*
 * Reads and writes the settings file through one lang::IniFile reference, by section. Connection
 * values live in CONNECTION, the interface language in LANG_REFERENCE, schemes in SCHEMES and the
 * last emitent in CLIENT_CONFIGS. Each getter passes its own default to the reader, so a missing
 * key yields that default. The saved password goes through crypto::IniSecret, and scheme names
 * have a static check with a matching refusal text.
 */
#include "ConnectionSettings.h"

#include "DbHelpers.h"
#include "IniFile.h"
#include "IniSecret.h"

namespace {

// Built once from the class constant, so every CONNECTION access below uses the same section text.
const QString kConnection = QString::fromLatin1(ConnectionSettings::kConnection);

// The on/off keys of CONNECTION count as on only for the integer 1.
bool isOne(const lang::IniFile& ini, const char* key, int def)
{
    // Only exactly 1 counts as on, so a stored 2 or 0 is off. A missing key falls back to def,
    // which makes show_connect_setup on by default and the other switches off.
    return ini.readInteger(kConnection, QString::fromLatin1(key), def) == 1;
}

} // namespace

QString ConnectionSettings::server() const
{
    return mIni.readString(kConnection, QStringLiteral("server"), QString::fromLatin1(kDefaultServer));
}

void ConnectionSettings::setServer(const QString& server)
{
    mIni.writeString(kConnection, QStringLiteral("server"), server);
}

QString ConnectionSettings::user() const
{
    return mIni.readString(kConnection, QStringLiteral("user"), QString::fromLatin1(kDefaultUser));
}

void ConnectionSettings::setUser(const QString& user)
{
    mIni.writeString(kConnection, QStringLiteral("user"), user);
}

int ConnectionSettings::home() const
{
    return mIni.readInteger(kConnection, QStringLiteral("home"), kDefaultHome);
}

void ConnectionSettings::setHome(int home)
{
    mIni.writeInteger(kConnection, QStringLiteral("home"), home);
}

QString ConnectionSettings::savedPassword() const
{
    // A nullopt from IniSecret::read becomes empty text, so callers cannot tell "none saved" from
    // "not decryptable".
    return crypto::IniSecret::read(mIni, kConnection, QStringLiteral("password")).value_or(QString());
}

void ConnectionSettings::setSavedPassword(const QString& password)
{
    // Hexadecimal text has no blanks or quotes to protect, so it goes in as it is; the reader still
    // drops one pair of enclosing quotes, which old quoted raw values need.
    crypto::IniSecret::write(mIni, kConnection, QStringLiteral("password"), password);
}

bool ConnectionSettings::autoConnect() const
{
    return isOne(mIni, "auto_connect", 0);
}

void ConnectionSettings::setAutoConnect(bool on)
{
    mIni.writeBool(kConnection, QStringLiteral("auto_connect"), on);
}

bool ConnectionSettings::separateManage() const
{
    return isOne(mIni, "separate_manage", 0);
}

int ConnectionSettings::lastManagerId() const
{
    // -1 when the key is missing.
    return mIni.readInteger(kConnection, QStringLiteral("last_manager_id"), -1);
}

void ConnectionSettings::setLastManagerId(int id)
{
    mIni.writeInteger(kConnection, QStringLiteral("last_manager_id"), id);
}

bool ConnectionSettings::showConnectSetup() const
{
    return isOne(mIni, "show_connect_setup", 1);
}

QString ConnectionSettings::defaultUser() const
{
    return mIni.readString(kConnection, QStringLiteral("default_user"));
}

bool ConnectionSettings::hasLanguageSection() const
{
    return mIni.sectionExists(QString::fromLatin1(kLangReference));
}

int ConnectionSettings::languageId() const
{
    return mIni.readInteger(QString::fromLatin1(kLangReference), QStringLiteral("CurrentLanguageId"),
                            kDefaultLanguageId);
}

void ConnectionSettings::setLanguageId(int id)
{
    mIni.writeInteger(QString::fromLatin1(kLangReference), QStringLiteral("CurrentLanguageId"), id);
}

bool ConnectionSettings::isSchemeName(const QString& name)
{
    // An empty name, or one of 64 characters, is refused before any character is examined.
    if (name.isEmpty() || name.size() > kMaxSchemeName)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
        // The first character must be a Latin letter; later ones may also be a digit, "_" or "$".
        // So "A1_$" passes, "1A" and "_A" fail at index 0, and a non-ASCII letter fails in any
        // position.
        if (!letter && (i == 0 || !other))
            return false;
    }
    return true;
}

QString ConnectionSettings::schemeNameRefusal(const QString& name)
{
    // LocaleText receives a Russian and an English text carrying the same name and limit.
    return LocaleText(
        QStringLiteral("Название схемы \"%1\" недопустимо: оно начинается с латинской буквы и "
                       "состоит из латинских букв, цифр и знаков \"_\" и \"$\" (не более %2 "
                       "символов).")
            .arg(name)
            .arg(kMaxSchemeName),
        QStringLiteral("The scheme name \"%1\" is not allowed: it begins with a Latin letter and "
                       "consists of Latin letters, digits, \"_\" and \"$\" (at most %2 "
                       "characters).")
            .arg(name)
            .arg(kMaxSchemeName));
}

QStringList ConnectionSettings::schemes() const
{
    return mIni.readSection(QString::fromLatin1(kSchemes));
}

QString ConnectionSettings::flaggedScheme() const
{
    const QString section = QString::fromLatin1(kSchemes);
    for (const QString& scheme : mIni.readSection(section)) {
        // Here the flag is read with readBool, unlike the exact-1 test of the CONNECTION switches;
        // if two flags are set, file order decides which one is returned.
        if (mIni.readBool(section, scheme))
            return scheme;
    }
    return {};
}

void ConnectionSettings::setActiveScheme(const QString& scheme)
{
    const QString section = QString::fromLatin1(kSchemes);
    // The section is read only when it exists. The given scheme is then written as true, which
    // adds it as a key if it was absent. For example, A=1 and B=0 with setActiveScheme("C") leave
    // A and B false and C true.
    if (mIni.sectionExists(section)) {
        for (const QString& key : mIni.readSection(section))
            mIni.writeBool(section, key, false);
    }
    mIni.writeBool(section, scheme, true);
}

void ConnectionSettings::addScheme(const QString& scheme)
{
    // Adding an existing scheme writes its flag to false, which also clears it if it was the
    // active one.
    mIni.writeBool(QString::fromLatin1(kSchemes), scheme, false);
}

void ConnectionSettings::removeScheme(const QString& scheme)
{
    mIni.deleteKey(QString::fromLatin1(kSchemes), scheme);
}

int ConnectionSettings::lastSelectedEmitent() const
{
    // -1 when no emitent has been stored.
    return mIni.readInteger(QString::fromLatin1(kClientConfigs), QStringLiteral("LAST_SELECTED_EM"), -1);
}

void ConnectionSettings::setLastSelectedEmitent(int emitentId)
{
    mIni.writeInteger(QString::fromLatin1(kClientConfigs), QStringLiteral("LAST_SELECTED_EM"), emitentId);
}
