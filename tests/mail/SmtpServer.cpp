/*
 * Runs the Python SMTP test server as a child process and reads what it leaves in its own
 * temporary folder: one msg-N.eml and msg-N.json per received message, numbered from 1, and a
 * stats.json of counters. The constructor starts python3 with the mode and that folder, then waits
 * for the server's PORT line; the destructor kills the process. The certificate helpers run the
 * openssl tool once per program into static temporary folders that last until the program ends.
 */
#include "SmtpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString SmtpServer::certificateFolder()
{
    // Static, so the folder and its key and certificate outlast every server, and openssl runs
    // only on the first call.
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        // Set before openssl runs, so a failed run is reported once and later calls return the
        // same folder without retrying.
        made = true;
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days",
                                                  "1", "-subj", "/CN=localhost", "-keyout",
                                                  dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
        openssl.waitForFinished(60000);
        EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    }
    return dir.path();
}

namespace {

bool runOpenssl(const QStringList& args)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), args);
    openssl.waitForFinished(60000);
    EXPECT_EQ(openssl.exitCode(), 0) << args.join(' ').toStdString() << ": "
                                     << openssl.readAllStandardError().toStdString();
    return openssl.exitCode() == 0;
}

} // namespace

QString SmtpServer::testCaFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        const QString d = dir.path() + '/';
        QFile ext(d + "server.ext");
        if (ext.open(QIODevice::WriteOnly))
            ext.write("subjectAltName = DNS:localhost\nbasicConstraints = CA:FALSE\n");
        ext.close();
        // The && chain stops at the first failing step, since each later step reads files an
        // earlier one wrote.
        runOpenssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=TEV Test CA",
                    "-keyout", d + "ca-key.pem", "-out", d + "ca.pem"}) &&
            runOpenssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout",
                        d + "server-key.pem", "-out", d + "server.csr"}) &&
            runOpenssl({"x509", "-req", "-in", d + "server.csr", "-CA", d + "ca.pem", "-CAkey",
                        d + "ca-key.pem", "-CAcreateserial", "-days", "2", "-extfile", d + "server.ext",
                        "-out", d + "server.pem"}) &&
            // The same key and name, valid until yesterday.
            runOpenssl({"x509", "-req", "-in", d + "server.csr", "-CA", d + "ca.pem", "-CAkey",
                        d + "ca-key.pem", "-CAcreateserial", "-days", "-1", "-extfile", d + "server.ext",
                        "-out", d + "expired.pem"});
    }
    return dir.path();
}

SmtpServer::SmtpServer(const QString& mode, const QString& cert, const QString& key)
{
    QStringList args{QStringLiteral(TEV_SMTP_SERVER), mode, mDir.path()};
    // Given files win; otherwise "tls" and any mode ending in "starttls" get the self-signed pair,
    // and the other modes get no certificate.
    if (!cert.isEmpty())
        args << cert << key;
    else if (mode == QLatin1String("tls") || mode.endsWith(QLatin1String("starttls")))
        args << certificateFolder() + "/cert.pem" << certificateFolder() + "/key.pem";
    mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mProcess.start(QStringLiteral("/usr/bin/python3"), args);
    // Keeps reading while data arrives within 20 seconds or a whole line is buffered. Lines before
    // the PORT line are skipped, and a server that never prints one leaves mPort at 0.
    while (mProcess.waitForReadyRead(20000) || mProcess.canReadLine()) {
        if (!mProcess.canReadLine())
            continue;
        const QByteArray line = mProcess.readLine().trimmed();
        if (line.startsWith("PORT ")) {
            mPort = line.mid(5).toInt();
            break;
        }
    }
    if (mPort == 0)
        ADD_FAILURE() << "smtp_server.py " << mode.toStdString() << " did not start";
}

SmtpServer::~SmtpServer()
{
    mProcess.kill();
    mProcess.waitForFinished(5000);
}

QList<QByteArray> SmtpServer::rawMessages() const
{
    QList<QByteArray> list;
    // Counts up from 1 and stops at the first missing file, so the list ends at the first gap.
    for (int n = 1; QFile::exists(mDir.filePath(QStringLiteral("msg-%1.eml").arg(n))); ++n)
        list.append(readFile(mDir.filePath(QStringLiteral("msg-%1.eml").arg(n))));
    return list;
}

QList<QJsonObject> SmtpServer::messages() const
{
    QList<QJsonObject> list;
    for (int n = 1; QFile::exists(mDir.filePath(QStringLiteral("msg-%1.json").arg(n))); ++n)
        list.append(
            QJsonDocument::fromJson(readFile(mDir.filePath(QStringLiteral("msg-%1.json").arg(n)))).object());
    return list;
}

QJsonObject SmtpServer::stats() const
{
    return QJsonDocument::fromJson(readFile(mDir.filePath("stats.json"))).object();
}

QJsonObject SmtpServer::statsWhen(const std::function<bool(const QJsonObject&)>& ready) const
{
    QElapsedTimer waited;
    waited.start();
    QJsonObject now = stats();
    // Polls every 20 ms for about 5 seconds at most; the last reading is returned whether or not
    // `ready` held, and the caller's expectations judge it.
    while (!ready(now) && waited.elapsed() < 5000) {
        QThread::msleep(20);
        now = stats();
    }
    return now;
}
