/*
 * Runs the coupon archiving from a window that lists the past archive sessions. Three queries work
 * together: mSessions fills the grid, mLast reads the last session and its state, and mConnections
 * looks for active connections to the schema. acArchiveExecute checks for such connections, then
 * for a date in the future, then for an unfinished last session. Only after these checks does it
 * call the archiving procedure in one transaction and reopen the list. Every close goes through
 * reject and CanClose, which warn before leaving while the last session is unfinished.
 */
#include "TfrmCouponsArchive.h"

#include "Catalogue.h"
#include "Clock.h"
#include "DBGrid.h"
#include "DbHelpers.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "OraError.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "ReferenceQueries.h"
#include "Session.h"
#include "SharedQueries.h"
#include "StoredProc.h"
#include "TdmMain.h"
#include "Transaction.h"
#include "ui_TfrmCouponsArchive.h"

#include <QAction>
#include <QDateEdit>
#include <QPushButton>

namespace {

QString literal(const char16_t* key)
{
    // The translated text is put through QuoteSqlText and wrapped in single quotes, so it can
    // stand as a string literal inside the sessions SQL.
    return QLatin1Char('\'') + QuoteSqlText(lang::tr(key)) + QLatin1Char('\'');
}

QString errorText(const std::exception& e)
{
    // Database errors show their own message; any other exception shows what() read as UTF-8.
    if (const auto* ora = dynamic_cast<const db::OraError*>(&e))
        return ora->message();
    return QString::fromUtf8(e.what());
}

// Keeps a widget from painting until the scope ends.
struct NoRepaint
{
    // The destructor turns painting back on at every exit from the scope, exceptions and early
    // returns included.
    explicit NoRepaint(QWidget* w) : widget(w) { widget->setUpdatesEnabled(false); }
    ~NoRepaint() { widget->setUpdatesEnabled(true); }
    QWidget* widget;
};

} // namespace

const QList<framework::ActionRow<TfrmCouponsArchive>>& TfrmCouponsArchive::ActionRows()
{
    using W = TfrmCouponsArchive;
    static const QList<framework::ActionRow<W>> rows = {
        {Cmd::acArchive, u"vrstrArchiveCoupons", {}, "go-jump", {}, &W::acArchiveExecute},
        {Cmd::acClose, u"rstrClose", {}, "window-close", {}, [](W& w) { w.reject(); }},
    };
    return rows;
}

TfrmCouponsArchive::TfrmCouponsArchive(TdmMain& dm, QWidget* owner)
    : TfmMainTEV(owner), mDm(dm), ui(std::make_unique<Ui::TfrmCouponsArchive>())
{
    setObjectName(QStringLiteral("frmCouponsArchive"));
    ui->setupUi(this);
    mActions.create(this, ActionRows());
    ui->btnArchive->addAction(acArchive());
    connect(ui->btnArchive, &QPushButton::clicked, acArchive(), &QAction::trigger);
    connect(ui->btnClose, &QPushButton::clicked, acClose(), &QAction::trigger);

    const QString shema = dm.ActiveScheme();
    mSessions = new db::Query(dm.session(), this);
    mSessions->setObjectName(QStringLiteral("qryArchive"));
    mSessions->setSql(ReferenceQueries::CouponsArchive::sessionsSql());
    mSessions->setMacro(QStringLiteral("ORDER"), QStringLiteral("ORDER BY"));
    mSessions->setMacro(QStringLiteral("FIELD"), QStringLiteral("date_of"));
    // The sessions and last-session queries get the active schema here. The connection query gets
    // it instead as the p_shema parameter at each check.
    fSetShemaForComponent(mSessions, shema);
    for (const char* hidden : {kIdField, kStateField})
        mSessions->defineField(QString::fromLatin1(hidden)).setVisible(false);

    mLast = new db::Query(dm.session(), this);
    mLast->setObjectName(QStringLiteral("qryLastSession"));
    mLast->setSql(ReferenceQueries::CouponsArchive::lastSessionSql());
    fSetShemaForComponent(mLast, shema);

    mConnections = new db::Query(dm.session(), this);
    mConnections->setObjectName(QStringLiteral("oqSessionCount"));
    mConnections->setSql(ReferenceQueries::CouponsArchive::activeConnectionsSql());

    DBGrid* grid = ui->dbgSessions;
    grid->setDataset(mSessions);
    // Titles are left empty here; SetupCaptions gives these fields their display labels.
    grid->setColumns({{QStringLiteral("DATE_OF"), {}, 0, true},
                      {QStringLiteral("ARCHIVE_DATE"), {}, 0, true},
                      {QStringLiteral("STATE_TEXT"), {}, 0, true}});
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    gridActions().addTo(grid, {TfmMainTEV::Cmd::acFind, TfmMainTEV::Cmd::acSort, TfmMainTEV::Cmd::acFilter,
                               TfmMainTEV::Cmd::acReport});
    ui->DBNavigator1->setDataset(mSessions);
    ui->edDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ensureCreated();
}

TfrmCouponsArchive::~TfrmCouponsArchive() = default;

DBGrid* TfrmCouponsArchive::dbgSessions() const
{
    return ui->dbgSessions;
}

RecordNavigator* TfrmCouponsArchive::DBNavigator1() const
{
    return ui->DBNavigator1;
}

QDateEdit* TfrmCouponsArchive::ArchiveDate() const
{
    return ui->edDate;
}

void TfrmCouponsArchive::SetupCaptions()
{
    TfmMainTEV::SetupCaptions();
    const QString caption = lang::tr(u"vrstrArchiveCouponsCaption");
    setWindowTitle(caption);
    ui->dbgSessions->setHint(caption);
    mActions.applyTexts();
    ui->btnArchive->setText(acArchive()->text());
    ui->btnClose->setText(acClose()->text());
    ui->lblDate->setText(lang::tr(u"vrstrArchiveCouponsDate"));
    // The state texts for complete and failed sessions are passed into the SQL as quoted literals,
    // so the list shows them in the interface language.
    mSessions->setMacro(QStringLiteral("vComplete"), literal(u"vrstrComplete"));
    mSessions->setMacro(QStringLiteral("vError"), literal(u"vrstrArchiveError"));
    const std::pair<const char*, const char16_t*> titles[] = {{"DATE_OF", u"vrstrDateOfArchive"},
                                                              {"ARCHIVE_DATE", u"vrstrDateForArchive"},
                                                              {"STATE_TEXT", u"vrstrArchiveState"}};
    for (const auto& [field, key] : titles)
        mSessions->defineField(QString::fromLatin1(field)).setDisplayLabel(lang::tr(key));
}

void TfrmCouponsArchive::FormShow()
{
    reopenSessions();
    ui->edDate->setDate(framework::firstOfMonth());
}

void TfrmCouponsArchive::reopenSessions()
{
    mSessions->close();
    mSessions->open();
}

std::optional<TfrmCouponsArchive::LastSession> TfrmCouponsArchive::ReadLastSession()
{
    mLast->close();
    mLast->open();
    std::optional<LastSession> last;
    // Only the first row is read: column 0 as the session id and column 1 as its state. The state
    // is kept as a QVariant so a null state can be told apart. No row gives an empty result.
    if (!mLast->isEmpty())
        last = LastSession{int(mLast->value(0, 0).toLongLong()), mLast->value(0, 1)};
    mLast->close();
    return last;
}

bool TfrmCouponsArchive::HasActiveConnections()
{
    try {
        mConnections->close();
        mConnections->setParam(QStringLiteral("p_shema"), mDm.ActiveScheme());
        mConnections->open();
        // Any row counts as an active connection.
        const bool found = !mConnections->isEmpty();
        mConnections->close();
        return found;
    } catch (const std::exception&) {
        // Without rights on the dictionary the check cannot be made: the run goes ahead.
        return false;
    }
}

void TfrmCouponsArchive::acArchiveExecute()
{
    // The checks run in this order: connections, then the date, then the last session, which is
    // the only one that can offer to continue.
    if (HasActiveConnections()) {
        lang::MessageDlgLang(lang::format(lang::tr(u"vrstrFoundActiveConnect"), {mDm.ActiveScheme()}) +
                                 QStringLiteral("\r\n") + lang::tr(u"vrstrNeedClose"),
                             lang::MsgDlgType::Warning, lang::mbOK);
        return;
    }
    const QDate day = ui->edDate->date();
    // Today itself is allowed; only a later date is refused.
    if (day > framework::today()) {
        lang::MessageDlgLang(lang::tr(u"vrstrSelectDateWarning"), lang::MsgDlgType::Warning, lang::mbOK);
        return;
    }

    NoRepaint still(ui->dbgSessions);
    int continued = 0;
    const std::optional<LastSession> last = ReadLastSession();
    // A null state counts as finished. Example: if the last session is 42 with a state other than
    // kFinished and the user presses OK, 42 is passed as P_CUR_ARCHIVE_ID; in every other case 0
    // is passed.
    if (last && !last->state.isNull() && last->state.toInt() != kFinished) {
        if (lang::MessageDlgLang(lang::tr(u"vrstrLastSessionErrorCont"), lang::MsgDlgType::Warning,
                                 lang::mbOK | lang::mbCancel) != lang::mrOk)
            return;
        continued = last->id;
    }

    db::Session* session = mDm.session();
    db::StoredProc* proc = mDm.queries().ospArchiveCoupons;
    try {
        db::inTransaction(*session, [&] {
            // The date goes in as midnight of the chosen day.
            proc->setParam(QStringLiteral("P_DATE"), QDateTime(day, QTime(0, 0)));
            proc->setParam(QStringLiteral("P_CUR_ARCHIVE_ID"), continued);
            proc->execProc();
        });
    } catch (const std::exception& e) {
        // The run's error is the one to show; without the connection the list keeps what it showed.
        if (session->connected())
            reopenSessions();
        lang::MessageDlgLang(errorText(e), lang::MsgDlgType::Error, lang::mbOK);
        return;
    }
    reopenSessions();
    lang::MessageDlgLang(lang::tr(u"vrstrArchiveComplete"), lang::MsgDlgType::Information, lang::mbOK);
}

bool TfrmCouponsArchive::CanClose()
{
    std::optional<LastSession> last;
    try {
        // If the last session cannot be read, the window closes without asking.
        last = ReadLastSession();
    } catch (const std::exception&) {
        return true;
    }
    // Closing goes ahead without a question when there is no session, when its state is null or
    // when it is finished. Otherwise, OK in the warning closes the window and Cancel keeps it
    // open.
    if (!last || last->state.isNull() || last->state.toInt() == kFinished)
        return true;
    return lang::MessageDlgLang(lang::tr(u"vrstrLastSessionErrorExit"), lang::MsgDlgType::Warning,
                                lang::mbOK | lang::mbCancel) == lang::mrOk;
}

void TfrmCouponsArchive::reject()
{
    // Overriding reject routes every close through CanClose, the Close action included.
    if (CanClose())
        TfmMainTEV::reject();
}

void ShowCouponsArchive(TdmMain& dm, QWidget* owner)
{
    // The window lives on the stack for the modal run and is destroyed when this function returns.
    TfrmCouponsArchive window(dm, owner);
    framework::execModal(window);
}
