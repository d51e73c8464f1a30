/*
 * Defines the table of shared actions once for all windows, along with the steps they run; each
 * step first makes sure the window is created. Every grid action works on the grid that holds the
 * focus, found by walking up from the focus widget. Such an action ends quietly or with a message
 * when there is no such grid, when the dataset is of the wrong kind, or when it has no rows.
 * Per-dataset state kept here (master datasets and remembered search fields) is cleared through
 * destroyed connections kept in mConnections, which the destructor cuts.
 */
#include "DBGrid.h"
#include "Dataset.h"
#include "DbHelpers.h"
#include "FieldMarking.h"
#include "FormEnvironment.h"
#include "GridTools.h"
#include "IdleActionUpdate.h"
#include "Query.h"
#include "TBaseForm.h"
#include "TBaseFormHelpers.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

// The shared actions of a data window (find, sort, filter, report, record moves, refresh), the
// grids' popup menu, and what the grid tools look up of the window.

using framework::baseform::hasRows;

// Built on the first call and shared by every window. Each row gives the action's name, text,
// shortcut and step.
const QList<framework::ActionRow<TBaseForm>>& TBaseForm::ActionRows()
{
    using framework::ActionText;
    static const QList<framework::ActionRow<TBaseForm>> rows = {
        // Swallows the grids' own Ctrl+Del deletion.
        {Cmd::EmptyAction, ActionText::fixed("EmptyAction"), {}, nullptr, Qt::CTRL | Qt::Key_Delete, {}},
        {Cmd::EmptyAction1, ActionText::fixed("EmptyAction1"), {}, nullptr, {}, {}},
        {Cmd::pFind,
         ActionText::fixed("Искать"),
         {},
         nullptr,
         Qt::CTRL | Qt::Key_F,
         runStep(&TBaseForm::DoFind)},
        {Cmd::pSort,
         ActionText::fixed("Сортировать"),
         {},
         nullptr,
         Qt::CTRL | Qt::Key_S,
         runStep(&TBaseForm::DoSort)},
        {Cmd::pReport,
         ActionText::fixed("Отчет"),
         {},
         nullptr,
         Qt::CTRL | Qt::Key_R,
         runStep(&TBaseForm::DoReport)},
        {Cmd::pFilter,
         ActionText::fixed("Фильтровать"),
         {},
         nullptr,
         Qt::CTRL | Qt::Key_A,
         runStep(&TBaseForm::DoFilter)},
        {Cmd::pFirst,
         ActionText::fixed("На первую запись"),
         {},
         nullptr,
         Qt::CTRL | Qt::ALT | Qt::Key_F,
         moveStep(&db::Dataset::first)},
        {Cmd::pPrev,
         ActionText::fixed("На предыдущую запись"),
         {},
         nullptr,
         Qt::CTRL | Qt::ALT | Qt::Key_P,
         moveStep(&db::Dataset::prior)},
        {Cmd::pNext,
         ActionText::fixed("На следующую запись"),
         {},
         nullptr,
         Qt::CTRL | Qt::ALT | Qt::Key_N,
         moveStep(&db::Dataset::next)},
        {Cmd::pLast,
         ActionText::fixed("На последнюю запись"),
         {},
         nullptr,
         Qt::CTRL | Qt::ALT | Qt::Key_L,
         moveStep(&db::Dataset::last)},
        {Cmd::pRefresh,
         ActionText::fixed("Обновить данные"),
         {},
         nullptr,
         Qt::CTRL | Qt::ALT | Qt::Key_R,
         &TBaseForm::refreshActive},
    };
    return rows;
}

// Wraps a window method so that the action runs ensureCreated first.
std::function<void(TBaseForm&)> TBaseForm::runStep(void (TBaseForm::*step)())
{
    return [step](TBaseForm& w) {
        w.ensureCreated();
        (w.*step)();
    };
}

// A record move does nothing when no grid has focus or its dataset is closed; in the first case
// ActiveGrid has already told the user.
std::function<void(TBaseForm&)> TBaseForm::moveStep(void (db::Dataset::*step)())
{
    return [step](TBaseForm& w) {
        w.ensureCreated();
        if (db::Dataset* ds = w.activeDataset())
            (ds->*step)();
    };
}

void TBaseForm::refreshActive()
{
    ensureCreated();
    db::Dataset* ds = activeDataset();
    // A Query refreshes itself. Any other dataset is reopened and put back at the same row number,
    // which may hold another record after changes.
    if (auto* q = qobject_cast<db::Query*>(ds)) {
        q->refresh();
    } else if (ds) {
        const int row = ds->currentRow();
        ds->close();
        ds->open();
        ds->setCurrentRow(row);
    }
}

// ---- shared actions -----------------------------------------------------------------------------

DBGrid* TBaseForm::FocusedGrid() const
{
    // Walks up the parents of the focus widget and stops at the window, so a grid is found even
    // when focus is in a widget inside it, and nothing outside this window is found.
    for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget())
        if (auto* grid = qobject_cast<DBGrid*>(w))
            return grid;
    return nullptr;
}

DBGrid* TBaseForm::ActiveGrid()
{
    if (DBGrid* grid = FocusedGrid())
        return grid;
    ShowFormMessageKind(LocaleText(QStringLiteral("Выберите таблицу"), QStringLiteral("Select the table")),
                        0);
    return nullptr;
}

db::Dataset* TBaseForm::activeDataset()
{
    DBGrid* grid = ActiveGrid();
    if (!grid)
        return nullptr;
    db::Dataset* ds = grid->dataset();
    // A closed dataset counts as none, so the moves and refresh skip it with no further message.
    return ds && ds->isOpen() ? ds : nullptr;
}

IDBGrid* TBaseForm::GridAdapter(const DBGrid* grid) const
{
    return mGridList.FindByGrid(grid);
}

TDBGridOfQuery* TBaseForm::FilterIndicator(const DBGrid* grid) const
{
    const auto it = mIndicators.find(grid);
    return it == mIndicators.end() ? nullptr : it->second.get();
}

QString TBaseForm::SearchField(const db::Dataset* dataset) const
{
    return mSearchFields.value(dataset);
}

void TBaseForm::SetMasterDataset(db::Dataset* detail, db::Dataset* master)
{
    if (!detail)
        return;
    if (!master) {
        mMasters.remove(detail);
        return;
    }
    // Connected once per detail. The connection is kept in mConnections so the destructor can cut
    // it.
    if (!mMasters.contains(detail))
        mConnections << connect(detail, &QObject::destroyed, this,
                                [this, detail] { mMasters.remove(detail); });
    mMasters.insert(detail, master);
}

db::Dataset* TBaseForm::MasterDataset(const db::Dataset* detail) const
{
    return mMasters.value(detail);
}

void TBaseForm::DoFind()
{
    DBGrid* grid = ActiveGrid();
    IDBGrid* adapter = grid ? GridAdapter(grid) : nullptr;
    db::Dataset* ds = adapter ? adapter->GetDataSet() : nullptr;
    if (!hasRows(ds))
        return;
    FieldMarking::markFields(*ds);
    int field = 0;
    // Extended grids always search from field 0; other grids search from the field under the
    // current cell, when there is one.
    if (grid->family() != DBGrid::Family::Extended) {
        const QModelIndex current = grid->currentIndex();
        if (const db::Field* f = current.isValid() ? grid->columnField(current.column()) : nullptr)
            field = f->index();
    }
    gridtools::findByDBGrid(*ds, adapter->GetHint(), field, framework::currentLanguageId());
    // The field index is range-checked before its name is remembered for SearchField.
    if (field < 0 || field >= ds->fieldCount())
        return;
    if (!mSearchFields.contains(ds))
        mConnections << connect(ds, &QObject::destroyed, this, [this, ds] { mSearchFields.remove(ds); });
    mSearchFields.insert(ds, ds->field(field).name());
}

void TBaseForm::DoSort()
{
    DBGrid* grid = ActiveGrid();
    db::Dataset* ds = grid ? grid->dataset() : nullptr;
    if (!ds)
        return;
    auto* query = qobject_cast<db::Query*>(ds);
    // Sorting works only through a query; other datasets get a message, whereas DoFilter returns
    // silently for them.
    if (!query) {
        ShowFormMessageKind(QStringLiteral("Сортировка представленных данных невозможна"), 0);
        return;
    }
    FieldMarking::markFields(*query);
    gridtools::sortDBGrid(*query, grid->hint(), framework::currentLanguageId());
}

void TBaseForm::DoFilter()
{
    DBGrid* grid = ActiveGrid();
    auto* query = grid ? qobject_cast<db::Query*>(grid->dataset()) : nullptr;
    if (!query)
        return;
    FieldMarking::markFields(*query);
    gridtools::filterByDBGrid(*query, grid->hint(), framework::currentLanguageId());
}

void TBaseForm::DoReport()
{
    DBGrid* grid = ActiveGrid();
    db::Dataset* ds = grid ? grid->dataset() : nullptr;
    if (!hasRows(ds))
        return;
    db::Dataset* detail = nullptr;
    // The detail is the dataset of the first other listed grid whose master is this dataset. Its
    // fields are marked only if it is open, but it is passed to the report either way.
    for (int i = 0; i < mGridList.count() && !detail; ++i) {
        db::Dataset* other = mGridList.GetItem(i).GetDataSet();
        if (other && other != ds && MasterDataset(other) == ds)
            detail = other;
    }
    FieldMarking::markFields(*ds);
    if (detail && detail->isOpen())
        FieldMarking::markFields(*detail);
    gridtools::gridReport(*ds, detail, grid->hint(), framework::currentLanguageId());
}

void TBaseForm::UpdateGridActions()
{
    DBGrid* grid = FocusedGrid();
    // Find and report are visible only while the focused grid has rows; the other actions are left
    // as they are.
    const bool rows = grid && hasRows(grid->dataset());
    pFind()->setVisible(rows);
    pReport()->setVisible(rows);
}

void TBaseForm::ActionsUpdate()
{
    // With no focused grid, the visibility from the last update stays.
    if (FocusedGrid())
        UpdateGridActions();
}

void TBaseForm::requestActionsUpdate()
{
    mIdleUpdate->request();
}

void TBaseForm::updateActionsNow()
{
    mIdleUpdate->runNow();
}

void TBaseForm::RefreshKeepPosition(db::Dataset* dataset)
{
    if (!dataset)
        return;
    // The position is kept by the first field's value: a row whose first field ID is 42 is located
    // again after the refresh, and locate decides where the cursor ends if that row is gone.
    QString key;
    QVariant value;
    if (hasRows(dataset) && dataset->fieldCount() > 0) {
        key = dataset->field(0).name();
        value = dataset->value(key);
    }
    if (auto* q = qobject_cast<db::Query*>(dataset)) {
        q->refresh();
    } else {
        dataset->close();
        dataset->open();
    }
    if (!key.isEmpty() && dataset->isOpen())
        dataset->locate(key, value);
}

void TBaseForm::RefreshToLast(db::Dataset* dataset)
{
    if (!dataset)
        return;
    if (auto* q = qobject_cast<db::Query*>(dataset)) {
        q->refresh();
    } else {
        dataset->close();
        dataset->open();
    }
    dataset->last();
}

void TBaseForm::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu belongs to the grids: anywhere else it stays shut.
    if (!FocusedGrid()) {
        // Accepted so the event goes no further up to the parents.
        event->accept();
        return;
    }
    // Updated at once rather than when idle, so the menu opens with the right items shown.
    updateActionsNow();
    mPopupMenu1->popup(event->globalPos());
    event->accept();
}
