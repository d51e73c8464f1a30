/*
 * The main window's grid tools: find, sort, filter and report, each bound to a Ctrl shortcut and
 * working on the grid that holds focus. Each handler completes creation first, finds the focused
 * grid and marks the dataset's fields. It then hands over to the grid tools with the grid's hint
 * and the current language. The search field used per dataset is remembered in mSearchFields until
 * that dataset is destroyed.
 */
#include "TfmMainTEV.h"

#include "DBGrid.h"
#include "Dataset.h"
#include "FieldMarking.h"
#include "FormEnvironment.h"
#include "GridTools.h"
#include "MessageDialogs.h"
#include "Query.h"
#include "RecordNavigator.h"

#include <QAction>

namespace {

bool hasRows(const db::Dataset* ds)
{
    return ds && ds->isOpen() && !ds->isEmpty();
}

} // namespace

// The shortcuts are Ctrl+F, Ctrl+S, Ctrl+A and Ctrl+R; the table is built once and shared.
const QList<framework::ActionRow<TfmMainTEV>>& TfmMainTEV::ActionRows()
{
    static const QList<framework::ActionRow<TfmMainTEV>> rows = {
        {Cmd::acFind, u"rstrFind", {}, nullptr, Qt::CTRL | Qt::Key_F, &TfmMainTEV::acFindExecute},
        {Cmd::acSort, u"rstrSort", {}, nullptr, Qt::CTRL | Qt::Key_S, &TfmMainTEV::acSortExecute},
        {Cmd::acFilter, u"rstrFilter", {}, nullptr, Qt::CTRL | Qt::Key_A, &TfmMainTEV::acFilterExecute},
        {Cmd::acReport, u"rstrReport", {}, nullptr, Qt::CTRL | Qt::Key_R, &TfmMainTEV::acReportExecute},
    };
    return rows;
}

TfmMainTEV::TfmMainTEV(QWidget* owner) : TTevBaseForm(owner)
{
    mGridActions.create(this, ActionRows());
    // Usable before creation completes (the main window's menus are built from them).
    mGridActions.applyTexts();
}

TfmMainTEV::~TfmMainTEV()
{
    for (const auto& c : mConnections)
        disconnect(c);
}

void TfmMainTEV::SetupCaptions()
{
    mGridActions.applyTexts();
    // The main window lives through a change of language; its navigators are read in the new one.
    for (RecordNavigator* navigator : findChildren<RecordNavigator*>())
        applyNavigatorHints(navigator);
    nameToolBarExtensions(this);
}

DBGrid* TfmMainTEV::FocusedGrid() const
{
    // Walks up from the focus widget to the nearest grid and stops at the window, so focus inside
    // a grid's child widget still finds the grid, while focus elsewhere gives null.
    for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget())
        if (auto* grid = qobject_cast<DBGrid*>(w))
            return grid;
    return nullptr;
}

QString TfmMainTEV::SearchField(const db::Dataset* dataset) const
{
    // An unknown dataset gives an empty name.
    return mSearchFields.value(dataset);
}

void TfmMainTEV::acFindExecute()
{
    ensureCreated();
    DBGrid* grid = FocusedGrid();
    if (!grid || !hasRows(grid->dataset()))
        return;
    db::Dataset& ds = *grid->dataset();
    FieldMarking::markFields(ds);
    // Uses the remembered field, or the first one when none is remembered or the name no longer
    // exists.
    int field = ds.fieldIndex(SearchField(&ds));
    if (field < 0)
        field = 0;
    gridtools::findByDBGrid(ds, grid->hint(), field, framework::currentLanguageId());
    // The name is remembered only for an index inside the dataset's fields.
    if (field < 0 || field >= ds.fieldCount())
        return;
    // The destroyed connection is made only the first time, so each dataset has one, and its entry
    // goes when the dataset does.
    if (!mSearchFields.contains(&ds))
        mConnections << connect(&ds, &QObject::destroyed, this,
                                [this, key = &ds] { mSearchFields.remove(key); });
    mSearchFields.insert(&ds, ds.field(field).name());
}

void TfmMainTEV::acSortExecute()
{
    ensureCreated();
    DBGrid* grid = FocusedGrid();
    if (!grid || !grid->dataset())
        return;
    auto* query = qobject_cast<db::Query*>(grid->dataset());
    // Sorting needs an SQL query; any other dataset gets a message that sorting the shown data is
    // impossible.
    if (!query) {
        lang::ShowMsgBox(this, QStringLiteral("Сортировка представленных данных невозможна"), 0);
        return;
    }
    FieldMarking::markFields(*query);
    gridtools::sortDBGrid(*query, grid->hint(), framework::currentLanguageId());
}

void TfmMainTEV::acFilterExecute()
{
    ensureCreated();
    DBGrid* grid = FocusedGrid();
    auto* query = grid ? qobject_cast<db::Query*>(grid->dataset()) : nullptr;
    // Filtering does nothing, without a message, when no grid has focus or its dataset is not a
    // query.
    if (!query)
        return;
    FieldMarking::markFields(*query);
    gridtools::filterByDBGrid(*query, grid->hint(), framework::currentLanguageId());
}

void TfmMainTEV::acReportExecute()
{
    ensureCreated();
    DBGrid* grid = FocusedGrid();
    // Find and report need an open dataset with rows; sort only needs a dataset.
    if (!grid || !hasRows(grid->dataset()))
        return;
    FieldMarking::markFields(*grid->dataset());
    gridtools::gridReport(*grid->dataset(), nullptr, grid->hint(), framework::currentLanguageId());
}
