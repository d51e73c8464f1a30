/*
 * Lists the maximum limits per service of one client or one emitent in a read-only grid fed by one
 * of two shared queries, and edits them through the single-limit dialog. The constructor picks the
 * query by mode, binds it to the id, opens it and attaches grid and navigator; done detaches and
 * closes it. Editing sends only the typed fields to a package procedure in a transaction, and in
 * client mode a second action reloads the emitent's values; both then refresh and return to the
 * same service. Client rows still holding an emitent value get a shaded fill.
 */
#include "TfrmLimitsEdit.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "ErrorText.h"
#include "GridCellPainting.h"
#include "IDBGrid.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "Package.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "Session.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "TfrmLimitEdit.h"
#include "Transaction.h"
#include "ui_TfrmLimitsEdit.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <stdexcept>

namespace {
// Base colour for rows at emitent values; it goes through shadeFor against a palette both in the
// grid and in the legend swatch.
const QColor kDefaultValueColour(221, 221, 221);
constexpr char kServiceIdWeb[] = "SERVICE_ID_WEB";
} // namespace

const QList<framework::ActionRow<TfrmLimitsEdit>>& TfrmLimitsEdit::ActionRows()
{
    // Built once on first use; each row binds an action name to its caption key, icon and handler.
    static const QList<framework::ActionRow<TfrmLimitsEdit>> rows = {
        {Cmd::actEditMaxLimit,
         u"vrstrEditMaxLimits",
         {},
         "document-edit",
         {},
         &TfrmLimitsEdit::actEditMaxLimitExecute},
        {Cmd::actLoadDefaults,
         u"vrstrLoadEmitentSettings",
         {},
         "document-revert",
         {},
         &TfrmLimitsEdit::actLoadDefaultsExecute},
    };
    return rows;
}

TfrmLimitsEdit::TfrmLimitsEdit(TdmMain& dm, Mode mode, int id, QWidget* owner)
    : TTevBaseForm(owner), mDm(dm), mMode(mode), mId(id), ui(std::make_unique<Ui::TfrmLimitsEdit>())
{
    ui->setupUi(this);
    SharedQueries& q = mDm.queries();
    // The two modes read different shared queries; every later step goes through mQuery.
    mQuery = mMode == Mode::Client ? q.oqMaxLimitsClient : q.oqMaxLimitsEmitent;
    mActions.create(this, ActionRows());
    mActions.addTo(ui->tbLimits, {Cmd::actEditMaxLimit, Cmd::actLoadDefaults});
    DBGrid* g = ui->grdLimits;
    g->setOptions(DBGrid::readOnlyOptions() | GridOption::RowSelect);
    QList<DBGrid::Column> columns;
    for (const QString& field : SharedQueries::displayColumns(mQuery->objectName()))
        columns.append({field, QString(), field == QLatin1String("SERVICE_NAME_ANSI") ? 260 : 130, true});
    g->setColumns(columns);
    // The swatch shows the colour of the rows still at the emitent's values.
    QPalette swatch = ui->lblSwatch->palette();
    swatch.setColor(QPalette::Window, GridCellPainting::shadeFor(swatch, kDefaultValueColour));
    ui->lblSwatch->setPalette(swatch);
    QPushButton* close = ui->buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click runs the same path as the edit action.
    connect(g, &QAbstractItemView::doubleClicked, this, [this] { actEditMaxLimit()->trigger(); });

    const bool client = mMode == Mode::Client;
    // Loading defaults, the swatch and the legend are shown only in client mode.
    actLoadDefaults()->setVisible(client);
    ui->lblSwatch->setVisible(client);
    ui->lblLegend->setVisible(client);

    // The shared query is closed before its parameter is set; the parameter name follows the mode.
    mQuery->close();
    mQuery->setParam(QString::fromLatin1(client ? "pClientIDWeb" : "pEmitentIDWeb"), mId);
    mQuery->open();
    g->setDataset(mQuery);
    ui->navLimits->setDataset(mQuery);
    ensureCreated();
    g->setFocus();
}

TfrmLimitsEdit::~TfrmLimitsEdit() = default;

DBGrid* TfrmLimitsEdit::grid() const
{
    return ui->grdLimits;
}

QLabel* TfrmLimitsEdit::legend() const
{
    return ui->lblLegend;
}

void TfrmLimitsEdit::SetupCaptions()
{
    setWindowTitle(lang::tr(mMode == Mode::Client ? u"vrstrClientMaxLimits" : u"vrstrEmitentMaxLimits"));
    ui->lblNote->setText(lang::tr(u"vrstrNullValueMeans"));
    ui->lblLegend->setText(QStringLiteral("- ") + lang::tr(u"vrtsrEmitentsValues"));
    ui->buttons->button(QDialogButtonBox::Close)->setText(lang::tr(u"rstrClose"));
    mActions.applyTexts();
}

void TfrmLimitsEdit::done(int result)
{
    // Grid and navigator are detached before the shared query is closed, so neither keeps reading
    // it after the dialog ends.
    ui->grdLimits->setDataset(nullptr);
    ui->navLimits->setDataset(nullptr);
    mQuery->close();
    TTevBaseForm::done(result);
}

bool TfrmLimitsEdit::isDefaultRow(int row) const
{
    // Emitent mode, a closed query and an out-of-range row all count as not default.
    if (mMode != Mode::Client || !mQuery->isOpen() || row < 0 || row >= mQuery->recordCount())
        return false;
    // A row counts as default when any one of its day, week or month flags is exactly 1.
    for (const char* f : {"IS_DAY_DEF_VAL", "IS_WEEK_DEF_VAL", "IS_MONTH_DEF_VAL"})
        if (mQuery->value(row, mQuery->fieldIndex(QString::fromLatin1(f))).toInt() == 1)
            return true;
    return false;
}

bool TfrmLimitsEdit::DrawGridCell(DBGrid& grid, const DrawCellContext& cell)
{
    // Selected cells keep the normal painting; other default-row cells are filled with the shade
    // and the method returns false without calling the base painter.
    if (&grid == ui->grdLimits && cell.painter && isDefaultRow(cell.row) &&
        !cell.state.testFlag(QStyle::State_Selected)) {
        cell.painter->fillRect(cell.rect, GridCellPainting::shadeFor(grid.palette(), kDefaultValueColour));
        return false;
    }
    return TTevBaseForm::DrawGridCell(grid, cell);
}

void TfrmLimitsEdit::refreshAt(const QVariant& serviceId)
{
    // After the refresh the cursor is moved back to the row whose SERVICE_ID_WEB matches.
    mQuery->refresh();
    mQuery->locate(QString::fromLatin1(kServiceIdWeb), serviceId);
}

void TfrmLimitsEdit::actEditMaxLimitExecute()
{
    if (!mQuery->isOpen() || mQuery->isEmpty())
        return;
    // SERVICE_ID 1 takes its decimal count from COST_DECIMAL_COUNT, every other service from
    // AMOUNT_DECIMAL_COUNT.
    const char* key = mQuery->value(QStringLiteral("SERVICE_ID")).toInt() == 1 ? "COST_DECIMAL_COUNT"
                                                                               : "AMOUNT_DECIMAL_COUNT";
    bool ok = false;
    const int decimals = mDm.GetConfigValue(QString::fromLatin1(key)).trimmed().toInt(&ok);
    // A config value that does not trim to an integer throws, naming the raw value, before the
    // dialog opens.
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value")
                                     .arg(mDm.GetConfigValue(QString::fromLatin1(key)))
                                     .toStdString());
    const QVariant service = mQuery->value(QString::fromLatin1(kServiceIdWeb));
    const LimitValues current{mQuery->value(QStringLiteral("MAX_DAY_LIMIT")).toDouble(),
                              mQuery->value(QStringLiteral("MAX_WEEK_LIMIT")).toDouble(),
                              mQuery->value(QStringLiteral("MAX_MONTH_LIMIT")).toDouble()};
    const std::optional<TypedLimits> values =
        EditLimitValues(this, decimals, mQuery->value(QStringLiteral("SERVICE_NAME_ANSI")).toString(),
                        current, mQuery->value(QStringLiteral("IS_CURRENCY")).toInt() == 1);
    // Only typed fields are sent; the portal keeps the others as it holds them (a null for a value
    // it keeps), so an untouched field is neither rounded through a double nor turned from the
    // emitent's value into the client's own.
    if (values && values->any()) {
        // An untyped field becomes a null QVariant: typing only a week limit of 500 sends null,
        // 500, null.
        auto param = [](const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); };
        db::Package* pkg = mDm.queries().TEV_UTILS;
        try {
            db::inTransaction(*mDm.session(), [&] {
                // Emitent mode keys the call by service alone; client mode puts the client id
                // first.
                if (mMode == Mode::Emitent)
                    pkg->execProc(QStringLiteral("upd_emitent_max_limit"),
                                  {service, param(values->day), param(values->week), param(values->month)});
                else
                    pkg->execProc(
                        QStringLiteral("upd_client_max_limit"),
                        {mId, service, param(values->day), param(values->week), param(values->month)});
            });
        } catch (const std::exception& e) {
            // The error is shown and the list is still refreshed below.
            lang::ShowMsgBox(this, lang::tr(u"vrstrLimitsEditError") + QStringLiteral(":  ") + ErrorText(e),
                             1);
        }
    }
    // Runs after Cancel and after a failed write too, so the grid shows what the database now
    // holds.
    refreshAt(service);
}

void TfrmLimitsEdit::actLoadDefaultsExecute()
{
    // The current service is captured before the reload so the cursor can return to it; a closed
    // or empty query gives a null id.
    const QVariant service = mQuery->isOpen() && !mQuery->isEmpty()
                                 ? mQuery->value(QString::fromLatin1(kServiceIdWeb))
                                 : QVariant();
    // No catch here: an exception from the reload leaves the method before the refresh.
    db::inTransaction(*mDm.session(), [&] {
        mDm.queries().TEV_UTILS->execProc(QStringLiteral("load_max_limits_defaults"), {mId});
    });
    refreshAt(service);
}

void TfrmLimitsEdit::ShowClientLimits(TdmMain& dm, int clientId, QWidget* owner)
{
    TfrmLimitsEdit window(dm, Mode::Client, clientId, owner);
    // Returns once the window closes; by then done has closed the query.
    framework::execModal(window);
}

void TfrmLimitsEdit::ShowEmitentLimits(TdmMain& dm, int emitentId, QWidget* owner)
{
    TfrmLimitsEdit window(dm, Mode::Emitent, emitentId, owner);
    framework::execModal(window);
}
