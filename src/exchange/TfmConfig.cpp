/*
 * Builds and drives the exchange settings window: it creates the pages, loads a copy of the
 * parameters into each, and gathers every page's values back with Params() whenever they must be
 * written. That happens on Save, before a service is started and before connection files are
 * generated; each time the lengths are checked and the values go to the writer the caller
 * supplied. The services page's controllers and the security page's emitent query are reached
 * through the page objects kept in mServices and mSecurity. ExchangeParamsWriter turns the
 * parameters into stored-procedure calls inside one transaction. ShowExchangeSettings reads the
 * current values, creates the import folders and runs the window modally.
 */
#include "TfmConfig.h"

#include "Catalogue.h"
#include "ConnectionFile.h"
#include "CryptConfig.h"
#include "DbHelpers.h"
#include "ExportConfigPage.h"
#include "GeneralConfigPage.h"
#include "ImportConfigPage.h"
#include "MailConfigPage.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "OraError.h"
#include "Query.h"
#include "SecurityConfigPage.h"
#include "ServiceManager.h"
#include "ServicesConfigPage.h"
#include "Session.h"
#include "SharedQueries.h"
#include "StoredProc.h"
#include "SvcRules.h"
#include "TSvcControler.h"
#include "TdmMain.h"
#include "Transaction.h"
#include "ui_TfmConfig.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

using ExchangeFolders::Field;

namespace {

// Oracle errors show their own message text; any other exception shows what() decoded as UTF-8, in
// the same message box style.
void showError(QWidget* owner, const std::exception& e)
{
    if (const auto* ora = dynamic_cast<const db::OraError*>(&e))
        lang::ShowMsgBox(owner, ora->message(), 1);
    else
        lang::ShowMsgBox(owner, QString::fromUtf8(e.what()), 1);
}

} // namespace

// Forwards to the security page, so the SQL and the label format are kept in one place.
QString TfmConfig::EmitentsSql()
{
    return SecurityConfigPage::EmitentsSql();
}

QString TfmConfig::EmitentLabel(const QVariant& number, const QVariant& filial, const QString& name)
{
    return SecurityConfigPage::EmitentLabel(number, filial, name);
}

TfmConfig::TfmConfig(QWidget* owner, TdmMain& dm, int kind, const ExchangeParams& params,
                     ParamsWriter writeParams)
    : TTevBaseForm(owner), ui(std::make_unique<Ui::TfmConfig>()), mDm(dm), mKind(kind), mParams(params),
      mWriteParams(std::move(writeParams))
{
    setObjectName(QStringLiteral("fmConfig"));
    mActions.create(this, ActionRows());
    ui->setupUi(this);
    connect(ui->sbPages, &QListWidget::currentRowChanged, ui->pages, &QStackedWidget::setCurrentIndex);

    // The pages receive QAction pointers from action(), so mActions.create above must already have
    // run; the services page gets the four start and stop actions in In, In, Out, Out order.
    mServices = new ServicesConfigPage(kind, {action(Cmd::actStartIn), action(Cmd::actStopIn),
                                              action(Cmd::actStartOut), action(Cmd::actStopOut)});
    mSecurity = new SecurityConfigPage(kind, dm, action(Cmd::actEditEmitentSecurity));
    // The general, mail, services and security pages are always listed; the import and export
    // pages are listed only when ConfigPage says the kind includes them, otherwise they are kept
    // hidden but still loaded and saved.
    addPage(new GeneralConfigPage(kind, action(Cmd::actGenerateConnectionFile)), true);
    addPage(new ImportConfigPage(kind), ConfigPage::importKind(kind));
    addPage(new ExportConfigPage(kind), ConfigPage::exportKind(kind));
    addPage(new MailConfigPage(kind), true);
    addPage(mServices, true);
    addPage(mSecurity, true);
    // Selecting row 0 drives the stacked widget through the connection made above, so the first
    // page is shown on open.
    ui->sbPages->setCurrentRow(0);
    watchDataset(mSecurity->oqEmitents());

    btnSave()->setObjectName(QStringLiteral("btnSave"));
    btnCancel()->setObjectName(QStringLiteral("btnCancel"));
    // Save checks and writes first: the box's own accepted() would close without it.
    connect(btnSave(), &QPushButton::clicked, this, &TfmConfig::btnSaveClick);
    connect(btnCancel(), &QPushButton::clicked, this, &QDialog::reject);

    // Every page gets the values, hidden ones too, so Params() later hands back unchanged values
    // for pages that are not shown.
    for (ConfigPage* page : std::as_const(mAllPages))
        page->load(params);
    // The lambdas capture the field rather than the row, so each click looks the edit up again
    // through folderEdit.
    for (ConfigPage* page : std::as_const(mAllPages))
        for (const ConfigPage::FolderRow& row : page->folders()) {
            const Field field = row.field;
            connect(row.choose, &QToolButton::clicked, this, [this, field] { chooseFolder(field); });
            connect(row.byDefault, &QToolButton::clicked, this, [this, field] { defaultFolder(field); });
        }
    // Both controllers call beforeSvcStart before a start, which checks and writes the window's
    // values first.
    for (TSvcControler* c : {svcIn(), svcOut()})
        connect(c, &TSvcControler::OnBeforeSvcStart, this, &TfmConfig::beforeSvcStart);
}

TfmConfig::~TfmConfig() = default;

// The function-local static is built on the first call and shared by every window; rows with no
// handler only supply captions here.
const QList<framework::ActionRow<TfmConfig>>& TfmConfig::ActionRows()
{
    // Start and stop are run by the services' action sets.
    static const QList<framework::ActionRow<TfmConfig>> rows = {
        {Cmd::actGenerateConnectionFile,
         u"vrstrGenerateConnectionFile",
         u"vrstrGenerateConnectionFile",
         {},
         {},
         &TfmConfig::actGenerateConnectionFileExecute},
        {Cmd::actEditEmitentSecurity,
         u"vrstrEditEmitentSecurity",
         u"vrstrEditEmitentSecurity",
         {},
         {},
         &TfmConfig::actEditEmitentSecurityExecute},
        {Cmd::actStartIn, u"vrstrRun", u"vrstrRunService", {}, {}, {}},
        {Cmd::actStopIn, u"vrstrStop", u"vrstrStopService", {}, {}, {}},
        {Cmd::actStartOut, u"vrstrRun", u"vrstrRunService", {}, {}, {}},
        {Cmd::actStopOut, u"vrstrStop", u"vrstrStopService", {}, {}, {}},
    };
    return rows;
}

// Shown pages go into the stack and the side bar in the same order, so a row index equals its page
// index; the title key is kept in UserRole and translated in SetupCaptions.
void TfmConfig::addPage(ConfigPage* page, bool shown)
{
    mAllPages.append(page);
    // A page this computer does not configure still carries its values, unseen.
    if (!shown) {
        // Parenting to the window ties the hidden page's lifetime to the window even though it is
        // not in the stack.
        page->setParent(this);
        page->hide();
        return;
    }
    ui->pages->addWidget(page);
    auto* item = new QListWidgetItem(ui->sbPages);
    item->setData(Qt::UserRole, QString::fromUtf16(page->titleKey()));
}

// The item texts are set in SetupCaptions; before it runs, the list holds empty strings.
QStringList TfmConfig::PageTitles() const
{
    QStringList titles;
    for (int i = 0; i < ui->sbPages->count(); ++i)
        titles << ui->sbPages->item(i)->text();
    return titles;
}

QStackedWidget* TfmConfig::pages() const
{
    return ui->pages;
}

QListWidget* TfmConfig::sideBar() const
{
    return ui->sbPages;
}

TSvcControler* TfmConfig::svcIn() const
{
    return mServices->svcIn();
}

TSvcControler* TfmConfig::svcOut() const
{
    return mServices->svcOut();
}

DBGrid* TfmConfig::grdEmitents() const
{
    return mSecurity->grdEmitents();
}

db::Query* TfmConfig::oqEmitents() const
{
    return mSecurity->oqEmitents();
}

QPushButton* TfmConfig::btnSave() const
{
    return ui->buttons->button(QDialogButtonBox::Save);
}

QPushButton* TfmConfig::btnCancel() const
{
    return ui->buttons->button(QDialogButtonBox::Cancel);
}

// Pages are searched in mAllPages order, hidden ones included, and the first row with the field is
// returned; nullptr when no page has that field.
const ConfigPage::FolderRow* TfmConfig::folderRow(Field field) const
{
    for (const ConfigPage* page : mAllPages)
        for (const ConfigPage::FolderRow& row : page->folders())
            if (row.field == field)
                return &row;
    return nullptr;
}

QLineEdit* TfmConfig::folderEdit(Field field) const
{
    const ConfigPage::FolderRow* row = folderRow(field);
    return row ? row->edit : nullptr;
}

QToolButton* TfmConfig::chooseButton(Field field) const
{
    const ConfigPage::FolderRow* row = folderRow(field);
    return row ? row->choose : nullptr;
}

QToolButton* TfmConfig::defaultButton(Field field) const
{
    const ConfigPage::FolderRow* row = folderRow(field);
    return row ? row->byDefault : nullptr;
}

// Starts from the parameters the window was given, so keys no page edits keep their values, and
// then lets each page write its own fields; if two pages write the same field, the later page in
// mAllPages wins.
ExchangeParams TfmConfig::Params() const
{
    ExchangeParams p = mParams;
    for (const ConfigPage* page : mAllPages)
        page->save(p);
    return p;
}

// The dialog opens at the edit's current text; cancelling it returns an empty string and leaves
// the edit unchanged.
void TfmConfig::chooseFolder(Field field)
{
    QLineEdit* target = folderEdit(field);
    const QString chosen =
        framework::modalRunner().existingDirectory(this, lang::tr(u"vrstrDirSelection"), target->text());
    if (chosen.isEmpty())
        return;
    // The import work folder and the sharing folder must differ; for example, choosing the sharing
    // folder's path as the work folder is refused before writability is checked.
    const bool pair = field == Field::ImportWork || field == Field::Sharing;
    if (pair) {
        const QString other =
            folderEdit(field == Field::ImportWork ? Field::Sharing : Field::ImportWork)->text();
        if (ExchangeFolders::SameFolder(chosen, other)) {
            lang::MessageDlgLang(lang::tr(u"vrstrExchDirCannotBeSameAsWorkDir"), lang::MsgDlgType::Error,
                                 lang::mbOK);
            return;
        }
    }
    QString reason;
    // A folder is accepted only when the check can write to it; the reason text fills the
    // message's second placeholder.
    if (!ExchangeFolders::IsWritable(chosen, &reason)) {
        lang::ShowMsgBox(this, lang::tr(u"tevstrFolderNotWritable").arg(chosen, reason), 1);
        return;
    }
    target->setText(chosen);
}

void TfmConfig::defaultFolder(Field field)
{
    // The default depends on the field and on the two services' executable paths; an empty result
    // means there is no default, and the edit stays as it is. The folder is created before it is
    // shown.
    const QString folder = ExchangeFolders::DefaultFolder(field, svcIn()->ExePath(), svcOut()->ExePath());
    if (folder.isEmpty())
        return;
    ExchangeFolders::EnsureFolder(folder);
    folderEdit(field)->setText(folder);
}

bool TfmConfig::checkLengths()
{
    // The first value in the write order the store cannot hold, whichever page shows it.
    const ExchangeParams params = Params();
    QStringList shown;
    for (const ConfigPage* page : std::as_const(mAllPages))
        shown += page->textKeys();
    // firstTooLong checks the text keys that all pages expose against the store's limit, and each
    // page's own validate may report an earlier problem; the lowest order wins. For example, order
    // 5 from firstTooLong and order 2 from the mail page yield the mail page's problem.
    std::optional<ConfigPage::Problem> first = ConfigPage::firstTooLong(params, shown);
    for (const ConfigPage* page : std::as_const(mAllPages))
        if (auto problem = page->validate(params); problem && (!first || problem->order < first->order))
            first = problem;
    if (!first)
        return true;
    lang::MessageDlgLang(lang::tr(u"tevstrFieldTooLong")
                             .arg(first->field)
                             .arg(ExchangeParams::kMaxValueLength)
                             .arg(first->length),
                         lang::MsgDlgType::Error, lang::mbOK);
    // Walks up the field's parents until one of them is a page in the stack, and selects that row
    // so the field is visible before it is focused; a field on a hidden page finds no index and
    // only receives focus.
    if (QWidget* field = first->focus) {
        for (QWidget* w = field; w; w = w->parentWidget())
            if (const int page = ui->pages->indexOf(w); page >= 0) {
                ui->sbPages->setCurrentRow(page);
                break;
            }
        field->setFocus();
    }
    return false;
}

// With no writer, nothing is stored and no error is raised.
void TfmConfig::storeParams()
{
    if (mWriteParams)
        mWriteParams(Params());
}

// db::Abort is taken as already reported and is dropped silently; any other exception is shown
// here. The length check runs before the write, so a refused value writes nothing.
bool TfmConfig::writeParams()
{
    if (!checkLengths())
        return false;
    try {
        storeParams();
    } catch (const db::Abort&) {
        return false;
    } catch (const std::exception& e) {
        showError(this, e);
        return false;
    }
    return true;
}

// Throwing is how the start is cancelled; an exception from storeParams propagates to the
// controller in the same way.
void TfmConfig::beforeSvcStart()
{
    // The controller shows a failure and starts nothing.
    if (!checkLengths())
        throw db::Abort();
    storeParams();
}

bool TfmConfig::anyRunning() const
{
    return SvcRules::IsRunning(svcIn()->Status()) || SvcRules::IsRunning(svcOut()->Status());
}

void TfmConfig::restartRunning()
{
    for (TSvcControler* c : {svcIn(), svcOut()}) {
        if (!SvcRules::IsRunning(c->Status()))
            continue;
        // RunType is looked at only for a running service; after the warning the loop still goes
        // on to the other controller.
        if (c->RunType() == srtDisabled) {
            lang::MessageDlgLang(lang::tr(u"tevstrServiceDisabledNotRestarted").arg(c->ServiceName()),
                                 lang::MsgDlgType::Warning, lang::mbOK);
            continue;
        }
        c->Restart();
    }
}

void TfmConfig::btnSaveClick()
{
    // Written first, so that the restarted services read the new settings; on failure the window
    // stays with its edits.
    if (!writeParams())
        return;
    restartRunning();
    accept();
}

// The checks come in order: target files exist, then the administrator agrees if a service is
// running, then the schema is not blank, and only then are the parameters written. Each failure
// returns before anything is generated.
void TfmConfig::actGenerateConnectionFileExecute()
{
    if (ConnectionFile::Targets(mKind, svcIn()->ExePath(), svcOut()->ExePath()).isEmpty()) {
        lang::MessageDlgLang(lang::tr(u"tevstrNoConnectionFileWritten"), lang::MsgDlgType::Warning,
                             lang::mbOK);
        return;
    }
    if (anyRunning() &&
        lang::MessageDlgLang(lang::tr(u"vrstrGenerateConfigFileWarning"), lang::MsgDlgType::Warning,
                             lang::mbYes | lang::mbNo) != lang::mrYes)
        return;
    // A schema made only of whitespace counts as empty.
    if (Params().ShemaWeb.trimmed().isEmpty()) {
        lang::MessageDlgLang(lang::tr(u"vrstrConnectionSchemeEmpty"), lang::MsgDlgType::Error, lang::mbOK);
        return;
    }
    if (!writeParams())
        return;
    QStringList files;
    try {
        db::Session* session = mDm.session();
        // Generate receives a callback that changes the account's password in its own transaction
        // on the session taken above; an exception from it or from writing the files is shown, and
        // no service is restarted.
        files = ConnectionFile::Generate(
            mKind, Params(), svcIn()->ExePath(), svcOut()->ExePath(),
            ExchangeAccount(mDm.settings().defaultUser()), crypto::CryptConfig::connectionPassPhrase(),
            [this, session](const QString& password, const QString& user) {
                db::inTransaction(*session, [&] { mDm.ChangeUserPassword(password, user); });
            });
    } catch (const std::exception& e) {
        showError(this, e);
        return;
    }
    // Restarting after the files are written lets running services start with the new connection
    // files.
    restartRunning();
    lang::MessageDlgLang(lang::tr(u"vrstrDBConnectionFileGenerated") + QLatin1Char('\n') +
                             files.join(QLatin1Char('\n')),
                         lang::MsgDlgType::Information, lang::mbOK);
}

void TfmConfig::actEditEmitentSecurityExecute()
{
    mSecurity->editEmitentSecurity();
}

void TfmConfig::FormShow()
{
    mSecurity->openOnce();
}

// The side-bar texts are rebuilt from the title keys addPage stored in UserRole, so calling this
// again switches them to the current language.
void TfmConfig::SetupCaptions()
{
    setWindowTitle(lang::tr(u"vrstrExchangeSettings"));
    ui->sbPages->setAccessibleName(windowTitle());
    mActions.applyTexts();
    for (ConfigPage* page : std::as_const(mAllPages)) {
        page->retranslate();
        for (const ConfigPage::FolderRow& f : page->folders()) {
            f.choose->setToolTip(lang::tr(u"vrstrDirSelection"));
            f.byDefault->setToolTip(lang::tr(u"vrstrSetDefaultDir"));
        }
    }
    for (int i = 0; i < ui->sbPages->count(); ++i)
        ui->sbPages->item(i)->setText(lang::tr(ui->sbPages->item(i)->data(Qt::UserRole).toString()));
    btnSave()->setText(lang::tr(u"vrstrSave"));
    btnCancel()->setText(lang::tr(u"rstrCanceling"));
}

void TfmConfig::ActionsUpdate()
{
    db::Query* emitents = oqEmitents();
    // Editing needs an open query with at least one emitent row.
    action(Cmd::actEditEmitentSecurity)->setEnabled(emitents->isOpen() && !emitents->isEmpty());
}

TfmConfig::ParamsWriter ExchangeParamsWriter(TdmMain& dm)
{
    // The writer captures dm by reference, so it must not be called after the data module is gone.
    return [&dm](const ExchangeParams& params) {
        db::StoredProc* sp = dm.queries().ospSetTEVConfigs;
        // All keys or none: a failure part-way (a new mail server with the old port) cannot be left
        // behind for the services to read.
        db::inTransaction(*dm.session(), [&] {
            // Each key and value pair is one execProc of the same stored procedure, with both
            // parameters set anew.
            params.Write([sp](const QString& key, const QString& value) {
                sp->setParam(QStringLiteral("P_PARAM_NAME"), key);
                sp->setParam(QStringLiteral("P_PARAM_VAL"), value);
                sp->execProc();
            });
        });
        // What the data module reads next is what was written.
        if (db::Query* store = dm.queries().oqTEVConfigs; store->isOpen())
            store->refresh();
    };
}

void ShowExchangeSettings(QWidget* owner, TdmMain& dm, int kind)
{
    db::Session* session = dm.session();
    // Values are read through GetConfigValue together with the session's server, the active scheme
    // and the home number.
    const ExchangeParams params =
        ExchangeParams::Read([&dm](const QString& key) { return dm.GetConfigValue(key); }, session->server(),
                             dm.ActiveScheme(), session->homeNumber());
    // The import service's folders exist before it runs; relative ones lie in its own folder.
    const QString importFolder =
        ExchangeFolders::ServiceFolder(ServiceBinaryPath(QString::fromLatin1(TfmConfig::kImportService)));
    // Absolute folders are created as given; relative ones are created only when the import
    // service's folder is known and the entry is not blank, so "in" becomes "in" inside that
    // folder.
    for (const QString& folder : {params.FolderWebImport, params.FolderSharing}) {
        if (QDir::isAbsolutePath(folder))
            ExchangeFolders::EnsureFolder(folder);
        else if (!importFolder.isEmpty() && !folder.trimmed().isEmpty())
            ExchangeFolders::EnsureFolder(QDir(importFolder).filePath(folder));
    }
    // execModal blocks until the window closes; whatever was saved has been written by then
    // through the writer passed here.
    TfmConfig window(owner, dm, kind, params, ExchangeParamsWriter(dm));
    window.ensureCreated();
    framework::execModal(window);
}
