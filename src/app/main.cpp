/*
 * Starts the administrator console. --version and --help are answered before any application
 * object exists; then the application, its icons, mnemonic handling and the optional screenshot
 * and demo helpers driven by environment variables are set up. One TdmMain data module lives
 * through the run: depending on the parsed command line it either runs only the schemes dialog, or
 * signs in, builds the main window and enters the event loop. Every exit after the module exists
 * calls DataModuleDestroy, and the window is reset before it, so the window never outlives the
 * module it was built on.
 */
#include "AppFolder.h"
#include "ClientsWorkArea.h"
#include "DemoModalRunner.h"
#include "FrameworkFiles.h"
#include "IniFile.h"
#include "MessageDialogs.h"
#include "Mnemonics.h"
#include "Screenshot.h"
#include "TTranslator.h"
#include "TdmMain.h"
#include "TevApplication.h"
#include "TfrmMain.h"
#include "TfrmShemaForm.h"

#include <QAction>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Before anything else: the message catalogue, then the sign-in dialogs by name.
void initialiseModules()
{
    // Called only so that the translator singleton exists before anything asks it for text.
    lang::TTranslator::instance();
    FrameworkFiles::setFolder(lang::applicationFolder());
    // Must happen before any TdmMain is created in main.
    TdmMain::RegisterConnectDialogs();
}

// "/scheme": only the schemes dialog, no sign-in.
void maintainSchemes(TdmMain& dm)
{
    const QString remembered = dm.ActiveScheme();
    const QString chosen = TfrmShemaForm::Run(dm.iniFile().path());
    // The scheme is written only when the choice differs, so an unchanged choice leaves the
    // settings file as it was.
    if (chosen != remembered)
        dm.SetActiveScheme(chosen);
}

// The main window takes most of the screen it opens on.
void fitToScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // On an available area of 1920x1040 this gives 1400x900, moved to (260, 70) from the area's
    // corner; on 1280x720 it gives 1260x680, leaving margins of 10 and 20 pixels.
    window.resize(qMin(area.width() - 20, 1400), qMin(area.height() - 40, 900));
    window.move(area.x() + (area.width() - window.width()) / 2,
                area.y() + (area.height() - window.height()) / 2);
}

constexpr char kUsage[] =
    "Usage: tev-web-admin [/scheme | /register]\n"
    "       tev-web-admin --version | --help\n"
    "\n"
    "The administrator console of the TEV fuel-card web portal.\n"
    "  /scheme     only the dialog of the schemes the console works on\n"
    "  /register   shows the command that registers this computer's exchange services\n"
    "  --version   prints the version\n"
    "  --help      prints this text\n"
    "\n"
    "Settings live in the application folder ($TEV_APP_DIR, the program's folder when writable,\n"
    "else $XDG_CONFIG_HOME/tev-web-admin); see tev-web-admin(1).\n";

// Answered before any window exists, so that they work without a display.
std::optional<int> answerWithoutWindow(int argc, char** argv)
{
    // The first of --version or --help in the argument list decides; anything else falls through
    // to the full start.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tev-web-admin %s\n", TEV_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> status = answerWithoutWindow(argc, argv))
        return *status;
    TevApplication app(argc, argv);
    initialiseModules();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tev-web-admin-%1.png").arg(size));
    app.setWindowIcon(icon);
    app.setDesktopFileName(QStringLiteral("tev-web-admin"));
    // Without a desktop's own icon theme the freedesktop one serves the tool bars.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    app.setApplicationName(QStringLiteral("TEV Web Admin"));
    // The filter has the application as parent, so it lives as long as app.
    app.installEventFilter(new framework::MnemonicKeeper(&app));
    const QString screenshot = qEnvironmentVariable("TEV_SCREENSHOT");
    if (!screenshot.isEmpty())
        Screenshot::startWatchdog(screenshot);
    // The demo signs in without typing (and in screenshot mode without pressing either).
    std::unique_ptr<DemoModalRunner> demo;
    if (const QString demoPassword = qEnvironmentVariable("TEV_DEMO_PASSWORD"); !demoPassword.isEmpty()) {
        // The runner presses on by itself in screenshot mode or when TEV_DEMO_CONNECT is
        // non-empty.
        const bool byItself = !screenshot.isEmpty() || !qEnvironmentVariableIsEmpty("TEV_DEMO_CONNECT");
        demo = std::make_unique<DemoModalRunner>(demoPassword, byItself,
                                                 qEnvironmentVariable("TEV_DEMO_MANAGER_PASSWORD"));
        framework::setModalRunner(demo.get());
    }
    // Uninstalled before the runner goes, whichever way main ends.
    struct RunnerReset
    {
        // runnerReset is declared after demo, so it is destroyed first and clears the global
        // runner pointer before the runner itself is deleted.
        ~RunnerReset() { framework::setModalRunner(nullptr); }
    } runnerReset;

    int status = 0;
    try {
        // Created inside the try, so a failure while building the module is shown and gives status
        // 1.
        TdmMain dm;
        const TevApplication::StartOptions options = TevApplication::parseCommandLine(app.arguments());
        // Scheme mode always ends with 0, even after an IniError was reported.
        if (options.schemeMode) {
            try {
                maintainSchemes(dm);
            } catch (const lang::IniError& e) {
                TdmMain::ReportIniError(e);
            }
            dm.DataModuleDestroy();
            return 0;
        }
        dm.SetRegisterMode(options.registerMode);
        // A failed or cancelled sign-in ends quietly with status 0.
        if (!dm.Connect()) {
            dm.DataModuleDestroy();
            return 0;
        }

        std::unique_ptr<TfrmMain> window;
        try {
            window = std::make_unique<TfrmMain>(dm);
        } catch (...) {
            TevApplication::showException(std::current_exception());
            dm.DataModuleDestroy();
            return 1;
        }
        // Queued, so a quit requested before exec() is delivered once the loop runs instead of
        // being lost.
        QObject::connect(window.get(), &TfrmMain::terminated, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        fitToScreen(*window);
        window->show();
        // The window can already be terminated by the time show() returns; then the loop is never
        // entered.
        if (window->isTerminated()) {
            window.reset();
            dm.DataModuleDestroy();
            return 0;
        }
        if (!screenshot.isEmpty()) {
            const QString command = qEnvironmentVariable("TEV_SCREENSHOT_COMMAND");
            // An unknown screenshot command ends the run with status 2, the only place that status
            // is used.
            if (!Screenshot::schedule(screenshot, window.get(), command)) {
                qWarning("screenshot mode: the console has no command %s", qPrintable(command));
                status = 2;
                window.reset();
                dm.DataModuleDestroy();
                return status;
            }
        }
        // Start-up measurement: the signed-in window with its clients is all that was wanted.
        if (!qEnvironmentVariableIsEmpty("TEV_QUIT_WHEN_READY"))
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        status = app.exec();
        // The window goes first, since it was built on dm.
        window.reset();
        dm.DataModuleDestroy();
    } catch (...) {
        // Any exception escaping the block, from sign-in to the event loop, is shown and gives
        // status 1.
        TevApplication::showException(std::current_exception());
        status = 1;
    }
    return status;
}
