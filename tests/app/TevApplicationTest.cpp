/*
 * Tests TevApplication in three areas: parsing the command line into scheme and register modes,
 * handling exceptions that escape an event handler, and the refusal of the manager login in the
 * connect dialog. A single application object, created on first use by app() and never deleted,
 * serves every test that needs event delivery or widgets. RecordingPresenter captures each message
 * the program would show, so the tests check its count, text, caption and icon. The parsing test
 * is static and needs no application.
 */
#include "TevApplication.h"

#include "OraError.h"
#include "RecordingPresenter.h"
#include "Session.h"
#include "TdmMain.h"
#include "TfmNormalConnect.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The application is created once, on first call. argc and argv are static because Qt keeps
// referring to them for as long as the application lives.
TevApplication& app()
{
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics may already be gone at exit.
    static TevApplication* instance = new TevApplication(argc, argv);
    return *instance;
}

// An object whose event handler fails with whatever it is given.
class Thrower : public QObject
{
public:
    std::function<void()> fail;
    // A QEvent::User runs fail inside event(), so the exception is raised during event delivery,
    // where TevApplication has to deal with it. Other events go straight to QObject.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            fail();
        return QObject::event(e);
    }
};

// The program name comes first, so the listed strings are the arguments after it.
QStringList args(std::initializer_list<const char*> list)
{
    QStringList out{"tev-web-admin"};
    for (const char* a : list)
        out << QString::fromLatin1(a);
    return out;
}

} // namespace

// Only the first argument after the program name is examined. A match ignores case and may have
// characters around "/scheme" or "/register", as in "x/Schemes-1". "/schem" and "scheme" without
// the slash do not match, and a switch in second place never counts, even when the first argument
// is empty.
TEST(TevApplicationTest, OnlyTheFirstArgumentCounts)
{
    struct Row
    {
        const char* name;
        QStringList arguments;
        bool scheme;
        bool reg;
    } rows[] = {
        {"nothing", args({}), false, false},
        {"scheme", args({"/scheme"}), true, false},
        {"capitals", args({"/SCHEME"}), true, false},
        {"characters around", args({"x/Schemes-1"}), true, false},
        {"register", args({"/register"}), false, true},
        {"register in capitals", args({"--/REGISTER"}), false, true},
        {"register second", args({"/other", "/register"}), false, false},
        {"scheme second", args({"", "/scheme"}), false, false},
        {"unknown switch", args({"/schem"}), false, false},
        {"without slash", args({"scheme"}), false, false},
    };
    for (const Row& r : rows) {
        const TevApplication::StartOptions o = TevApplication::parseCommandLine(r.arguments);
        EXPECT_EQ(o.schemeMode, r.scheme) << r.name;
        EXPECT_EQ(o.registerMode, r.reg) << r.name;
    }
}

// runtime_error and OraError are shown once with their own message, the caption "Ошибка" and the
// error icon. db::Abort is swallowed and shows nothing.
TEST(TevApplicationTest, EscapedExceptionsAreShownExceptAborts)
{
    app();
    RecordingPresenter presenter;
    Thrower thrower;
    struct Row
    {
        const char* name;
        std::function<void()> fail;
        const char* text; // null: nothing shown
    } rows[] = {
        {"runtime error", [] { throw std::runtime_error("Ошибка в обработчике"); }, "Ошибка в обработчике"},
        {"oracle error", [] { throw db::OraError(1, "ORA-00001: unique constraint"); },
         "ORA-00001: unique constraint"},
        {"silent abort", [] { throw db::Abort(); }, nullptr},
    };
    for (const Row& r : rows) {
        // The presenter is cleared for each row, so the count checks only that row's message.
        presenter.clear();
        thrower.fail = r.fail;
        QEvent e(QEvent::User);
        // sendEvent delivers synchronously, so the exception has been handled before the checks
        // below run.
        QCoreApplication::sendEvent(&thrower, &e);
        if (!r.text) {
            EXPECT_EQ(presenter.count(), 0) << r.name;
            continue;
        }
        ASSERT_EQ(presenter.count(), 1) << r.name;
        EXPECT_EQ(presenter.last().text, QString::fromUtf8(r.text)) << r.name;
        EXPECT_EQ(presenter.last().caption, "Ошибка") << r.name;
        EXPECT_EQ(presenter.last().icon, lang::MsgIcon::Error) << r.name;
    }
}

// TEV_MANAGER pressed for real: the general error display reports it and the dialog stays.
TEST(TevApplicationTest, ManagerRefusalReachesTheErrorDisplay)
{
    app();
    // A fresh temporary folder serves as TEV_APP_DIR, so the files the data module writes do not
    // touch other runs.
    QTemporaryDir dir;
    qputenv("TEV_APP_DIR", dir.path().toLocal8Bit());
    TdmMain::RegisterConnectDialogs();
    TdmMain dm;
    RecordingPresenter presenter;
    bool stayed = false;
    // dm.Connect() blocks in the modal connect dialog, and this zero-delay timer runs inside that
    // dialog's event loop to fill it in and press Connect.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfmNormalConnect*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("edtUser")->setText("tev_manager");
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnConnect"), Qt::LeftButton);
        // The dialog is still visible with all three attempts left, so the manager refusal used up
        // no attempt.
        stayed = dialog->isVisible() && dialog->attemptsLeft() == 3;
        // Rejecting the dialog ends Connect(), which then returns false.
        dialog->reject();
    });
    EXPECT_FALSE(dm.Connect());
    EXPECT_TRUE(stayed);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith("TEV_MANAGER предназначен для входа в режиме"));
    EXPECT_EQ(presenter.last().icon, lang::MsgIcon::Error);
    // Tearing the module down and removing the variable keeps later tests from seeing this folder.
    dm.DataModuleDestroy();
    qunsetenv("TEV_APP_DIR");
}
