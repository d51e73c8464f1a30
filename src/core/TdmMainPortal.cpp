// The data module's operations on the portal: settings store, version, service hosts, passwords
// and the visibility switches of emitents and acquirers.
#include "ComputerName.h"
#include "DbHelpers.h"
#include "Package.h"
#include "PasswordSecurity.h"
#include "Query.h"
#include "Script.h"
#include "ServiceManager.h"
#include "Session.h"
#include "StoredProc.h"
#include "TdmMain.h"
#include "Transaction.h"

#include <exception>

namespace {
// Setting names are cut to their first 20 characters on both read and write, so two keys that
// agree in their first 20 characters read and write the same setting.
constexpr int kConfigKeyLength = 20;
constexpr int kConfigValueLength = 255;
} // namespace

void TdmMain::BindToSession()
{
    fSetSession(this, mSession);
    fSetShema(this, mActiveScheme);
}

// Opens the settings query on first use and leaves it open, then scans its fetched rows for the
// truncated name. It returns the first matching row's value, or a null QString when no row
// matches. Values come from the rows as last fetched, which is why SetConfigValue refreshes the
// query after a write.
QString TdmMain::GetConfigValue(const QString& key)
{
    db::Query* q = mQueries->oqTEVConfigs;
    if (!q->isOpen())
        q->open();
    const QString name = key.left(kConfigKeyLength);
    const int nameColumn = q->fieldIndex(QStringLiteral("PARAM_NAME"));
    const int valueColumn = q->fieldIndex(QStringLiteral("PARAM_VAL"));
    for (int row = 0; row < q->recordCount(); ++row)
        if (q->value(row, nameColumn).toString() == name)
            return q->value(row, valueColumn).toString();
    return {};
}

void TdmMain::SetConfigValue(const QString& key, const QString& value)
{
    const QString name = key.left(kConfigKeyLength);
    // The store holds 255 characters: a longer value is refused whole, never cut.
    const qsizetype length = value.toUcs4().size();
    if (length > kConfigValueLength)
        throw db::OraError(12899, QStringLiteral("ORA-12899: value too large for column \"PARAM_VAL\" of "
                                                 "setting \"%1\" (actual: %2, maximum: %3)")
                                      .arg(name)
                                      .arg(length)
                                      .arg(kConfigValueLength));
    db::StoredProc* sp = mQueries->ospSetTEVConfigs;
    db::inTransaction(*mSession, [&] {
        sp->setParam(QStringLiteral("P_PARAM_NAME"), name);
        sp->setParam(QStringLiteral("P_PARAM_VAL"), value);
        sp->execProc();
    });
    // Only an open query needs re-reading, so that the next GetConfigValue sees the new value; a
    // closed one is opened afresh on its next read.
    if (mQueries->oqTEVConfigs->isOpen())
        mQueries->oqTEVConfigs->refresh();
}

// Opens the query, takes VERSION from the row it stands on (a null QString when there are no rows)
// and closes the query on both paths. A failure is rethrown unchanged after the close.
QString TdmMain::GetDBVersion()
{
    db::Query* q = mQueries->oqDBVersion;
    try {
        q->open();
        const QString version = q->isEmpty() ? QString() : q->asString(QStringLiteral("VERSION"));
        q->close();
        return version;
    } catch (...) {
        q->close();
        throw;
    }
}

// Returns the stored host when it has non-blank text, or when this machine reports no binary path
// for the named service; that result may be blank. Otherwise the service is installed here but no
// host is stored, so the computer's name is stored upper-cased and returned. For example, with an
// empty setting, an installed service and a computer named build01, "BUILD01" is written and the
// next call reads it back.
QString TdmMain::serviceHost(const char* settingKey, const char* serviceName)
{
    const QString key = QString::fromLatin1(settingKey);
    const QString host = GetConfigValue(key);
    if (!host.trimmed().isEmpty() || ServiceBinaryPath(QString::fromLatin1(serviceName)).trimmed().isEmpty())
        return host;
    const QString computer = ComputerName().toUpper();
    SetConfigValue(key, computer);
    return computer;
}

QString TdmMain::GetServiceHostIn()
{
    return serviceHost("PC_SRV_NAME_WEB_IN", "srvTEVWebInSrvc");
}

QString TdmMain::GetServiceHostOut()
{
    return serviceHost("PC_SRV_NAME_WEB_OUT", "srvTEVWebOutSrvc");
}

// No input parameters are set; the generated password is the procedure's RESULT output read as a
// string.
QString TdmMain::GenerateLoginPassword()
{
    db::StoredProc* sp = mQueries->ospGeneratePassword;
    sp->execProc();
    return sp->paramByName(QStringLiteral("RESULT")).asString();
}

QString TdmMain::CheckPasswordSecurity(const QString& password)
{
    db::StoredProc* sp = mQueries->ospCheckPasswordSecurity;
    sp->setParam(QStringLiteral("P_PASSWORD"), password);
    sp->execProc();
    // The procedure answers with a code in RESULT, and MessageForCode turns that code into the
    // text returned to the caller.
    return PasswordSecurity::MessageForCode(sp->paramByName(QStringLiteral("RESULT")).asString());
}

bool TdmMain::PasswordCheckEnabled()
{
    return PasswordSecurity::CheckEnabled(GetConfigValue(QStringLiteral("ADV_PASS_SECUR")));
}

void TdmMain::SetLoginPassword(int loginId, const QString& password, bool temporary)
{
    db::StoredProc* sp = mQueries->ospUpdateLoginPassword;
    db::inTransaction(*mSession, [&] {
        sp->setParam(QStringLiteral("P_TEV_ID"), loginId);
        sp->setParam(QStringLiteral("P_TEV_PASSWORD"), password);
        // The procedure takes the temporary flag as the integer 1 or 0.
        sp->setParam(QStringLiteral("P_IS_TEMP_PASSWORD"), temporary ? 1 : 0);
        sp->execProc();
    });
}

void TdmMain::ChangeUserPassword(const QString& password, const QString& user)
{
    // ALTER USER is durable at once, as Oracle's DDL is. Oracle also commits whatever the session
    // had pending; here the change runs on a short-lived connection of its own instead, so the
    // session's uncommitted work is neither committed by it nor able to undo it by a rollback.
    if (!mSession->connected())
        throw db::OraError(3114, ConnectErrorText(3114));
    // The private session signs in as the same account on the same server, using the main
    // session's current password and home number, which is why the main session must be connected
    // first.
    db::Session own;
    own.setServer(mSession->server());
    own.setUsername(mSession->username());
    own.setPassword(mSession->password());
    own.setHomeNumber(mSession->homeNumber());
    // The message is replaced only when ConnectErrorText has text for the code; a null result
    // keeps the server's own message.
    own.setErrorHook([](db::Session&, db::OraError& error) {
        const QString text = ConnectErrorText(error.code());
        if (!text.isNull())
            error.setMessage(text);
    });
    own.connectAttempt();

    db::Script* script = mQueries->oscrChangePassword;
    // Gives the script back its previous session when the scope ends, including when setting the
    // macros, executing or disconnecting throws.
    struct SessionBack
    {
        db::Script* script;
        db::Session* session;
        ~SessionBack() { script->setSession(session); }
    } back{script, script->session()};
    script->setSession(&own);
    script->setMacro(QStringLiteral("User"), user);
    // A double quote inside is doubled, or it would end the quoted password early.
    QString quoted = password;
    // For example, ab"c becomes "ab""c" once it is wrapped in quotes.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    script->setMacro(QStringLiteral("new_password"), QLatin1Char('"') + quoted + QLatin1Char('"'));
    db::inTransaction(own, [&] { script->execute(); });
    own.disconnect();
    // A later reconnect (or the next change) signs in with what the server now expects.
    if (user.trimmed().compare(mSession->username().trimmed(), Qt::CaseInsensitive) == 0)
        mSession->setPassword(password);
}

// Maps 0 to 1 and 1 to 0, steps values above 1 down by one (3 becomes 2), and reflects negatives
// (-1 becomes 2).
int TdmMain::SwapFlag(int current)
{
    return current >= 1 ? current - 1 : 1 - current;
}

// A value above 1 means toggle: the current row's ISVISIBLE is swapped, with null counting as 0 so
// it becomes 1. Any other value is passed on as given. Only the current row is written, nothing is
// done on a closed or empty dataset, and the dataset is not re-read; callers that need the new
// state wrap this in rereadAfter.
void TdmMain::setVisibility(db::Dataset* dataset, int value)
{
    if (!dataset->isOpen() || dataset->isEmpty())
        return;
    const QVariant shown = dataset->value(QStringLiteral("ISVISIBLE"));
    const int v = value > 1 ? SwapFlag(shown.isNull() ? 0 : shown.toInt()) : value;
    const QVariant id = dataset->value(QStringLiteral("EMITENT_ID_WEB"));
    db::inTransaction(*mSession, [&] {
        mQueries->TEV_UTILS->execProc(QStringLiteral("SET_POS_VISIBLE"), {id, v});
    });
}

// Remembers the record number, runs the write and then re-reads the list even when the write
// failed, so the grid shows what the database now holds. The cursor returns to the same position,
// which is not necessarily the same row if the order changed. The write's error takes precedence;
// a re-read error is rethrown only when the write succeeded.
void TdmMain::rereadAfter(db::Query* list, const std::function<void()>& write)
{
    const int recNo = list->recNo();
    std::exception_ptr failure;
    try {
        write();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        list->refresh();
        list->setRecNo(recNo);
    } catch (...) {
        // A lost connection fails the re-read too: the write's error says it.
        if (!failure)
            throw;
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TdmMain::SetAcquirerVisibility(int value)
{
    setVisibility(mQueries->oqEmitentPos, value);
}

// Applies the setVisibility rule to every fetched row. With value 2 each row flips its own flag,
// so rows holding 1, 0 and null become 0, 1 and 1. The list itself is not re-read.
void TdmMain::SetEveryAcquirerVisibility(int value)
{
    db::Query* q = mQueries->oqEmitentPos;
    if (!q->isOpen() || q->isEmpty())
        return;
    const int visible = q->fieldIndex(QStringLiteral("ISVISIBLE"));
    const int id = q->fieldIndex(QStringLiteral("EMITENT_ID_WEB"));
    // All rows or none: a failure part-way leaves every acquirer as it was.
    db::inTransaction(*mSession, [&] {
        for (int row = 0; row < q->recordCount(); ++row) {
            const QVariant shown = q->value(row, visible);
            const int v = value > 1 ? SwapFlag(shown.isNull() ? 0 : shown.toInt()) : value;
            mQueries->TEV_UTILS->execProc(QStringLiteral("SET_POS_VISIBLE"), {q->value(row, id), v});
        }
    });
}

void TdmMain::SetAllAcquirersVisibility(int value)
{
    db::Query* q = mQueries->oqEmitentPos;
    if (!q->isOpen() || q->isEmpty())
        return;
    // The same open and non-empty check as above, made here so that a closed or empty list is not
    // refreshed.
    rereadAfter(q, [&] { SetEveryAcquirerVisibility(value); });
}

void TdmMain::ToggleAcquirerVisibility()
{
    // The value 2 asks setVisibility to toggle the current row's flag.
    rereadAfter(mQueries->oqEmitentPos, [&] { SetAcquirerVisibility(2); });
}

void TdmMain::SetNewPosVisibility(int value)
{
    setVisibility(mQueries->oqEmitentSelect, value);
}

void TdmMain::ToggleNewPosVisibility()
{
    rereadAfter(mQueries->oqEmitentSelect, [&] { SetNewPosVisibility(2); });
}

// Writes for the current row of oqEmitentSelect only and does not re-read it; ToggleHideDiscount
// adds the re-read.
void TdmMain::SwapHideDiscount()
{
    db::Query* q = mQueries->oqEmitentSelect;
    if (!q->isOpen() || q->isEmpty())
        return;
    const QVariant id = q->value(QStringLiteral("EMITENT_ID_WEB"));
    // The portal turns the value shown into the other state.
    const QVariant hide = q->value(QStringLiteral("HIDE_DISCONT"));
    const int shown = hide.isNull() ? 0 : hide.toInt();
    db::inTransaction(*mSession, [&] {
        mQueries->TEV_UTILS->execProc(QStringLiteral("SET_EMITENT_HIDE_DISCONT"), {id, shown});
    });
}

void TdmMain::ToggleHideDiscount()
{
    db::Query* q = mQueries->oqEmitentSelect;
    if (!q->isOpen() || q->isEmpty())
        return;
    rereadAfter(q, [&] { SwapHideDiscount(); });
}

void TdmMain::SetEmitentCrypt(int emitentId, int importFlag, int exportFlag)
{
    db::StoredProc* sp = mQueries->ospUpdEmitentCrypt;
    db::inTransaction(*mSession, [&] {
        sp->setParam(QStringLiteral("P_EMITENT_ID"), emitentId);
        sp->setParam(QStringLiteral("P_USE_IMPORT_CRYPT"), importFlag);
        sp->setParam(QStringLiteral("P_USE_EXPORT_CRYPT"), exportFlag);
        sp->execProc();
    });
}

void TdmMain::SetEmitentExportKey(int emitentId, const QString& keyData)
{
    db::StoredProc* sp = mQueries->ospUpdEmitentExportKey;
    db::inTransaction(*mSession, [&] {
        sp->setParam(QStringLiteral("P_EMITENT_ID"), emitentId);
        sp->setParam(QStringLiteral("P_EXPORT_KEY_DATA"), keyData);
        sp->execProc();
    });
}
