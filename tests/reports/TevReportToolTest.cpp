// tev-report run as a process against the test portal, one case per exit status.
#include "ReportsTestSupport.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <unistd.h>

namespace {

// status is the tool's exit code, or -2 when the process did not exit normally, so a crash matches
// no expected code.
struct ToolRun
{
    int status = -1;
    QString errors;
    QString output;
};

// The console's settings file of the tool's application folder: its interface language and its
// active scheme; the English language file beside it.
void writeConsoleSettings(const ReportFolders& folders, int languageId, const QString& scheme)
{
    // Truncate lets a later call replace the active scheme. The file uses CRLF lines with the
    // language under [LANG_REFERENCE] and the scheme set to 1 under [SCHEMES].
    QFile::copy(QStringLiteral(TEV_SOURCE_DIR "/resources/lang/DEDAdize_eng.ini"),
                folders.app.filePath(QStringLiteral("DEDAdize_eng.ini")));
    QFile ini(folders.app.filePath(QStringLiteral("DEDAdize.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QStringLiteral("[LANG_REFERENCE]\r\nCurrentLanguageId=%1\r\n[SCHEMES]\r\n%2=1\r\n")
                  .arg(languageId)
                  .arg(scheme)
                  .toUtf8());
}

ToolRun runTool(const QStringList& arguments, const QString& password)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A null password removes TEV_PASSWORD from the child's environment, and any other value is
    // passed through.
    if (password.isNull())
        env.remove(QStringLiteral("TEV_PASSWORD"));
    else
        env.insert(QStringLiteral("TEV_PASSWORD"), password);
    p.setProcessEnvironment(env);
    // No terminal to prompt on: stdin closed and the tool started without a controlling one.
    p.setStandardInputFile(QProcess::nullDevice());
    // setsid() makes the child a new session with no controlling terminal. With stdin also null,
    // the tool has nowhere to prompt, so a missing password must end in exit status 1.
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QStringLiteral(TEV_REPORT_TOOL), arguments);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
            QString::fromUtf8(p.readAllStandardError()), QString::fromUtf8(p.readAllStandardOutput())};
}

TEST(TevReportTool, ExitStatusTellsWhatHappened)
{
    REQUIRE_PG();
    ReportFolders folders;
    // The Russian message expected by the --lang 25 case shows that the option overrides the
    // language in these settings.
    writeConsoleSettings(folders, 9, "TEV");
    const QString out = folders.out.filePath(QStringLiteral("r.xlsx"));
    // Service and user shared by every case except help.
    const QStringList base = {"--service", PgFixture::serviceName(), "--user", "tev_user"};
    const struct
    {
        const char* name;
        QStringList args;
        QString password;
        int status;
        const char* message;
        bool written;
    } cases[] = {
        {"help", {"--help"}, "tev_user", 0, "", false},
        {"logins grouped",
         base + QStringList{"--report", "logins", "--grouped", "--state", "subscribed", "--out", out},
         "tev_user", 0, "", true},
        {"visits of a month without any",
         base + QStringList{"--report", "visits", "--from", "1990-01-01", "--to", "1990-01-31", "--out", out},
         "tev_user", 3, "no rows", false},
        {"wrong password", base + QStringList{"--report", "logins", "--out", out}, "wrong", 1, "sign-in",
         false},
        {"no password and no terminal", base + QStringList{"--report", "logins", "--out", out}, QString(), 1,
         "TEV_PASSWORD", false},
        {"unknown report", base + QStringList{"--report", "sales", "--out", out}, "tev_user", 2,
         "unknown report", false},
        {"bad date", base + QStringList{"--report", "visits", "--from", "2024-02-30", "--out", out},
         "tev_user", 2, "not a date", false},
        {"missing --out", base + QStringList{"--report", "logins"}, "tev_user", 2, "required", false},
        {"unknown scheme", base + QStringList{"--scheme", "NOPE", "--report", "logins", "--out", out},
         "tev_user", 4, "report failed", false},
        {"folder missing",
         base + QStringList{"--report", "logins", "--out", folders.out.filePath("none/r.xlsx")}, "tev_user",
         5, "no such folder", false},
        {"russian asked for", base + QStringList{"--lang", "25", "--report", "sales", "--out", out},
         "tev_user", 2, "неизвестный отчет 'sales'", false},
        {"unknown language", base + QStringList{"--lang=klingon", "--report", "logins", "--out", out},
         "tev_user", 2, "--lang: no language 'klingon'", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed before each run, so the written check reflects only that run.
        QFile::remove(out);
        const ToolRun run = runTool(c.args, c.password);
        EXPECT_EQ(run.status, c.status) << run.errors.toStdString();
        // The message is matched as a substring of stderr, and an empty message matches anything.
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.message))) << run.errors.toStdString();
        EXPECT_EQ(QFileInfo::exists(out), c.written);
    }
    // The help text is in English by default and in Russian with --lang ru.
    EXPECT_TRUE(runTool({"--help"}, "x").output.contains("Exit status"));
    EXPECT_TRUE(
        runTool({"--help", "--lang", "ru"}, "x").output.contains(QString::fromUtf8("Код завершения")));

    // Without --scheme the report reads the console's active scheme.
    writeConsoleSettings(folders, 9, "NOPE");
    const ToolRun run = runTool(base + QStringList{"--report", "logins", "--out", out}, "tev_user");
    EXPECT_EQ(run.status, 4) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("nope", Qt::CaseInsensitive)) << run.errors.toStdString();
}

TEST(TevReportTool, WrittenWorkbookHoldsTheReport)
{
    REQUIRE_PG();
    ReportFolders folders;
    const QString out = folders.out.filePath(QStringLiteral("visits.xlsx"));
    const ToolRun run = runTool({"--service", PgFixture::serviceName(), "--user", "tev_user", "--report",
                                 "visits", "--from", "2025-01-01", "--to", "2026-12-31", "--out", out},
                                "tev_user");
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const Workbook book = readWorkbook(out);
    EXPECT_EQ(book.sheets(), QStringList{"TEVCountVisit"});
    const QList<int> totals = book.rowsWithType("F", "f");
    ASSERT_FALSE(totals.isEmpty());
    // Counts operation 1 visits over the same period, so the fixture's 2001 rows and any sign-outs
    // are left out.
    const int expected =
        admin("SELECT count(*) FROM tev.tev_web_visit_journals WHERE operation_type = 1 AND wbvj_visit_date "
              "BETWEEN '2025-01-01' AND '2026-12-31 23:59:59.999'")
            .toInt();
    EXPECT_GT(expected, 0);
    // The last formula row is the report total.
    EXPECT_EQ(book.cell(totals.last(), "F").value("cached").toInt(), expected);
    // With --out, nothing may land in the reports folder.
    EXPECT_TRUE(folders.reportFiles().isEmpty()) << "--out, not the reports folder";
}

} // namespace
