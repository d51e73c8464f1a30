/*
 * Hosts the detail grid and its toolbar. showDataset switches the grid to another query and builds
 * the columns from that query's display columns, taking widths from a per-query table. Return,
 * Enter and a double click all emit rowActivated, and Ctrl+Delete is swallowed.
 */
#include "DetailPane.h"

#include "DBGrid.h"
#include "Dataset.h"
#include "SharedQueries.h"
#include "ui_DetailPane.h"

#include <QHash>
#include <QKeyEvent>
#include <QToolBar>

namespace {

// Column widths of the detail grid, per query (pixels).
struct DetailColumn
{
    const char* field;
    int width;
};

// Each display column takes its width from the table, or 120 if it is not listed. For example,
// qryJournal's VISIT_DATE gets 150. An unknown query name yields an empty list from value(), so
// every column is 120 wide. Titles are left empty.
QList<DBGrid::Column> detailColumns(const QString& queryName)
{
    static const QHash<QString, QList<DetailColumn>> widths = {
        {"qryLogins",
         {{"ID", 110},
          {"WBL_LOGIN", 160},
          {"IS_ACTIVE", 70},
          {"IS_JOURNALISING", 120},
          {"CARD_HOLDER_NAME_ANSI", 230},
          {"STATEHOLDERNAME", 300},
          {"EMAIL", 230}}},
        {"qryJournal",
         {{"WBL_LOGIN_MD5", 160},
          {"VISIT_DATE", 150},
          {"OPERATION_NAME_ANSI", 260},
          {"WJ_COMMENT_ANSI", 460}}},
        {"oqDescribes", {{"WBD_DATE_OF", 140}, {"WBD_DATE_END", 140}, {"WBD_COMMENT", 460}}},
    };
    QList<DBGrid::Column> columns;
    const QList<DetailColumn> known = widths.value(queryName);
    for (const QString& field : SharedQueries::displayColumns(queryName)) {
        int width = 120;
        // There is no break, so if a field were listed twice the later width would win.
        for (const DetailColumn& k : known)
            if (field == QLatin1String(k.field))
                width = k.width;
        columns.append({field, QString(), width, true});
    }
    return columns;
}

} // namespace

DetailPane::DetailPane(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::DetailPane>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("pnlDetail"));
    mTools = new QToolBar(this);
    mTools->setObjectName(QStringLiteral("tbDetail"));
    mTools->setIconSize(QSize(16, 16));
    mTools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ui->layDetailTools->addWidget(mTools);

    DBGrid* grid = ui->grdDetail;
    grid->setObjectName(QStringLiteral("grdDetail"));
    // The grid is read-only and selects whole rows.
    grid->setOptions(DBGrid::readOnlyOptions() | GridOption::RowSelect);
    grid->setKeyDownHook([this](QKeyEvent* event) { return gridKeyDown(event); });
    connect(grid, &QAbstractItemView::doubleClicked, this, &DetailPane::rowActivated);
}

DetailPane::~DetailPane() = default;

DBGrid* DetailPane::grid() const
{
    return ui->grdDetail;
}

void DetailPane::showDataset(db::Dataset* dataset, const QString& hint)
{
    DBGrid* grid = ui->grdDetail;
    // The grid is detached before its columns change and then bound again, so the new column list
    // is in place when the dataset attaches.
    grid->setDataset(nullptr);
    grid->setColumns(detailColumns(dataset->objectName()));
    grid->setDataset(dataset);
    grid->setHint(hint);
}

void DetailPane::setHint(const QString& hint)
{
    ui->grdDetail->setHint(hint);
}

bool DetailPane::gridKeyDown(QKeyEvent* event)
{
    // Nothing is deleted from here.
    if (event->key() == Qt::Key_Delete && event->modifiers().testFlag(Qt::ControlModifier))
        return true;
    // Return and Enter act like a double click. Returning true keeps the grid from handling the
    // key further.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit rowActivated();
        return true;
    }
    // Every other key goes on to the grid's own handling.
    return false;
}
