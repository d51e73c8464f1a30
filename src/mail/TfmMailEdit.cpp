/*
 * Backs the invitation-sending dialog. The constructor loads each client's login rows, the four
 * template texts and the stored mail settings, then connects the widgets and the signals of the
 * run object. Send copies the field values into a TInvitationRun, which calls back into
 * BuildMessage for each client and reports each letter to OnLetterSent; that method runs the
 * status procedure and stores the passwords the letter announced. mLogins is shared state: the
 * password editor, the per-run reset and the message builder all read or change it. Log lines are
 * kept in full at once but painted in timer-driven batches, and closing is refused while a run is
 * going.
 */
#include "TfmMailEdit.h"

#include "AppFolder.h"
#include "Catalogue.h"
#include "Clock.h"
#include "IniFile.h"
#include "MailTemplateFiles.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "OraError.h"
#include "Query.h"
#include "Session.h"
#include "SharedQueries.h"
#include "StoredProc.h"
#include "TInvitation.h"
#include "TInvitationRun.h"
#include "TdmMain.h"
#include "TfmMailPreview.h"
#include "TfmPassEdit.h"
#include "Transaction.h"
#include "ui_TfmMailEdit.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

namespace {

// Delay before queued log lines are painted; lines that arrive within it are appended together.
constexpr int kLogBatchMs = 100;

// Text of the named column in the given row; the column index is looked up by name on each call.
QString field(const db::Dataset& d, int row, const char* name)
{
    return d.value(row, d.fieldIndex(QString::fromLatin1(name))).toString();
}

// Like field, but keeps the QVariant so callers can test for null before converting.
QVariant fieldValue(const db::Dataset& d, int row, const char* name)
{
    return d.value(row, d.fieldIndex(QString::fromLatin1(name)));
}

// Resolves a template file name through lang::applicationFile; loading and saving both go through
// it, so they use the same location.
QString filePath(const char* name)
{
    return lang::applicationFile(QString::fromLatin1(name));
}

} // namespace

// Order matters: setupUi must run before the widget pointers are copied, and loadLogins must run
// before mAnyChanged decides whether the change-passwords button is enabled.
TfmMailEdit::TfmMailEdit(TdmMain& dm, const TInvitationList& clients, QWidget* owner)
    : TTevBaseForm(owner), ui(std::make_unique<Ui::TfmMailEdit>()), mDm(dm), mClients(clients),
      mRun(new TInvitationRun(this)), mLogFlush(new QTimer(this))
{
    ui->setupUi(this);
    mPages = ui->pgcMail;
    mHost = ui->edHost;
    mPort = ui->edPort;
    mAuth = ui->chkAuth;
    mUser = ui->edUser;
    mPassword = ui->edPassword;
    mSender = ui->edSender;
    mTls = ui->chkTls;
    mDebug = ui->chkDebug;
    mSubject = ui->edSubject;
    mHeader = ui->memHeader;
    mBody = ui->memBody;
    mLoginAbsent = ui->memLoginAbsent;
    mFooter = ui->memFooter;
    mSaveOnExit = ui->chkSaveOnExit;
    mLog = ui->memLog;
    mBtnPreview = ui->btnPreview;
    mBtnChangePasswords = ui->btnChangePasswords;
    mBtnSend = ui->btnSend;
    mBtnSaveLog = ui->btnSaveLog;
    mBtnExit = ui->btnExit;
    mRequireStartTls = ui->chkRequireStartTls;
    mVerifyCertificate = ui->chkVerifyCertificate;
    mCaFileLabel = ui->lblCaFile;
    mCaFile = ui->edCaFile;
    mBtnCaFile = ui->btnCaFile;
    mBtnStop = ui->btnStop;
    mProgress = ui->pbSending;
    // Each label is paired with its catalogue key so SetupCaptions can retranslate all of them in
    // one loop.
    mCaptions = {{ui->lblSMTPServer, u"rstrSMTPServer"},
                 {ui->lblPort, u"rstrPort"},
                 {ui->lblUser, u"rstrUser"},
                 {ui->lblPass, u"rstrPass"},
                 {ui->lblSender, u"rstrSender"},
                 {ui->lblSubject, u"rstrSubject"},
                 {ui->lblLetterHeader, u"rstrLetterHeader"},
                 {ui->lblLetterBody, u"rstrLetterBody"},
                 {ui->lblLoginAbsent, u"rstrLoginAbsent"},
                 {ui->lblLetterFooter, u"rstrLetterFooter"}};

    // The bar is shown only during a run; setIdle switches it.
    mProgress->setVisible(false);
    // The CA file only matters when the certificate is checked.
    connect(mVerifyCertificate, &QCheckBox::toggled, mCaFile, &QWidget::setEnabled);
    connect(mVerifyCertificate, &QCheckBox::toggled, mBtnCaFile, &QWidget::setEnabled);
    // STARTTLS is for plain connections; implicit TLS is already encrypted.
    connect(mTls, &QCheckBox::toggled, mRequireStartTls,
            [this](bool on) { mRequireStartTls->setEnabled(!on); });
    connect(mBtnCaFile, &QPushButton::clicked, this, &TfmMailEdit::btnCaFileClick);
    connect(mBtnStop, &QPushButton::clicked, this, &TfmMailEdit::btnStopClick);
    connect(mRun, &TInvitationRun::progress, this, &TfmMailEdit::onProgress);
    connect(mAuth, &QCheckBox::toggled, mUser, &QWidget::setEnabled);
    connect(mAuth, &QCheckBox::toggled, mPassword, &QWidget::setEnabled);
    connect(mBtnPreview, &QPushButton::clicked, this, &TfmMailEdit::btnPreviewClick);
    connect(mBtnChangePasswords, &QPushButton::clicked, this, &TfmMailEdit::btnChangePasswordsClick);
    connect(mBtnSend, &QPushButton::clicked, this, &TfmMailEdit::btnSendClick);
    connect(mBtnSaveLog, &QPushButton::clicked, this, &TfmMailEdit::btnSaveLogClick);
    connect(mBtnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Both the run's own lines and the database errors from OnLetterSent go through appendLog, so
    // both end up in the saved log.
    connect(mRun, &TInvitationRun::log, this, &TfmMailEdit::appendLog);
    connect(mRun, &TInvitationRun::letterSent, this, &TfmMailEdit::OnLetterSent);
    // The end of a run flushes the pending lines and gives the buttons back.
    connect(mRun, &TInvitationRun::finished, this, &TfmMailEdit::onRunFinished);
    // Lines come in bursts while many letters are out: the log is painted in batches.
    mLogFlush->setSingleShot(true);
    mLogFlush->setInterval(kLogBatchMs);
    connect(mLogFlush, &QTimer::timeout, this, &TfmMailEdit::flushLog);

    // The emitent and filial numbers come from the current row of the shared emitent query. They
    // are used in the client labels and in the log file name, and they stay unset when the query
    // is closed or empty.
    const db::Query* emitents = mDm.queries().oqEmitentSelect;
    if (emitents->isOpen() && !emitents->isEmpty()) {
        mEmitentNumber = emitents->asString(QString::fromLatin1(SharedQueries::EmitentSelect::kNumberField));
        mFilialNumber = emitents->asString(QString::fromLatin1(SharedQueries::EmitentSelect::kFilialField));
    }
    // Advanced security is on only when the config value is exactly "1". It hides the manual
    // password editor and is passed to every BuildMessage call.
    mAdvanced = mDm.GetConfigValue(QStringLiteral("ADV_PASS_SECUR")) == QLatin1String("1");
    loadLogins();
    loadTemplates();
    showSettings(MailSettings::read(mDm.iniFile()));
    mBtnChangePasswords->setVisible(!mAdvanced);
    // This is enabled only if some loaded login row has FLG 1, which are the rows the password
    // editor lists.
    mBtnChangePasswords->setEnabled(mAnyChanged);

    ensureCreated();
    ui->edHost->setFocus();
}

TfmMailEdit::~TfmMailEdit() = default;

// The constructor reads the template files, so its failure is caught here and reported instead of
// opening the window.
void TfmMailEdit::Execute(TdmMain& dm, const TInvitationList& clients, QWidget* owner)
{
    std::unique_ptr<TfmMailEdit> window;
    try {
        window = std::make_unique<TfmMailEdit>(dm, clients, owner);
    } catch (const MailTemplateFiles::Error& e) {
        lang::MessageDlgLang(QString::fromStdString(e.what()), lang::MsgDlgType::Error, lang::mbOK);
        return;
    }
    framework::execModal(*window);
}

void TfmMailEdit::SetupCaptions()
{
    setWindowTitle(lang::tr(u"vrstrInvitationSending"));
    for (const auto& [l, key] : mCaptions) {
        QString text = lang::tr(key);
        // Adds a trailing colon unless the translation already ends with one: "Port" becomes
        // "Port:", and "Port:" stays as it is.
        l->setText(text.endsWith(QLatin1Char(':')) ? text : text + QLatin1Char(':'));
    }
    mAuth->setText(lang::tr(u"rstrAuth"));
    mSaveOnExit->setText(lang::tr(u"rstrSaveOnExit"));
    // Tab 0 holds the settings and tab 1 the log; btnSendClick switches to index 1.
    mPages->setTabText(0, lang::tr(u"rstrSettings"));
    mPages->setTabText(1, lang::tr(u"vrstrJournal"));
    // The log fills the page: the page's title names it.
    mLog->setAccessibleName(lang::tr(u"vrstrJournal"));
    mBtnPreview->setText(lang::tr(u"rstrPreview"));
    mBtnChangePasswords->setText(lang::tr(u"rstrSetPassword"));
    mBtnSend->setText(lang::tr(u"rstrSend"));
    mBtnSaveLog->setText(lang::tr(u"vrstrSaveJournal"));
    mBtnExit->setText(lang::tr(u"rstrExitShort"));
    // No catalogue entries for what the console added to the mail settings.
    mRequireStartTls->setText(lang::tr(u"tevstrRequireSTARTTLS"));
    mVerifyCertificate->setText(lang::tr(u"tevstrVerifyCertificate"));
    mCaFileLabel->setText(lang::tr(u"tevstrCaFileLabel"));
    mCaFile->setPlaceholderText(lang::tr(u"tevstrCaFileHint"));
    mBtnStop->setText(lang::tr(u"tevstrStop"));
    // QProgressBar expands its %v and %m placeholders in this format, and progressText reads the
    // result back.
    mProgress->setFormat(lang::tr(u"tevstrProgressOf"));
}

// Runs the shared logins query once per client, with the client key as pid, and copies every row,
// so mLogins[i] lines up with mClients[i]. The query is closed before and after each client.
void TfmMailEdit::loadLogins()
{
    db::Query* q = mDm.queries().oqLogins;
    // A null BDD is replaced by this translated text.
    const QString blocked = lang::tr(u"rstrUserBlocked");
    mLogins.clear();
    for (const TInvitationEntry& entry : mClients) {
        QList<TLetterLogin> rows;
        q->close();
        q->setParam(QStringLiteral("pid"), entry.key.toInt());
        q->open();
        for (int r = 0; r < q->recordCount(); ++r) {
            TLetterLogin row;
            row.wbl_id = fieldValue(*q, r, "WBL_ID").toInt();
            row.lgn = field(*q, r, "LGN");
            row.pwd = field(*q, r, "PWD");
            row.flg = fieldValue(*q, r, "FLG").toInt();
            const QVariant bdd = fieldValue(*q, r, "BDD");
            row.bdd = bdd.isNull() ? blocked : bdd.toString();
            row.cln_ansi = field(*q, r, "CLN_ANSI");
            row.is_temp = fieldValue(*q, r, "IS_TEMP").toInt();
            // mAnyChanged is only ever raised, so it records whether any row of any client came
            // with FLG 1.
            mAnyChanged = mAnyChanged || row.flg == 1;
            rows.append(row);
        }
        q->close();
        // The stable sort keeps rows with equal logins in query order. For example, logins b1, a,
        // b2 become a, b1, b2.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TLetterLogin& a, const TLetterLogin& b) { return a.lgn < b.lgn; });
        mLogins.append(rows);
    }
}

// Each editor gets its file's text from MailTemplateFiles::load, with the expanded translated
// default as the second argument. An unreadable file throws MailTemplateFiles::Error, which
// Execute catches.
void TfmMailEdit::loadTemplates()
{
    auto load = [](const char* file, const char16_t* key) {
        return MailTemplateFiles::load(filePath(file), ExpandTemplateDefault(lang::tr(key)));
    };
    mHeader->setPlainText(load(MailTemplateFiles::kHeaderFile, u"rstrMailHeaderDefault"));
    mLoginAbsent->setPlainText(load(MailTemplateFiles::kLoginAbsentFile, u"rstrMailLoginAbsentDefault"));
    mBody->setPlainText(load(MailTemplateFiles::kBodyFile, u"rstrMailBodyDefault"));
    mFooter->setPlainText(load(MailTemplateFiles::kFooterFile, u"rstrMailFooterDefault"));
}

void TfmMailEdit::showSettings(const MailSettings& s)
{
    mSaveOnExit->setChecked(s.saveOnExit);
    mAuth->setChecked(s.authRequired);
    // Enable states are set directly because setChecked emits toggled only when the state actually
    // changes, so the connected slots may not run here.
    mUser->setEnabled(s.authRequired);
    mPassword->setEnabled(s.authRequired);
    mTls->setChecked(s.tls);
    mRequireStartTls->setChecked(s.requireStartTls);
    mRequireStartTls->setEnabled(!s.tls);
    mVerifyCertificate->setChecked(s.verifyCertificate);
    mCaFile->setText(s.caFile);
    mCaFile->setEnabled(s.verifyCertificate);
    mBtnCaFile->setEnabled(s.verifyCertificate);
    mUser->setText(s.authUser);
    mPassword->setText(s.authPassword);
    mSender->setText(s.mailSender);
    mHost->setText(s.smtpHost);
    mPort->setText(s.smtpPort);
    mSubject->setText(s.subject);
}

// The debug box is not part of MailSettings, so it is neither stored nor restored; only
// btnSendClick reads it.
MailSettings TfmMailEdit::settingsFromFields() const
{
    MailSettings s;
    s.saveOnExit = mSaveOnExit->isChecked();
    s.authRequired = mAuth->isChecked();
    s.tls = mTls->isChecked();
    s.requireStartTls = mRequireStartTls->isChecked();
    s.verifyCertificate = mVerifyCertificate->isChecked();
    s.caFile = mCaFile->text();
    s.authUser = mUser->text();
    s.authPassword = mPassword->text();
    s.mailSender = mSender->text();
    s.smtpHost = mHost->text();
    s.smtpPort = mPort->text();
    s.subject = mSubject->text();
    return s;
}

TLetterTemplates TfmMailEdit::templatesFromFields() const
{
    // Brace initialisation fills TLetterTemplates' members in declaration order, so this list has
    // to follow that order.
    return {TemplateText(mHeader->toPlainText()), TemplateText(mBody->toPlainText()),
            TemplateText(mLoginAbsent->toPlainText()), TemplateText(mFooter->toPlainText())};
}

QString TfmMailEdit::BuildMessage(int index, bool preview, QList<TLoginPassword>* announced)
{
    // index must be a valid client position; mClients and mLogins share the same indexing.
    const QString name = mClients[index].client.WBC_NAME_ANSI;
    if (preview) {
        // A copy: looking at letters changes nothing.
        QList<TLetterLogin> rows = mLogins[index];
        // Preview passes no generator and no announced list and works on a copy, so no row's
        // passwords or flags change.
        return ::BuildMessage(templatesFromFields(), name, rows, true, mAdvanced, {}, nullptr);
    }
    // Sending passes the live rows, so whatever the builder records on them lasts for the rest of
    // the run. New passwords come from TdmMain's generator.
    return ::BuildMessage(
        templatesFromFields(), name, mLogins[index], false, mAdvanced,
        [this] { return mDm.GenerateLoginPassword(); }, announced);
}

void TfmMailEdit::btnPreviewClick()
{
    QStringList names;
    // Names are collected in mClients order, so preview position i is client index i in
    // BuildMessage.
    for (const TInvitationEntry& entry : mClients)
        names << entry.client.WBC_NAME_ANSI;
    TfmMailPreview preview(
        names, [this](int index) { return BuildMessage(index, true); }, this);
    framework::execModal(preview);
}

void TfmMailEdit::btnChangePasswordsClick()
{
    // Pointers into mLogins remain valid only while the lists are not changed, which holds until
    // the editor returns.
    QList<const TLetterLogin*> changed;
    for (const QList<TLetterLogin>& rows : mLogins)
        for (const TLetterLogin& row : rows)
            if (row.flg == 1)
                changed.append(&row);
    std::stable_sort(changed.begin(), changed.end(),
                     [](const TLetterLogin* a, const TLetterLogin* b) { return a->lgn < b->lgn; });
    QList<LoginPassword> pairs;
    for (const TLetterLogin* row : changed)
        pairs.append({row->lgn, row->pwd});
    const auto edited = TfmPassEdit::Edit(this, pairs);
    // A cancelled edit returns nothing and leaves every row as it was.
    if (!edited)
        return;
    // Each edited pair is applied to every row with that login in every client, not only to the
    // flagged rows, and sets pwd_res to 1 on each of them.
    for (const LoginPassword& pair : *edited)
        for (QList<TLetterLogin>& rows : mLogins)
            for (TLetterLogin& row : rows)
                if (row.lgn == pair.login) {
                    row.pwd = pair.password;
                    row.pwd_res = 1;
                }
}

void TfmMailEdit::btnSendClick()
{
    // A second click during a run is ignored.
    if (mRun->isRunning())
        return;
    // Each sent letter's state and passwords are stored as it goes out: a session that cannot
    // store them sends nothing.
    try {
        // A trivial query probes the session; on an OraError the message is shown and nothing
        // starts.
        mDm.session()->execute(QStringLiteral("SELECT 1"));
    } catch (const db::OraError& e) {
        lang::ShowMsgBox(this, e.message(), 1);
        return;
    }
    // Disables Send, Save log and Exit and shows the bar before anything else happens.
    setIdle(false);
    // Each run starts with an empty log: the saved lines, the pending batch and the widget are all
    // cleared.
    mLogLines.clear();
    mPendingLog.clear();
    mLog->clear();
    mPages->setCurrentIndex(1);
    // Passwords are generated afresh once per run, then every letter of the run announces them.
    for (QList<TLetterLogin>& rows : mLogins)
        for (TLetterLogin& row : rows)
            row.generatedThisRun = false;

    QList<TInvitationRun::Client> clients;
    // Clients are added in mClients order, so the index the run hands back to BuildMessage is a
    // position in mClients and mLogins.
    for (const TInvitationEntry& entry : mClients)
        clients.append({entry.key.toInt(),
                        ClientLabel(mEmitentNumber, mFilialNumber, entry.client.WBC_PETROL_ID,
                                    entry.client.WBC_NAME_ANSI),
                        entry.client.WBC_EMAIL});
    // The settings are read from the fields now, so edits made during the run do not reach it.
    TInvitationRun::Settings settings;
    settings.host = mHost->text();
    settings.port = mPort->text();
    settings.userName = mUser->text();
    settings.password = mPassword->text();
    settings.authRequired = mAuth->isChecked();
    settings.useTls = mTls->isChecked();
    settings.requireStartTls = mRequireStartTls->isChecked();
    settings.verifyCertificate = mVerifyCertificate->isChecked();
    settings.caFile = mCaFile->text();
    settings.debug = mDebug->isChecked();
    settings.sender = mSender->text();
    settings.subject = mSubject->text();
    // 30000 and 60000 ms unless setTimeouts changed them.
    settings.connectTimeout = mConnectTimeout;
    settings.responseTimeout = mResponseTimeout;
    mRun->start(clients, settings, [this](int index, QList<TLoginPassword>* announced) {
        return BuildMessage(index, false, announced);
    });
}

void TfmMailEdit::OnLetterSent(TInvitation* letter)
{
    db::Session* session = mDm.session();
    db::StoredProc* sp = mDm.queries().ospUpdStatus;
    try {
        // The status update runs in its own transaction. If it fails, the failure is logged
        // against this letter and the passwords are still applied.
        db::inTransaction(*session, [&] {
            sp->setParam(QStringLiteral("P_CLIENT_ID"), letter->ClientId);
            sp->execProc();
        });
    } catch (const std::exception& e) {
        appendLog(TInvitation::errorLine(letter->Recipient, letter->ClientLabel,
                                         QStringLiteral("UPD_STATUS: ") + QString::fromUtf8(e.what())));
    }
    // Only what this letter announced, so a password nobody was told is never set.
    for (const TLoginPassword& p : letter->Passwords) {
        try {
            // Each password is set on its own, so a failure on one login is logged and the others
            // are still set.
            mDm.SetLoginPassword(p.WblId, p.Password, true);
        } catch (const std::exception& e) {
            appendLog(TInvitation::errorLine(letter->Recipient, letter->ClientLabel,
                                             p.Login + QStringLiteral(": ") + QString::fromUtf8(e.what())));
        }
    }
}

void TfmMailEdit::onRunFinished()
{
    // Flushing first puts the last lines in the log before the buttons come back.
    flushLog();
    setIdle(true);
}

void TfmMailEdit::setIdle(bool idle)
{
    mBtnSend->setEnabled(idle);
    mBtnSaveLog->setEnabled(idle);
    mBtnExit->setEnabled(idle);
    mBtnStop->setEnabled(!idle);
    mProgress->setVisible(!idle);
}

void TfmMailEdit::onProgress(int done, int total)
{
    // A maximum of at least 1 keeps QProgressBar out of its busy mode, which it shows when minimum
    // and maximum are both 0.
    mProgress->setMaximum(std::max(total, 1));
    mProgress->setValue(done);
}

void TfmMailEdit::btnStopClick()
{
    if (!mRun->isRunning())
        return;
    // Disabled at once so the stop request goes out only once; setIdle(true) at the end of the run
    // leaves it disabled.
    mBtnStop->setEnabled(false);
    mRun->stop();
}

void TfmMailEdit::btnCaFileClick()
{
    const QString file = framework::modalRunner().openFileName(
        this, lang::tr(u"tevstrCaFileTitle"), mCaFile->text(), lang::tr(u"tevstrCertificateFilesFilter"));
    // An empty name means the dialog was cancelled, so the current path is kept.
    if (!file.isEmpty())
        mCaFile->setText(file);
}

QString TfmMailEdit::progressText() const
{
    // Empty when idle, since the bar then still holds the last run's values.
    return mRun->isRunning() ? mProgress->text() : QString();
}

void TfmMailEdit::appendLog(const QString& line)
{
    // Every line is kept in mLogLines for saving and queued in mPendingLog. Only the first line of
    // a burst starts the one-shot timer, so the widget is repainted at most about once per 100 ms.
    mLogLines.append(line);
    mPendingLog.append(line);
    if (!mLogFlush->isActive())
        mLogFlush->start();
}

void TfmMailEdit::flushLog()
{
    // Also called directly at the run's end and before saving, so the timer is stopped to avoid a
    // second, empty flush.
    mLogFlush->stop();
    if (mPendingLog.isEmpty())
        return;
    mLog->appendPlainText(mPendingLog.join(QLatin1Char('\n')));
    mPendingLog.clear();
    // Scrolls to the newest line after each batch.
    mLog->verticalScrollBar()->setValue(mLog->verticalScrollBar()->maximum());
}

void TfmMailEdit::btnSaveLogClick()
{
    flushLog();
    const QString path =
        lang::applicationFolder() + QLatin1Char('/') +
        SendLogFileName(mEmitentNumber.toLongLong(), mFilialNumber.toLongLong(), framework::now());
    QFile file(path);
    // An existing file is overwritten. If opening fails, the path and Qt's error text are shown.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        lang::MessageDlgLang(path + QStringLiteral(": ") + file.errorString(), lang::MsgDlgType::Error,
                             lang::mbOK);
        return;
    }
    // Writes mLogLines, not the widget's text, each line as UTF-8 followed by a newline.
    for (const QString& line : mLogLines)
        file.write(line.toUtf8() + '\n');
    file.close();
    lang::ShowMsgBox(this, lang::tr(u"vrstrLogSavedToFile") + QStringLiteral(": ") + path, 2);
}

bool TfmMailEdit::isSending() const
{
    return mRun->isRunning();
}

int TfmMailEdit::sentCount() const
{
    return mRun->sentCount();
}

int TfmMailEdit::failedCount() const
{
    return mRun->failedCount();
}

void TfmMailEdit::setTimeouts(int connectMs, int responseMs)
{
    // Takes effect at the next Send.
    mConnectTimeout = connectMs;
    mResponseTimeout = responseMs;
}

void TfmMailEdit::FormClose()
{
    lang::IniFile& ini = mDm.iniFile();
    // The save-on-exit choice itself is always written; the templates and the other settings are
    // written only when it is ticked.
    MailSettings::writeSaveOnExit(ini, mSaveOnExit->isChecked());
    if (!mSaveOnExit->isChecked())
        return;
    // Templates are saved before the settings, so a template error (caught in done) leaves the
    // other settings unwritten.
    MailTemplateFiles::save(filePath(MailTemplateFiles::kHeaderFile), mHeader->toPlainText());
    MailTemplateFiles::save(filePath(MailTemplateFiles::kBodyFile), mBody->toPlainText());
    MailTemplateFiles::save(filePath(MailTemplateFiles::kLoginAbsentFile), mLoginAbsent->toPlainText());
    MailTemplateFiles::save(filePath(MailTemplateFiles::kFooterFile), mFooter->toPlainText());
    settingsFromFields().write(ini);
}

void TfmMailEdit::done(int result)
{
    if (mRun->isRunning()) {
        // Letters are out: their outcomes still have to reach this window. Closing (Esc) offers to
        // stop the rest; the window closes once the letters on their way are done.
        if (!mRun->isStopping() && lang::AskYesNo(lang::tr(u"tevstrStopSendingQuestion")))
            btnStopClick();
        // Returns without closing either way; a close after the run has ended goes through.
        return;
    }
    try {
        FormClose();
    } catch (const MailTemplateFiles::Error& e) {
        // The edits stay in the window: mend the folder or untick "save on exit", then close again.
        lang::MessageDlgLang(QString::fromStdString(e.what()), lang::MsgDlgType::Error, lang::mbOK);
        return;
    } catch (const lang::IniError& e) {
        // A settings file that cannot be written must not keep the window open for good.
        TdmMain::ReportIniError(e);
    }
    TTevBaseForm::done(result);
}
