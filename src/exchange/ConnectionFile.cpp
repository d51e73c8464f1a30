/*
 * Writes the connection file the exchange services read, into the folder of each service program
 * this computer runs. Targets() decides which files to write and which log paths each holds.
 * Generate() makes a new password, encrypts the account and the password, and checks every target
 * is writable. Only then does it call changePassword and write each file through Write(). A failed
 * encryption or check therefore stops everything before the password changes.
 */
#include "ConnectionFile.h"

#include "ExchangeFolders.h"
#include "ExchangeParams.h"
#include "GeneratePassword.h"
#include "IniFile.h"
#include "TEnDeCrypt.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {

QString fileIn(const QString& program)
{
    // The file name is fixed; only the folder changes with the program.
    return QDir(ExchangeFolders::ServiceFolder(program))
        .filePath(QString::fromLatin1(ConnectionFile::kFileName));
}

// What would stop a write, found before anything is changed.
void checkWritable(const QString& path)
{
    const QFileInfo info(path);
    QString reason;
    // A read-only file is reported first; otherwise the folder check supplies its own reason.
    if (info.exists() && !info.isWritable())
        reason = QStringLiteral("the file is read-only");
    else if (!ExchangeFolders::IsWritable(info.absolutePath(), &reason))
        reason = QStringLiteral("the folder is not writable (%1)").arg(reason);
    // An empty reason means both checks passed.
    if (!reason.isEmpty())
        throw lang::IniError(QStringLiteral("Cannot write \"%1\": %2").arg(path, reason).toStdString());
}

} // namespace

QList<ConnectionFile::Target> ConnectionFile::Targets(int kind, const QString& importProgram,
                                                      const QString& exportProgram)
{
    const bool importKind = kind == 1 || kind == 3;
    const bool exportKind = kind == 2 || kind == 3;
    // Exact comparison, as the program paths come from the service manager.
    const bool same = !importProgram.isEmpty() && ExchangeFolders::ServiceFolder(importProgram) ==
                                                      ExchangeFolders::ServiceFolder(exportProgram);
    QList<Target> targets;
    // The import file always gets the import log path; it gets the export one too only when the
    // export service shares its folder, since one file then serves both.
    if (importKind && !importProgram.isEmpty())
        targets.append({fileIn(importProgram), true, same});
    // The export file is skipped only when the import file already covers its folder: kind 3 with
    // both programs in one folder gives one target with both paths, while kind 2 always gets its
    // own file with only LogOut.
    if (exportKind && !exportProgram.isEmpty() && !(importKind && same))
        targets.append({fileIn(exportProgram), false, true});
    return targets;
}

void ConnectionFile::Write(const Target& target, const ExchangeParams& params, const QString& userName,
                           const QString& password)
{
    // Owner-only before the account's name and password go in, also when the file was there.
    lang::makeOwnerOnly(target.Path);
    lang::IniFile ini(target.Path);
    const QString connection = QString::fromLatin1(kConnectionSection);
    const QString log = QString::fromLatin1(kLogSection);
    // OraHome is stored as a decimal number.
    ini.writeString(connection, QStringLiteral("OraHome"), QString::number(params.OraHomeWeb));
    ini.writeString(connection, QStringLiteral("Server"), params.ServerNameWeb);
    ini.writeString(connection, QStringLiteral("Scheme"), params.ShemaWeb);
    ini.writeString(connection, QStringLiteral("UserName"), userName);
    ini.writeString(connection, QStringLiteral("Password"), password);
    // Each file holds only the log paths of the services that read it.
    if (target.LogIn)
        ini.writeString(log, QStringLiteral("LogInPath"), params.FolderWebInSrvc);
    if (target.LogOut)
        ini.writeString(log, QStringLiteral("LogOutPath"), params.FolderOutWeb);
    // The flag is written as "1" or "0".
    ini.writeString(log, QStringLiteral("ExtendedLog"),
                    params.WebExtendedLogs ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList
ConnectionFile::Generate(int kind, const ExchangeParams& params, const QString& importProgram,
                         const QString& exportProgram, const QString& account, const QString& passPhrase,
                         const std::function<void(const QString&, const QString&)>& changePassword)
{
    const QList<Target> targets = Targets(kind, importProgram, exportProgram);
    // No service program for this kind: nothing is written and no password is made or changed.
    if (targets.isEmpty())
        return {};
    // One fresh password per call, shared by every target.
    const QString password = crypto::GeneratePassword(10, true, true, true);
    QString error;
    const QString userName = crypto::EncryptString(account, passPhrase, false, true, &error);
    // Each encryption reports failure through error, checked before anything on disk or in the
    // account changes.
    if (!error.isEmpty())
        throw std::runtime_error(("Error in encryption username: " + error).toStdString());
    const QString cipherPassword = crypto::EncryptString(password, passPhrase, false, true, &error);
    if (!error.isEmpty())
        throw std::runtime_error(("Error in encryption password: " + error).toStdString());
    // Every target is checked before the password changes, so an unwritable folder leaves the
    // account as it was.
    for (const Target& t : targets)
        checkWritable(t.Path);

    // The account receives the plain password; the files receive only the encrypted one.
    changePassword(password, account);
    QStringList written;
    for (const Target& t : targets) {
        Write(t, params, userName, cipherPassword);
        written << t.Path;
    }
    // The paths come back in target order.
    return written;
}
