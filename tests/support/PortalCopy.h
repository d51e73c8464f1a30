#pragma once

// A database of its own, copied from the portal template, reachable while it lives through the
// fixture's service name "TEVTEST": a test may seed it as it likes and nothing it does reaches the
// database the rest of the program shares.

#include "PgFixture.h"
#include "TableDump.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <stdexcept>

class PortalCopy
{
public:
    PortalCopy()
    {
        PgFixture& fixture = PgFixture::instance(); // sets the shared service file up first
        static int copies = 0;
        mDatabase = QStringLiteral("%1_c%2").arg(fixture.database()).arg(++copies);
        run(conninfo(QStringLiteral("postgres")),
            QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                .arg(mDatabase, qEnvironmentVariable("TEV_TEST_PGTEMPLATE", QStringLiteral("tev_template"))));
        const QString serviceFile = mDir.filePath(QStringLiteral("pg_service.conf"));
        QFile f(serviceFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
            throw std::runtime_error("cannot write the service file");
        QTextStream(&f) << "[" << PgFixture::serviceName() << "]\nhost=" << fixture.host()
                        << "\nport=" << fixture.port() << "\ndbname=" << mDatabase << "\n";
        f.close();
        mPreviousServiceFile = qgetenv("PGSERVICEFILE");
        qputenv("PGSERVICEFILE", serviceFile.toLocal8Bit());
    }
    ~PortalCopy()
    {
        qputenv("PGSERVICEFILE", mPreviousServiceFile);
        try {
            run(conninfo(QStringLiteral("postgres")),
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(mDatabase));
        } catch (...) {
        }
    }
    PortalCopy(const PortalCopy&) = delete;
    PortalCopy& operator=(const PortalCopy&) = delete;

    // Runs SQL as the cluster's superuser on the copy; returns the first value.
    QString admin(const QString& sql) { return run(conninfo(mDatabase), sql); }
    tabledump::Dump dump(const QStringList& tables = {}) const
    {
        return tabledump::read(conninfo(mDatabase), QStringLiteral("tev"), tables);
    }

private:
    QString conninfo(const QString& database) const
    {
        const PgFixture& fixture = PgFixture::instance();
        return QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5 connect_timeout=10")
            .arg(fixture.host())
            .arg(fixture.port())
            .arg(qEnvironmentVariable("TEV_TEST_PGUSER", QStringLiteral("tev_admin")),
                 qEnvironmentVariable("TEV_TEST_PGPASSWORD", QStringLiteral("tev_admin")), database);
    }
    static QString run(const QString& conninfo, const QString& sql)
    {
        return PgFixture::runSql(conninfo, sql);
    }

    QString mDatabase;
    QByteArray mPreviousServiceFile;
    QTemporaryDir mDir;
};
