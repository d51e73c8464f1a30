/*
 * Tests for the exchange settings window (TfmConfig) and the data-encryption dialog
 * (TfrmCryptDataSettings), run against a live PostgreSQL fixture, an in-memory service manager,
 * and scripted runners and presenters that answer dialogs and record the messages shown.
 * ExchangeWindowTest writes an application ini into a temporary folder and signs a TdmMain in. It
 * installs the import and export services with program paths under "in" and "out" and swaps in the
 * in-memory service manager. Each test builds a window, drives its widgets and actions, then
 * checks the messages shown, the service requests, the rows in tev.tev_configs and the connection
 * files written. The window's parameter writer records how many service requests came before each
 * write, so tests can prove that writes come before restarts. CryptDialogTest builds the dialog
 * alone, with storage callbacks that log into a string list and a temporary key store.
 */
#include "Catalogue.h"
#include "ConnectionFile.h"
#include "CryptConfig.h"
#include "DBGrid.h"
#include "ExchangeTestApp.h"
#include "InMemoryServiceManager.h"
#include "IniFile.h"
#include "LostConnection.h"
#include "PgFixture.h"
#include "Query.h"
#include "RecordingPresenter.h"
#include "ScriptedModalRunner.h"
#include "Session.h"
#include "TSvcControler.h"
#include "TSvcThreadControler.h"
#include "TdmMain.h"
#include "TfmConfig.h"
#include "TfrmCryptDataSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using ExchangeFolders::Field;

// Also answers the file and folder choosers.
class Chooser : public ScriptedModalRunner
{
public:
    // Answers a folder chooser with whatever folder the test last set, and logs the caption so the
    // test can tell which chooser the window opened.
    QString existingDirectory(QWidget*, const QString& caption, const QString&) override
    {
        captions << caption;
        return folder;
    }
    // The open and save choosers both return the same file field, so one setting serves key
    // import, key export and key generation.
    QString openFileName(QWidget*, const QString& caption, const QString&, const QString&) override
    {
        captions << caption;
        return file;
    }
    QString saveFileName(QWidget*, const QString& caption, const QString&, const QString&) override
    {
        captions << caption;
        return file;
    }
    QString folder;
    QString file;
    // Captions of every chooser opened, in order; an empty list means no chooser was opened, which
    // the damaged-key test relies on.
    QStringList captions;
};

// A data module signed in to the fixture's portal as the administrator, in a private application
// folder, with the two services in folders of their own.
class ExchangeWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Checks that the PostgreSQL fixture is available before anything else is set up.
        REQUIRE_PG();
        exchangeTestApp();
        // The environment variable and the ini file are both in place before TdmMain is
        // constructed below, so the data module sees the private folder and its settings.
        qputenv("TEV_APP_DIR", mDir.path().toLocal8Bit());
        QFile ini(mDir.filePath(QStringLiteral("DEDAdize.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[CONNECTION]\r\nserver=TEVTEST\r\nuser=tev_user\r\n[SCHEMES]\r\nTEV=1\r\n");
        ini.close();
        dm = std::make_unique<TdmMain>();
        dm->session()->setServer(PgFixture::serviceName());
        dm->session()->setUsername(QStringLiteral("tev_user"));
        dm->session()->setPassword(QStringLiteral("tev_user"));
        // Signs in as tev_user with the fixture's service name; later tests end this session and
        // call connectAttempt again with the same stored credentials.
        dm->session()->connectAttempt();
        dm->BindToSession();
        // Only the folders are created, not the program files. The default-folder buttons derive
        // their paths from these program locations, for example in/Import for the import work
        // folder and out for the export log.
        QDir(mDir.path()).mkpath(QStringLiteral("in"));
        QDir(mDir.path()).mkpath(QStringLiteral("out"));
        inProgram = mDir.filePath(QStringLiteral("in/tev-web-in"));
        outProgram = mDir.filePath(QStringLiteral("out/tev-web-out"));
        services.install(QString::fromLatin1(TfmConfig::kImportService), inProgram);
        services.install(QString::fromLatin1(TfmConfig::kExportService), outProgram);
        // The previous manager is kept so TearDown can put it back.
        mPrevious = setServiceManager(&services);
    }
    void TearDown() override
    {
        // Lets any background start or stop finish before the manager and data module go away.
        TSvcThreadControler::WaitForIdle();
        // If SetUp stopped before creating the data module, both are null and the global manager
        // is left as it was.
        if (mPrevious || dm)
            setServiceManager(mPrevious);
        dm.reset();
        qunsetenv("TEV_APP_DIR");
    }
    ExchangeParams params() const
    {
        // The reader returns an empty string for every key, so every parameter starts from its
        // default; the scheme is fixed to "TEV".
        return ExchangeParams::Read([](const QString&) { return QString(); }, PgFixture::serviceName(),
                                    QStringLiteral("TEV"), 0);
    }
    std::unique_ptr<TfmConfig> window(int kind)
    {
        // The writer callback first appends the number of service requests seen so far and then
        // delegates to ExchangeParamsWriter, so writes gains one entry per parameter write.
        auto w = std::make_unique<TfmConfig>(
            nullptr, *dm, kind, params(), [this, write = ExchangeParamsWriter(*dm)](const ExchangeParams& p) {
                writes << services.requests().size();
                write(p);
            });
        w->ensureCreated();
        // The window is shown and pending events are processed, so isVisible checks and the
        // state-watch timers act on a live window.
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    QString committed(const QString& key)
    {
        // Reads the committed value through the fixture's admin connection, independent of the
        // window's session; the key is pasted into the SQL as a quoted literal.
        return PgFixture::instance().adminQuery(
            QStringLiteral("SELECT param_val FROM tev.tev_configs WHERE param_name = '%1'").arg(key));
    }

    QTemporaryDir mDir;
    std::unique_ptr<TdmMain> dm;
    InMemoryServiceManager services;
    IServiceManager* mPrevious = nullptr;
    QString inProgram, outProgram;
    QList<qsizetype> writes; // requests the services had seen at each write of the parameters
};

// The decrypted texts of the oracle for hexadecimal cipher texts.
QStringList oracleDecrypt(const QString& phrase, const QStringList& hex)
{
    // One JSON case per hex cipher text, with the phrase, an empty plain text and the hex flag
    // set. The script reads the array on stdin and answers with an array of objects carrying
    // "decrypted".
    QJsonArray cases;
    for (const QString& h : hex)
        cases.append(
            QJsonObject{{"phrase", phrase}, {"text", ""}, {"base64", false}, {"hex", true}, {"ours", h}});
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TEV_SOURCE_DIR "/tests/crypto/rc2_oracle.py")});
    python.write(QJsonDocument(cases).toJson());
    python.closeWriteChannel();
    // Waits up to 30 seconds. If the script fails or prints no JSON array, the parsed array is
    // empty and so is the returned list, which the caller's size check catches.
    python.waitForFinished(30000);
    QStringList out;
    for (const QJsonValue& v : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        out << v.toObject().value("decrypted").toString();
    return out;
}

TEST_F(ExchangeWindowTest, PagesAndGroupsFollowTheKindOfExchange)
{
    struct Case
    {
        int kind;
        QStringList pages;
        bool importParts, exportParts;
    };
    // Kind 1 is import only, kind 2 export only and kind 3 both; the page list changes accordingly
    // and the mail, services and security pages are always present.
    const Case cases[] = {
        {1, {"Общие настройки", "Импорт", "Эл. почта", "Службы", "Безопасность"}, true, false},
        {2, {"Общие настройки", "Экспорт", "Эл. почта", "Службы", "Безопасность"}, false, true},
        {3, {"Общие настройки", "Импорт", "Экспорт", "Эл. почта", "Службы", "Безопасность"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto w = window(c.kind);
        EXPECT_EQ(w->windowTitle(), "Настройки обмена");
        EXPECT_EQ(w->PageTitles(), c.pages);
        // isHidden is used rather than isVisible because these groups sit on pages that are not
        // current, and widgets on such pages would report not visible even when they are shown.
        EXPECT_EQ(!w->findChild<QGroupBox*>("gbPOP3")->isHidden(), c.importParts);
        EXPECT_EQ(!w->findChild<QGroupBox*>("gbServiceIn")->isHidden(), c.importParts);
        EXPECT_EQ(!w->folderEdit(Field::ImportLog)->isHidden(), c.importParts);
        EXPECT_EQ(!w->findChild<QGroupBox*>("gbSMTP")->isHidden(), c.exportParts);
        EXPECT_EQ(!w->findChild<QGroupBox*>("gbServiceOut")->isHidden(), c.exportParts);
        EXPECT_EQ(!w->folderEdit(Field::ExportLog)->isHidden(), c.exportParts);
        // The scheme comes from params(), which fixes it to "TEV".
        EXPECT_EQ(w->findChild<QLineEdit*>("edtShemaWeb")->text(), "TEV");
        // The issuer list is loaded from the database when the window is created.
        EXPECT_GT(w->oqEmitents()->recordCount(), 0);
    }
}

TEST_F(ExchangeWindowTest, DependentFields)
{
    auto w = window(3);
    // Shown unticked with mail off, the separate thread keeps its stored value until unticked.
    EXPECT_TRUE(w->Params().CheckEmailThreadSeparate);
    auto box = [&](const char* name) { return w->findChild<QCheckBox*>(name); };
    // Ticking mail, then the separate thread, then unticking mail must both clear and disable the
    // dependent box.
    box("cbPop3Enable")->setChecked(true);
    box("cbCheckEmailThreadSeparate")->setChecked(true);
    box("cbPop3Enable")->setChecked(false);
    EXPECT_FALSE(box("cbCheckEmailThreadSeparate")->isChecked());
    EXPECT_FALSE(box("cbCheckEmailThreadSeparate")->isEnabled());
    // With both login-generation boxes off, the boxes that depend on them are disabled.
    box("cbGenerateLogin")->setChecked(false);
    box("cbGenerateLoginForFirm")->setChecked(false);
    EXPECT_FALSE(box("cbCheckTrnExists")->isEnabled());
    EXPECT_FALSE(box("cbPasswordIsLogin")->isEnabled());
    box("cbGenerateLogin")->setChecked(true);
    EXPECT_TRUE(box("cbCheckTrnExists")->isEnabled());
    EXPECT_FALSE(box("cbPasswordIsLogin")->isEnabled()); // the basis is the e-mail address
    // Switching the login basis to the card number is what enables the password-is-login option.
    w->findChild<QAbstractButton*>("rbLoginCardNumber")->setChecked(true);
    EXPECT_TRUE(box("cbPasswordIsLogin")->isEnabled());
    // Turning SMTP authentication off disables the login field.
    box("cbSMTPUseAuthentication")->setChecked(false);
    EXPECT_FALSE(w->findChild<QLineEdit*>("edtSMTPLogin")->isEnabled());
}

TEST_F(ExchangeWindowTest, FolderChoiceIsCheckedAndDefaultsComeFromTheProgramFolders)
{
    auto w = window(3);
    // Neither helper is passed to the window; the test relies only on their being alive in this
    // scope while the window acts.
    Chooser chooser;
    RecordingPresenter presenter;
    const QString sharing = mDir.filePath("in/Sharing");
    QDir().mkpath(sharing);
    // The sharing folder is set first, so choosing the same folder as the work folder is refused.
    w->folderEdit(Field::Sharing)->setText(sharing);
    chooser.folder = sharing;
    w->chooseButton(Field::ImportWork)->click();
    ASSERT_EQ(presenter.count(), 1) << shownTexts(presenter.requests());
    EXPECT_EQ(presenter.last().text, "Каталог обмена не может совпадать с рабочим каталогом");
    // "Import" is the value the field held before the refused choice, so a refusal leaves the
    // field untouched.
    EXPECT_EQ(w->folderEdit(Field::ImportWork)->text(), "Import");

    // A folder that does not exist is refused too, which adds a second message and again leaves
    // the field as it was.
    chooser.folder = mDir.filePath("missing");
    w->chooseButton(Field::ImportWork)->click();
    EXPECT_EQ(presenter.count(), 2);
    EXPECT_EQ(w->folderEdit(Field::ImportWork)->text(), "Import");

    // An existing folder that differs from the sharing folder is accepted as is.
    chooser.folder = mDir.filePath("in");
    w->chooseButton(Field::ImportWork)->click();
    EXPECT_EQ(w->folderEdit(Field::ImportWork)->text(), mDir.filePath("in"));
    EXPECT_EQ(chooser.captions.last(), "Выбор каталога");

    // The default button puts the program's folder plus "Import" into the field and creates that
    // folder on disk.
    w->defaultButton(Field::ImportWork)->click();
    EXPECT_EQ(w->folderEdit(Field::ImportWork)->text(), mDir.filePath("in/Import"));
    EXPECT_TRUE(QFileInfo(mDir.filePath("in/Import")).isDir());
    // The export log default is the export program's folder itself, with nothing appended.
    w->defaultButton(Field::ExportLog)->click();
    EXPECT_EQ(w->folderEdit(Field::ExportLog)->text(), mDir.filePath("out"));
}

TEST_F(ExchangeWindowTest, SaveWritesTheParametersBeforeRestartingRunningServices)
{
    // Only the export service is running, so only it should be restarted after the save.
    services.setState(QString::fromLatin1(TfmConfig::kExportService), ServiceState::Running);
    auto w = window(3);
    w->findChild<QLineEdit*>("edtSMTPServer")->setText("smtp.example.org");
    w->findChild<QCheckBox*>("cbSMTPSsl")->setChecked(true);
    w->btnSave()->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    ASSERT_TRUE(TSvcThreadControler::WaitForIdle(20000));
    // A single write, made when the services had seen zero requests, proves the parameters were
    // stored before the stop and start.
    EXPECT_EQ(writes, QList<qsizetype>{0});
    EXPECT_EQ(services.requests(),
              (QStringList{"stop srvTEVWebOutSrvc.service", "start srvTEVWebOutSrvc.service"}));
    EXPECT_EQ(committed("SMTPServer"), "smtp.example.org");
    EXPECT_EQ(committed("SMTPSsl"), "1");
    // The test never touches this interval, so the save also stores default values, here 300.
    EXPECT_EQ(committed("IntervalWebInSrvc"), "300");
}

TEST_F(ExchangeWindowTest, ConnectionFilesEndToEnd)
{
    // A file the services already have: its other keys stay.
    const QString inFile = mDir.filePath("in/Connection.ini");
    {
        QFile f(inFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "[CONNECTION_WEB]\r\nServer=OLD\r\nRetries=7\r\n[SERVICE]\r\nName=Import of the web portal\r\n");
    }
    // The existing file starts readable by its group, to check that generation tightens the
    // permissions of a file it did not create.
    QFile::setPermissions(inFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    auto w = window(3);
    w->folderEdit(Field::ImportLog)->setText("/var/log/tev-in");
    w->folderEdit(Field::ExportLog)->setText("/var/log/tev-out");
    w->findChild<QCheckBox*>("cbWebExtendedLogs")->setChecked(true);
    RecordingPresenter presenter;
    w->action("actGenerateConnectionFile")->trigger();

    // With no service running there is no question first, so the only message is the result.
    ASSERT_EQ(presenter.count(), 1) << "no services run: no question before";
    const QString outFile = mDir.filePath("out/Connection.ini");
    EXPECT_EQ(presenter.last().text, "Сформирован файл подключения к БД:\n" + inFile + "\n" + outFile);
    // Generating the files also saves the window's parameters, as the committed extended-log flag
    // shows.
    EXPECT_EQ(committed("WebExtendedLogs"), "1");

    lang::IniFile in(inFile), out(outFile);
    const QString user = in.readString("CONNECTION_WEB", "UserName");
    const QString password = in.readString("CONNECTION_WEB", "Password");
    // Both files carry the same encrypted user name and password.
    EXPECT_EQ(out.readString("CONNECTION_WEB", "UserName"), user);
    EXPECT_EQ(out.readString("CONNECTION_WEB", "Password"), password);
    EXPECT_EQ(in.readString("CONNECTION_WEB", "Server"), "TEVTEST");
    EXPECT_EQ(in.readString("CONNECTION_WEB", "Scheme"), "TEV");
    EXPECT_EQ(in.readString("CONNECTION_WEB", "OraHome"), "0");
    EXPECT_EQ(in.readString("LOG", "LogInPath"), "/var/log/tev-in");
    // Each file holds only its own service's log path, and the extended-log flag goes into the
    // export file.
    EXPECT_FALSE(in.valueExists("LOG", "LogOutPath"));
    EXPECT_FALSE(out.valueExists("LOG", "LogInPath"));
    EXPECT_EQ(out.readString("LOG", "LogOutPath"), "/var/log/tev-out");
    EXPECT_EQ(out.readString("LOG", "ExtendedLog"), "1");
    // Keys the generator does not write survive from the existing file.
    EXPECT_EQ(in.readString("CONNECTION_WEB", "Retries"), "7");
    EXPECT_EQ(in.readString("SERVICE", "Name"), "Import of the web portal");
    // Both files are the owner's alone, the one that was there (readable by its group) too.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(outFile) & others, QFile::Permissions());
    EXPECT_EQ(QFile::permissions(inFile) & others, QFile::Permissions());

    // The credentials are decrypted with the connection pass phrase by the external script, so the
    // check does not depend on the program's own decryption.
    const QStringList plain = oracleDecrypt(crypto::CryptConfig::connectionPassPhrase(), {user, password});
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(plain[0], "TEVWEBEXPORTLOGIN");
    // The generated password is ten characters long; its content is not checked.
    EXPECT_EQ(plain[1].size(), 10);
    // The database folds the unquoted account name, as Oracle does the other way.
    auto session = PgFixture::instance().connect(plain[0].toLower(), plain[1]);
    ASSERT_TRUE(session && session->connected());
    EXPECT_EQ(PgFixture::instance().adminQuery("SELECT 1 FROM pg_roles WHERE rolname = 'tevwebexportlogin'"),
              "1");
    // Leaves the role with a fixed password on the shared database once the test is done.
    PgFixture::instance().adminQuery("ALTER ROLE tevwebexportlogin PASSWORD 'tevwebexportlogin'");
}

TEST_F(ExchangeWindowTest, GenerationAsksWhenServicesRunAndNeedsAScheme)
{
    services.setState(QString::fromLatin1(TfmConfig::kImportService), ServiceState::Running);
    auto w = window(1);
    // The presenter answers No to the first question, so generation stops before anything is
    // written.
    RecordingPresenter presenter({lang::mrNo});
    w->action("actGenerateConnectionFile")->trigger();
    ASSERT_EQ(presenter.count(), 1) << shownTexts(presenter.requests());
    EXPECT_EQ(presenter.last().text,
              "После генерации нового конфигурационного файла произойдет перезапуск служб "
              "обмена. Продолжить?");
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_FALSE(QFile::exists(mDir.filePath("in/Connection.ini")));

    // A scheme made only of spaces counts as missing.
    w->findChild<QLineEdit*>("edtShemaWeb")->setText("  ");
    // This time the question is answered Yes, so the scheme check is what stops generation.
    presenter.answer(lang::mrYes);
    w->action("actGenerateConnectionFile")->trigger();
    EXPECT_EQ(presenter.last().text, "Не указана схема подключения");
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_FALSE(QFile::exists(mDir.filePath("in/Connection.ini")));
}

TEST_F(ExchangeWindowTest, SecurityListOpensTheKeyDialogAndComesBackToItsRow)
{
    auto w = window(3);
    db::Query* list = w->oqEmitents();
    ASSERT_GE(list->recordCount(), 2);
    // The issuer label column carries its display caption.
    EXPECT_TRUE(list->fieldByName("EMITENT_LABEL").displayLabel() == "Эмитент");
    EXPECT_TRUE(list->asString("EMITENT_LABEL").startsWith('['));
    // A row other than the first is chosen, so returning to the row is meaningful after the list
    // is refreshed.
    list->setRecNo(2);
    const int id = int(list->asInteger("EMITENT_ID_WEB"));
    ScriptedModalRunner runner;
    int shownFor = -1;
    // The scripted answer ticks import encryption, unticks export, saves, and hands the dialog's
    // result back to the window.
    runner.answer = answerDialog<TfrmCryptDataSettings>([&](TfrmCryptDataSettings& d) {
        shownFor = id;
        EXPECT_EQ(d.windowTitle(), "Шифрование данных");
        d.cbUseImportCrypt()->setChecked(true);
        d.cbUseExportCrypt()->setChecked(false);
        d.btnSave()->click();
        return d.result();
    });
    w->action("actEditEmitentSecurity")->trigger();
    EXPECT_EQ(shownFor, id);
    // After the dialog the list is back on the same row, and that row shows the values just saved.
    EXPECT_EQ(list->recNo(), 2);
    EXPECT_EQ(list->asInteger("USE_IMPORT_CRYPT"), 1);
    EXPECT_EQ(list->asInteger("USE_EXPORT_CRYPT"), 0);
}

// The key dialog on its own, with a key store of its own.
class CryptDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { exchangeTestApp(); }
    // The storage callbacks log each store as a readable line. Issuer id 7 is passed to the
    // dialog, which is why the expected lines and the container name carry 7; keys are kept under
    // the private mStore folder.
    std::unique_ptr<TfrmCryptDataSettings> dialog(int kind, bool in, bool out, const QString& key = {})
    {
        TfrmCryptDataSettings::Storage storage;
        storage.StoreExportKey = [this](int id, const QString& data) {
            stored << QString("key %1 %2").arg(id).arg(data);
        };
        storage.StoreCrypt = [this](int id, int i, int o) {
            stored << QString("crypt %1 %2 %3").arg(id).arg(i).arg(o);
        };
        auto d =
            std::make_unique<TfrmCryptDataSettings>(nullptr, kind, 7, in, out, key, storage, mStore.path());
        d->ensureCreated();
        // Brings the actions' enabled states up to date before the test reads them.
        d->updateActionsNow();
        return d;
    }
    QTemporaryDir mStore;
    QTemporaryDir mFiles;
    QStringList stored;
};

TEST_F(CryptDialogTest, GroupsByKind)
{
    for (auto [kind, in, out] :
         {std::tuple{1, true, false}, std::tuple{2, false, true}, std::tuple{3, true, true}}) {
        // Import and export are both on, so only the kind decides which groups are shown.
        auto d = dialog(kind, true, true);
        EXPECT_EQ(!d->gbImport()->isHidden(), in) << kind;
        EXPECT_EQ(!d->gbExport()->isHidden(), out) << kind;
    }
    // Asking whether the key exists creates no container.
    EXPECT_TRUE(QDir(mStore.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(CryptDialogTest, GenerateAndExportTheWebKey)
{
    // A fresh store has no key, so export is disabled.
    EXPECT_FALSE(dialog(1, true, false)->KeyExists());
    EXPECT_FALSE(dialog(1, true, false)->action("actExportKey")->isEnabled());

    // A damaged key: the export fails, says why, and no file is asked for or written.
    {
        // A file with the container's name but no key in it makes the key count as existing while
        // it cannot be read.
        QFile damaged(QDir(mStore.path()).filePath("TEV_WEB_7.pem"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a key");
    }
    auto d = dialog(1, true, false);
    EXPECT_TRUE(d->action("actGenerateNewKey")->isEnabled());
    ASSERT_TRUE(d->action("actExportKey")->isEnabled());
    Chooser chooser;
    chooser.file = mFiles.filePath("web7.key");
    RecordingPresenter presenter;
    // Export of the damaged key shows one message and fails before any file chooser opens.
    d->action("actExportKey")->trigger();
    ASSERT_EQ(presenter.count(), 1) << shownTexts(presenter.requests());
    EXPECT_FALSE(presenter.last().text.isEmpty());
    EXPECT_TRUE(chooser.captions.isEmpty());
    EXPECT_FALSE(QFile::exists(chooser.file));

    // Generating a new key asks for a file and writes the key blob there; the test checks its size
    // and its leading bytes.
    d->action("actGenerateNewKey")->trigger();
    EXPECT_EQ(chooser.captions, QStringList{"Выберите файл для сохранения ключа"});
    QFile blob(chooser.file);
    ASSERT_TRUE(blob.open(QIODevice::ReadOnly));
    const QByteArray generated = blob.readAll();
    EXPECT_EQ(generated.size(), 84);
    EXPECT_TRUE(generated.startsWith(QByteArray::fromHex("0602000000A40000525341310002000001000100")));
    blob.close();
    // The new key is now in the store, and after the update export is enabled.
    EXPECT_TRUE(d->KeyExists());
    d->updateActionsNow();
    EXPECT_TRUE(d->action("actExportKey")->isEnabled());

    // Exporting again writes exactly the bytes written when the key was generated.
    chooser.file = mFiles.filePath("again.key");
    d->action("actExportKey")->trigger();
    QFile again(chooser.file);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), generated);
    // A dialog opened later knows the key.
    EXPECT_TRUE(dialog(1, true, false)->KeyExists());
    EXPECT_EQ(TfrmCryptDataSettings::ContainerName(7), "TEV_WEB_7");
}

TEST_F(CryptDialogTest, ImportTheCentresKeyAndTheSaveGuard)
{
    auto d = dialog(2, false, true);
    // Kind 2 with export on and no key given shows that no key has been imported.
    EXPECT_EQ(d->edtKeyState()->text(), "ключ не импортирован");
    RecordingPresenter presenter;
    // Save is refused while export encryption is on without a key, and nothing is stored.
    d->btnSave()->click();
    ASSERT_EQ(presenter.count(), 1) << shownTexts(presenter.requests());
    EXPECT_EQ(presenter.last().text, "Необходимо импортировать ключ для шифрования данных");
    EXPECT_TRUE(stored.isEmpty());

    Chooser chooser;
    chooser.file = mFiles.filePath("empty.key");
    // An empty key file is refused with a message and stores nothing.
    QFile(chooser.file).open(QIODevice::WriteOnly);
    d->action("actImportKey")->trigger();
    EXPECT_EQ(presenter.count(), 2); // an empty file is refused
    EXPECT_TRUE(stored.isEmpty());

    chooser.file = mFiles.filePath("centre.key");
    {
        QFile f(chooser.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Any non-empty content is accepted; it is stored for issuer 7 as upper-case hex.
        f.write(QByteArray::fromHex("0602ff10"));
    }
    d->action("actImportKey")->trigger();
    EXPECT_EQ(chooser.captions.last(), "Выберите файл с данными ключа");
    EXPECT_EQ(stored, QStringList{"key 7 0602FF10"});
    EXPECT_EQ(d->edtKeyState()->text(), "ключ импортирован");
    d->btnSave()->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The crypt flags come from the dialog's opening values, import off and export on, stored as 0
    // and 1.
    EXPECT_EQ(stored.last(), "crypt 7 0 1");
}

TEST_F(CryptDialogTest, CancelStoresNothing)
{
    // Any non-empty key text passed in makes the key count as imported.
    auto d = dialog(3, true, false, "0602");
    EXPECT_EQ(d->edtKeyState()->text(), "ключ импортирован");
    d->cbUseExportCrypt()->setChecked(true);
    // Cancel stores nothing, even after a box was changed.
    d->btnCancel()->click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(stored.isEmpty());
}

} // namespace

namespace {

// A lost connection: Save and the connection files say so with the catalogue's text, write
// nothing, restart no service and keep the window open; after re-registration Save works.
TEST_F(ExchangeWindowTest, LostConnectionIsNamedAndSaveWorksAfterReRegistration)
{
    // The running export service lets the test check that no restart happens while the connection
    // is lost.
    services.setState(QString::fromLatin1(TfmConfig::kExportService), ServiceState::Running);
    const QString before = committed("SMTPServer");
    auto w = window(3);
    w->findChild<QLineEdit*>("edtSMTPServer")->setText("lost.example.org");
    RecordingPresenter presenter;
    // The session is ended after the window is built, so the window still holds its loaded data.
    endConnection(*dm->session());
    userAction([&] { w->btnSaveClick(); });
    userAction([&] { w->actGenerateConnectionFileExecute(); });
    // The connection files first ask about the running service.
    ASSERT_EQ(presenter.count(), 3) << shownTexts(presenter.requests());
    EXPECT_EQ(presenter.requests()[0].text, lang::tr(u"rstrNotConnectByLan"));
    EXPECT_EQ(presenter.requests()[1].text, lang::tr(u"vrstrGenerateConfigFileWarning"));
    EXPECT_EQ(presenter.requests()[2].text, lang::tr(u"rstrNotConnectByLan"));
    EXPECT_TRUE(w->isVisible());
    // The window stays open and is not accepted, no service is touched, the value is unchanged and
    // no connection file exists.
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_TRUE(services.requests().isEmpty());
    EXPECT_EQ(committed("SMTPServer"), before);
    EXPECT_FALSE(QFile::exists(mDir.filePath("in/Connection.ini")));

    dm->session()->connectAttempt(); // re-registration with the same password
    w->btnSaveClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    ASSERT_TRUE(TSvcThreadControler::WaitForIdle(20000));
    EXPECT_EQ(committed("SMTPServer"), "lost.example.org");
    // The successful save adds no message.
    EXPECT_EQ(presenter.count(), 3);
}

} // namespace

namespace {

// Service names as QStrings, used with the in-memory manager.
const QString kIn = QString::fromLatin1(TfmConfig::kImportService);
const QString kOut = QString::fromLatin1(TfmConfig::kExportService);

// Every stored setting, one "key=value" a line: what a save may not change half-way.
QString storedSettings()
{
    // Null values are shown as <null>, distinct from empty strings, so a save that nulls a key
    // changes the snapshot.
    return PgFixture::instance().adminQuery(
        QStringLiteral("SELECT string_agg(param_name || '=' || coalesce(param_val, '<null>'), E'\\n' "
                       "ORDER BY param_name) FROM tev.tev_configs"));
}

TEST_F(ExchangeWindowTest, SettingsStoreTakesWholeValuesUpTo255CharactersAndRefusesLongerOnes)
{
    const QString key = QStringLiteral("TEV_EXCH_LEN_TEST");
    // One code point outside the BMP, two UTF-16 units, so 255 of them are 510 units.
    const QString astral = QString::fromUcs4(U"\U0001F600");
    struct Case
    {
        const char* name;
        QString value;
        bool stored;
    };
    // The limit counts characters: 255 of any kind are stored, including 510 UTF-16 units, while
    // 256 or more are refused.
    const Case cases[] = {
        {"255 Latin", QString(255, 'x'), true},
        {"255 Cyrillic", QString(255, QChar(0x0416)), true},
        {"255 outside the BMP (510 UTF-16 units)", astral.repeated(255), true},
        {"256 Latin", QString(256, 'y'), false},
        {"300 Cyrillic", QString(300, QChar(0x0417)), false},
    };
    // Seeds the key, so the refused cases have a known value to keep.
    dm->SetConfigValue(key, QStringLiteral("before"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = committed(key);
        if (c.stored) {
            dm->SetConfigValue(key, c.value);
            EXPECT_EQ(committed(key), c.value);
            EXPECT_EQ(dm->GetConfigValue(key), c.value);
            continue;
        }
        // A refused value surfaces as db::OraError with code 12899 and the key named in the
        // message; the stored value stays as it was.
        try {
            dm->SetConfigValue(key, c.value);
            ADD_FAILURE() << "a value longer than the store holds was written";
        } catch (const db::OraError& e) {
            EXPECT_EQ(e.code(), 12899);
            EXPECT_TRUE(e.message().contains(key)) << e.message().toStdString();
        }
        EXPECT_EQ(committed(key), before);
        EXPECT_EQ(dm->GetConfigValue(key), before);
    }
}

// Save, a start from the window and the connection files all check every field first: a value
// the store cannot hold is named, nothing is written, no service is touched, the text stays whole.
TEST_F(ExchangeWindowTest, ValueTooLongForTheStoreIsRefusedBeforeAnythingIsWritten)
{
    services.setState(kOut, ServiceState::Running);
    const QString before = storedSettings();
    struct Case
    {
        const char* edit;
        QString value;
        QString field;
        QString page;
    };
    // "/srv/tev/" is nine characters, so the first value is 300 long; the second is 256 Cyrillic
    // letters. Each row gives the field name and page the refusal must name.
    const Case cases[] = {
        {"edtFolderWebImport", "/srv/tev/" + QString(291, 'd'), "Импорт: Рабочий каталог", "Импорт"},
        {"edtSMTPSender", QString(256, QChar(0x0416)), "SMTP (экспорт): Адрес отправителя", "Эл. почта"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        auto w = window(3);
        auto* edit = w->findChild<QLineEdit*>(c.edit);
        edit->setText(c.value);
        RecordingPresenter presenter; // answers Yes to the question about running services
        w->btnSave()->click();
        w->action("actStartIn")->trigger();
        w->action("actGenerateConnectionFile")->trigger();
        // Four messages: the refusal from Save, the refusal from the start, the question about
        // running services (answered Yes), then the refusal from generation.
        ASSERT_EQ(presenter.count(), 4) << shownTexts(presenter.requests());
        const QString refusal = presenter.requests()[0].text;
        EXPECT_TRUE(refusal.contains(c.field)) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains("255")) << refusal.toStdString();
        // The refusal names the limit and the actual length, 300 or 256.
        EXPECT_TRUE(refusal.contains(QString::number(c.value.size()))) << refusal.toStdString();
        EXPECT_EQ(presenter.requests()[1].text, refusal);
        EXPECT_EQ(presenter.requests()[3].text, refusal);
        // The side bar switches to the page holding the offending field.
        EXPECT_EQ(w->sideBar()->currentItem()->text(), c.page);
        EXPECT_TRUE(w->isVisible());
        EXPECT_NE(w->result(), QDialog::Accepted);
        EXPECT_EQ(edit->text(), c.value);
    }
    ASSERT_TRUE(TSvcThreadControler::WaitForIdle(10000));
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_TRUE(services.requests().isEmpty());
    // The whole store snapshot matches the one taken before any case ran.
    EXPECT_EQ(storedSettings(), before);
    EXPECT_FALSE(QFile::exists(mDir.filePath("in/Connection.ini")));
    EXPECT_FALSE(QFile::exists(mDir.filePath("out/Connection.ini")));
}

// Two values too long on different pages: the one written first is named, though its page comes
// later in the window.
TEST_F(ExchangeWindowTest, TheFirstTooLongValueInTheWriteOrderIsNamedWhicheverPageShowsIt)
{
    auto w = window(3);
    // Both values are 305 characters; the export one is named because it is written first, though
    // its page follows the import page.
    w->folderEdit(Field::ImportWork)->setText("/srv/" + QString(300, 'i'));
    w->folderEdit(Field::ExportWork)->setText("/srv/" + QString(300, 'e'));
    RecordingPresenter presenter;
    w->btnSave()->click();
    ASSERT_EQ(presenter.count(), 1) << shownTexts(presenter.requests());
    EXPECT_TRUE(presenter.last().text.contains("Экспорт: Рабочий каталог"))
        << presenter.last().text.toStdString();
    EXPECT_EQ(w->sideBar()->currentItem()->text(), "Экспорт");
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_TRUE(writes.isEmpty());
}

// A failure on the last key (refused by the portal, or the connection ending there) leaves every
// key as it was, the window open with its edits and the services untouched; Save works after.
TEST_F(ExchangeWindowTest, SaveWritesEveryKeyOrNone)
{
    services.setState(kOut, ServiceState::Running);
    struct Case
    {
        const char* name;
        const char* onLastKey;
        bool lost;
    };
    const Case cases[] = {
        {"the last key refused", "RAISE EXCEPTION 'ORA-20001: POP3Ssl refused by the test'", false},
        {"the connection ended on the last key", "PERFORM pg_terminate_backend(pg_backend_pid())", true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        // The trigger acts on writes of POP3Ssl, either raising an error or ending the session's
        // own backend. It runs as its owner through SECURITY DEFINER, so it may end the backend.
        PgFixture::instance().adminQuery(
            QStringLiteral("CREATE OR REPLACE FUNCTION tev.exch_test_last_key() RETURNS trigger "
                           "LANGUAGE plpgsql SECURITY DEFINER AS $$ BEGIN "
                           "IF NEW.param_name = 'POP3Ssl' THEN %1; END IF; RETURN NEW; END $$; "
                           "DROP TRIGGER IF EXISTS exch_test_last_key ON tev.tev_configs; "
                           "CREATE TRIGGER exch_test_last_key BEFORE INSERT OR UPDATE ON tev.tev_configs "
                           "FOR EACH ROW EXECUTE FUNCTION tev.exch_test_last_key()")
                .arg(QString::fromLatin1(c.onLastKey)));
        // Snapshot and request count before this round, for checking that nothing changed.
        const QString before = storedSettings();
        const qsizetype requestsBefore = services.requests().size();
        // Values differ per round, so the second round's check cannot be met by the first round's
        // commit.
        const QString server = QStringLiteral("smtp%1.example.org").arg(round);
        auto w = window(3);
        w->findChild<QLineEdit*>("edtSMTPServer")->setText(server);
        w->findChild<QSpinBox*>("seSMTPPort")->setValue(2524 + round);
        RecordingPresenter presenter;
        w->btnSave()->click();
        ASSERT_EQ(presenter.count(), 1) << shownTexts(presenter.requests());
        if (c.lost)
            EXPECT_EQ(presenter.last().text, lang::tr(u"rstrNotConnectByLan"));
        else
            EXPECT_TRUE(presenter.last().text.contains("POP3Ssl refused by the test"))
                << presenter.last().text.toStdString();
        // The whole store is unchanged, so the keys written before POP3Ssl were not kept.
        EXPECT_EQ(storedSettings(), before);
        EXPECT_TRUE(w->isVisible());
        EXPECT_NE(w->result(), QDialog::Accepted);
        EXPECT_EQ(w->findChild<QLineEdit*>("edtSMTPServer")->text(), server);
        EXPECT_EQ(w->findChild<QSpinBox*>("seSMTPPort")->value(), 2524 + round);
        ASSERT_TRUE(TSvcThreadControler::WaitForIdle(10000));
        EXPECT_EQ(services.requests().size(), requestsBefore);

        // With the trigger gone, and the session re-registered after the lost case, the same
        // window saves its kept edits.
        PgFixture::instance().adminQuery(
            QStringLiteral("DROP TRIGGER exch_test_last_key ON tev.tev_configs"));
        if (c.lost)
            dm->session()->connectAttempt(); // re-registration
        w->btnSave()->click();
        EXPECT_EQ(w->result(), QDialog::Accepted);
        // The successful save adds no message, so the count stays at one.
        EXPECT_EQ(presenter.count(), 1) << shownTexts(presenter.requests());
        EXPECT_EQ(committed("SMTPServer"), server);
        EXPECT_EQ(committed("SMTPPort"), QString::number(2524 + round));
        // POP3Ssl, the key that failed, is now stored with the window's value.
        EXPECT_EQ(committed("POP3Ssl"), "0");
        ASSERT_TRUE(TSvcThreadControler::WaitForIdle(20000)); // the restart that followed
    }
}

TEST_F(ExchangeWindowTest, NoProgramFileNoConnectionFileAndNoRestart)
{
    struct Case
    {
        int kind;
        bool inProgram, outProgram;
    };
    // Kind 1 needs the import program, kind 2 the export program.
    const Case cases[] = {{3, false, false}, {1, false, true}, {2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // An empty program path stands for a service without a program file; both services run in
        // every case.
        services.install(kIn, c.inProgram ? inProgram : QString(), ServiceState::Running);
        services.install(kOut, c.outProgram ? outProgram : QString(), ServiceState::Running);
        auto w = window(c.kind);
        RecordingPresenter presenter;
        w->action("actGenerateConnectionFile")->trigger();
        ASSERT_EQ(presenter.count(), 1) << shownTexts(presenter.requests());
        // Each case yields one warning and not the success text, and across all cases nothing is
        // written, restarted or created.
        EXPECT_EQ(presenter.last().icon, lang::MsgIcon::Warning);
        EXPECT_FALSE(presenter.last().text.contains(lang::tr(u"vrstrDBConnectionFileGenerated")));
    }
    ASSERT_TRUE(TSvcThreadControler::WaitForIdle(10000));
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_TRUE(services.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(mDir.filePath("in/Connection.ini")));
    EXPECT_FALSE(QFile::exists(mDir.filePath("out/Connection.ini")));
}

TEST_F(ExchangeWindowTest, SaveLeavesADisabledRunningServiceRunning)
{
    services.setState(kIn, ServiceState::Running);
    services.setState(kOut, ServiceState::Running);
    // The export service runs but has a disabled start type.
    services.setStartTypeOf(kOut, ServiceStartType::Disabled);
    auto w = window(3);
    w->findChild<QLineEdit*>("edtSMTPServer")->setText("disabled.example.org");
    RecordingPresenter presenter;
    w->btnSave()->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    ASSERT_TRUE(TSvcThreadControler::WaitForIdle(20000));
    // Save warns once, naming the export service, restarts only the import service and leaves the
    // export service running.
    ASSERT_EQ(presenter.count(), 1) << shownTexts(presenter.requests());
    EXPECT_EQ(presenter.last().icon, lang::MsgIcon::Warning);
    EXPECT_TRUE(presenter.last().text.contains(kOut)) << presenter.last().text.toStdString();
    EXPECT_EQ(services.requests(),
              (QStringList{"stop srvTEVWebInSrvc.service", "start srvTEVWebInSrvc.service"}));
    EXPECT_EQ(services.state(kOut), ServiceState::Running);
    EXPECT_EQ(committed("SMTPServer"), "disabled.example.org");
}

// The parameters cannot be written before a start: the error is shown, nothing is started and the
// watch keeps showing the service's state.
TEST_F(ExchangeWindowTest, FailedWriteBeforeAStartIsShownAndTheWatchGoesOn)
{
    auto w = window(3);
    // The import service is stopped, so the start action is enabled.
    ASSERT_TRUE(w->action("actStartIn")->isEnabled());
    RecordingPresenter presenter;
    // Ending the session makes the parameter write before the start fail.
    endConnection(*dm->session());
    w->action("actStartIn")->trigger();
    ASSERT_EQ(presenter.count(), 1) << shownTexts(presenter.requests());
    EXPECT_EQ(presenter.last().text, lang::tr(u"rstrNotConnectByLan"));
    // The state-watch timer keeps running after the failure.
    EXPECT_TRUE(w->svcIn()->Timer()->isActive());
    ASSERT_TRUE(TSvcThreadControler::WaitForIdle(10000));
    EXPECT_TRUE(services.requests().isEmpty());

    // Changing the state behind the window must reach the label within five seconds through that
    // watch.
    services.setState(kIn, ServiceState::Running);
    auto* state = w->findChild<QLabel*>("lblStateIn");
    EXPECT_TRUE(QTest::qWaitFor([&] { return state->text() == "Started"; }, 5000))
        << state->text().toStdString();
    // Once the label shows the service started, the stop action is enabled.
    EXPECT_TRUE(w->action("actStopIn")->isEnabled());
}

} // namespace
