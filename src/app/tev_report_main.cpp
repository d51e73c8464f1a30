// tev-report: one administrator report written to an xlsx file without the console, for scripts
// and timers. Uses the report modules and the template of the console's application folder.

#include "Catalogue.h"
#include "OraError.h"
#include "ReportCatalogue.h"
#include "ReportRules.h"
#include "Session.h"
#include "TEXLReportError.h"
#include "TEXLTEVBaseReport.h"
#include "ToolSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <optional>
#include <termios.h>
#include <unistd.h>

namespace {

// Each way of ending has its own exit status, so a script can tell a wrong call from a sign-in,
// empty-report, report or file failure.
constexpr int kWritten = 0;
constexpr int kSignInFailed = 1;
constexpr int kUsage = 2;
constexpr int kNoRows = 3;
constexpr int kReportFailed = 4;
constexpr int kFileFailed = 5;

// The help text, one line a key; nullptr is an empty line.
const char16_t* const kHelp[] = {
    u"tevstrReportHelp01",
    u"tevstrReportHelp02",
    u"tevstrReportHelp03",
    nullptr,
    u"tevstrReportHelp04",
    nullptr,
    u"tevstrReportHelp05",
    u"tevstrReportHelp06",
    u"tevstrReportHelp07",
    u"tevstrReportHelp08",
    u"tevstrReportHelp09",
    u"tevstrReportHelp10",
    u"tevstrReportHelp11",
    u"tevstrReportHelp12",
    u"tevstrReportHelp13",
    u"tevstrReportHelp14",
    u"tevstrReportHelp15",
    u"tevstrReportHelp16",
    u"tevstrReportHelp17",
    u"tevstrReportHelp18",
    u"tevstrReportHelp19",
    u"tevstrReportHelp20",
    nullptr,
    u"tevstrReportHelp21",
    u"tevstrReportHelp22",
    u"tevstrReportHelp23",
    nullptr,
    u"tevstrReportHelp24",
    u"tevstrReportHelp25",
};

void printHelp()
{
    QString text;
    for (const char16_t* key : kHelp)
        text += (key ? lang::tr(key) : QString()) + QLatin1Char('\n');
    // The help text goes through fputs and the current translation, so applyToolLanguage must have
    // run.
    std::fputs(text.toUtf8().constData(), stdout);
}

void printError(const QString& text)
{
    const QByteArray bytes = (QStringLiteral("tev-report: ") + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

int usageError(const QString& text)
{
    printError(text);
    printError(lang::tr(u"tevstrToolTryHelp").arg(QStringLiteral("tev-report")));
    return kUsage;
}

// Reads a line from the terminal without echoing it; nothing when there is no terminal.
std::optional<QString> promptPassword(const QString& user)
{
    // The controlling terminal is used, so the prompt works even when stdin and stdout are
    // redirected; with no terminal the caller reports a missing password.
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty)
        return std::nullopt;
    const int fd = fileno(tty);
    const QByteArray prompt = lang::tr(u"tevstrReportPasswordPrompt").arg(user).toUtf8();
    std::fwrite(prompt.constData(), 1, size_t(prompt.size()), tty);
    std::fflush(tty);
    termios saved{};
    // When the device is not a terminal, the line is read with echo left as it is.
    const bool isTerminal = tcgetattr(fd, &saved) == 0;
    if (isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also drops any input typed before the prompt.
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    QByteArray line;
    // Reads up to a newline or end of input; end of input before any character gives an empty
    // password, not nullopt.
    for (int c = std::fgetc(tty); c != EOF && c != '\n'; c = std::fgetc(tty))
        line.append(char(c));
    if (isTerminal)
        tcsetattr(fd, TCSAFLUSH, &saved);
    std::fputc('\n', tty);
    std::fclose(tty);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

std::optional<QDate> parseDay(const QString& text)
{
    // Only the yyyy-MM-dd form is accepted, and a day that does not exist is refused.
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program name is dropped; applyToolLanguage then takes --lang out before the loop sees
    // it.
    QStringList args = app.arguments().mid(1);
    if (const QString error = applyToolLanguage(args); !error.isEmpty())
        return usageError(error);

    // scheme starts as the saved active scheme and state as "all", so both options are optional.
    QString service, user, scheme = savedActiveScheme(), report, from, to, state = QStringLiteral("all"), out;
    bool grouped = false;
    const QStringList valued = {"--service", "--user", "--scheme", "--report",
                                "--from",    "--to",   "--state",  "--out"};
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            printHelp();
            return kWritten;
        }
        if (a == QLatin1String("--grouped")) {
            grouped = true;
            continue;
        }
        QString name = a, value;
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        // The "--name=value" form; name is checked below, so "--grouped=1" or an unknown "--x=1"
        // is refused, and "--out=" leaves out empty for the required check.
        if (a.startsWith(QLatin1String("--")) && eq > 0) {
            name = a.left(eq);
            value = a.mid(eq + 1);
        } else if (valued.contains(a)) {
            if (i + 1 >= args.size())
                return usageError(lang::tr(u"tevstrToolNeedsValue").arg(a));
            // The separate form takes the next argument whatever it is, even another option.
            value = args[++i];
        }
        // Any positional argument lands here as unknown.
        if (!valued.contains(name))
            return usageError(lang::tr(u"tevstrToolUnknownArgument").arg(a));
        // A repeated option overwrites the earlier value.
        QString* target = name == QLatin1String("--service")  ? &service
                          : name == QLatin1String("--user")   ? &user
                          : name == QLatin1String("--scheme") ? &scheme
                          : name == QLatin1String("--report") ? &report
                          : name == QLatin1String("--from")   ? &from
                          : name == QLatin1String("--to")     ? &to
                          : name == QLatin1String("--state")  ? &state
                                                              : &out;
        *target = value;
    }
    if (service.isEmpty() || user.isEmpty() || report.isEmpty() || out.isEmpty())
        return usageError(lang::tr(u"tevstrReportRequired"));
    // Only an explicit empty value such as "--scheme=" leaves the scheme empty.
    if (scheme.isEmpty())
        return usageError(lang::tr(u"tevstrReportSchemeNeedsName"));

    const QStringList reportNames = {"visits", "emitents", "logins"};
    reports::ReportRequest request;
    // The report number is the position in this list: visits 0, emitents 1, logins 2, so the order
    // must match the report modules.
    request.number = int(reportNames.indexOf(report));
    if (request.number < 0)
        return usageError(lang::tr(u"tevstrReportUnknownReport").arg(report));
    const QStringList stateNames = {"all", "subscribed", "invited"};
    const int stateChoice = int(stateNames.indexOf(state));
    if (stateChoice < 0)
        return usageError(lang::tr(u"tevstrReportUnknownState").arg(state));
    request.clientState = reports::loginStateFilter(stateChoice);
    request.groupByClient = grouped;

    // Each bound replaces the default separately; --from starts its day and --to ends its day, so
    // the same day for both covers that whole day.
    auto [begin, end] = reports::defaultPeriod(QDate::currentDate());
    if (!from.isEmpty()) {
        const std::optional<QDate> day = parseDay(from);
        if (!day)
            return usageError(lang::tr(u"tevstrReportNotADate").arg(QStringLiteral("--from"), from));
        begin = day->startOfDay();
    }
    if (!to.isEmpty()) {
        const std::optional<QDate> day = parseDay(to);
        if (!day)
            return usageError(lang::tr(u"tevstrReportNotADate").arg(QStringLiteral("--to"), to));
        end = day->endOfDay();
    }
    if (begin > end)
        return usageError(lang::tr(u"tevstrReportPeriodReversed"));
    request.begin = begin;
    request.end = end;

    const QFileInfo target(out);
    const QFileInfo folder(target.absolutePath());
    // The output place is checked before the password is asked for and the sign-in, so a bad path
    // fails without a connection.
    if (target.isDir() || !folder.isDir() || !folder.isWritable()) {
        printError(lang::tr(u"tevstrToolCannotWrite")
                       .arg(out, target.isDir()    ? lang::tr(u"tevstrReportOutIsFolder")
                                 : !folder.isDir() ? lang::tr(u"tevstrReportNoSuchFolder")
                                                   : lang::tr(u"tevstrReportFolderNotWritable")));
        return kFileFailed;
    }

    QString password = qEnvironmentVariable("TEV_PASSWORD");
    // TEV_PASSWORD set to an empty value is used as an empty password; only an unset variable
    // leads to the prompt.
    if (!qEnvironmentVariableIsSet("TEV_PASSWORD")) {
        const std::optional<QString> typed = promptPassword(user);
        if (!typed) {
            printError(lang::tr(u"tevstrReportNoPassword"));
            return kSignInFailed;
        }
        password = *typed;
    }

    db::Session session;
    session.setServer(service);
    session.setUsername(user);
    session.setPassword(password);
    session.setConnectPrompt(false);
    try {
        session.connect();
    } catch (const std::exception& e) {
        printError(lang::tr(u"tevstrReportSignInFailed").arg(service, user, QString::fromUtf8(e.what())));
        return kSignInFailed;
    }

    try {
        std::unique_ptr<TEXLTEVBaseReport> module =
            reports::createReport(request, scheme.toUpper(), &session);
        module->setOutputFile(target.absoluteFilePath());
        // build returning false means no rows were found and gives kNoRows rather than a report
        // failure.
        if (!module->build()) {
            printError(lang::tr(u"tevstrReportNoRows"));
            return kNoRows;
        }
    } catch (const xlsx::TEXLReportError& e) {
        printError(lang::tr(u"tevstrReportNotWritten").arg(e.message()));
        return kReportFailed;
    } catch (const std::exception& e) {
        printError(lang::tr(u"tevstrReportFailed").arg(QString::fromUtf8(e.what())));
        return kReportFailed;
    }
    return kWritten;
}
