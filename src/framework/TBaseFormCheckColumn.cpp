/*
 * Paints and toggles the check column named by mCheckFieldName in the grids' adapters. Clicks and
 * the Space key both lead to SetRCheck, which flips the check value of the current record. Mass
 * selection disables the window while the grid's adapter checks, unchecks or inverts either the
 * selected range or all rows, and enables the window again however that ends.
 */
#include "DBGrid.h"
#include "Dataset.h"
#include "DbHelpers.h"
#include "GridCellPainting.h"
#include "TBaseForm.h"
#include "TBaseFormHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <stdexcept>

// The check column "RCHECK": its painting, clicks and Space key, and mass selection over a grid's
// rows.

using framework::baseform::hasRows;

// Static wrappers over the global helpers of the same names.
bool TBaseForm::GetCheckFldValue(const db::Dataset& dataset, const db::Field* field)
{
    return ::GetCheckFldValue(dataset, field);
}

void TBaseForm::SetCheckFldValue(db::Dataset& dataset, const db::Field* field, bool value)
{
    ::SetCheckFldValue(dataset, field, value);
}

bool TBaseForm::DrawCheckCell(IDBGrid& grid, const DrawCellContext& cell)
{
    db::Dataset* ds = grid.GetDataSet();
    if (!cell.field || !ds || !ds->isOpen())
        return false;
    const bool empty = ds->isEmpty();
    QWidget* control = grid.GetControl();
    // Compared case-insensitively, so a field named in lower case matches too.
    if (cell.field->name().compare(mCheckFieldName, Qt::CaseInsensitive) == 0) {
        // Unchecked for rows outside the record count. On an empty dataset the box is drawn
        // disabled.
        const bool marked = !empty && cell.row >= 0 && cell.row < ds->recordCount() &&
                            ::GetCheckFldValue(*ds, cell.row, cell.field);
        GridCellPainting::paintCheckBox(cell.painter, control, cell.rect, marked, !empty);
        return true;
    }
    // Other cells of an empty dataset are painted in button colours with the field's text.
    // Returning true tells the grid to skip its own painting.
    if (empty && cell.painter) {
        const QPalette palette = control ? control->palette() : QApplication::palette();
        cell.painter->fillRect(cell.rect, palette.button());
        cell.painter->setPen(palette.color(QPalette::ButtonText));
        cell.painter->drawText(cell.rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                               cell.row >= 0 && cell.row < ds->recordCount()
                                   ? cell.field->displayText(ds->value(cell.row, cell.field->index()))
                                   : QString());
        return true;
    }
    return false;
}

void TBaseForm::CheckCellClick(IDBGrid& grid, db::Field* field)
{
    db::Dataset* ds = grid.GetDataSet();
    if (!field || !hasRows(ds) || field->name().compare(mCheckFieldName, Qt::CaseInsensitive) != 0)
        return;
    SetRCheck(ds);
}

bool TBaseForm::GridKeyDown(IDBGrid& grid, QKeyEvent* event)
{
    // Only Space with no modifier, the keypad flag aside. Returning false leaves the key to the
    // grid.
    if (event->key() != Qt::Key_Space || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (!grid.HasCheckField())
        return false;
    SetRCheck(grid.GetDataSet());
    return true;
}

void TBaseForm::SetRCheck(db::Dataset* dataset)
{
    if (!dataset)
        throw std::logic_error("TBaseForm.SetRCheck: \r\nDS = nil");
    // Toggling needs local edits; datasets without them, and empty ones, are left alone with no
    // message.
    if (!hasRows(dataset) || !dataset->takesLocalEdits())
        return;
    const db::Field* field = dataset->findField(mCheckFieldName);
    if (!field)
        return;
    // Edit, toggle, then post, so the new value is posted at once.
    dataset->edit();
    SetCheckFldValue(*dataset, field, !GetCheckFldValue(*dataset, field));
    dataset->post();
}

void TBaseForm::CheckAllRows(DBGrid* grid)
{
    massSelect(grid, smCheck);
}

void TBaseForm::UncheckAllRows(DBGrid* grid)
{
    massSelect(grid, smUncheck);
}

void TBaseForm::InvertCheckedRows(DBGrid* grid)
{
    massSelect(grid, smInvert);
}

void TBaseForm::massSelect(DBGrid* grid, int mode)
{
    ensureCreated();
    TGridInterfaced* adapter = grid ? mGridList.FindByGrid(grid) : nullptr;
    if (!adapter) {
        QApplication::beep();
        return;
    }
    // Focus is remembered through a QPointer because the widget may be destroyed while events are
    // processed.
    QPointer<QWidget> focused = focusWidget();
    setEnabled(false);
    // Not from a destructor: the events handled here run any handler, which may fail.
    const auto enableAgain = [this, focused] {
        // What the user did meanwhile reaches a disabled window and is dropped.
        QCoreApplication::processEvents();
        setEnabled(true);
        if (focused)
            focused->setFocus();
    };
    try {
        // A selected range limits the operation to that range; otherwise every row is affected.
        if (HasSelectedRange()) {
            const auto [a, b] = GetRangeBoundA();
            const auto [c, d] = GetRangeBoundB();
            if (mode == smCheck)
                adapter->CheckRange(a, b, c, d);
            else if (mode == smUncheck)
                adapter->UncheckRange(a, b, c, d);
            else
                adapter->InvertRange(a, b, c, d);
        } else if (mode == smCheck) {
            adapter->CheckAll();
        } else if (mode == smUncheck) {
            adapter->UncheckAll();
        } else {
            adapter->InvertAll();
        }
    } catch (...) {
        // Enabled again before rethrowing, so a failure does not leave the window disabled.
        enableAgain();
        throw;
    }
    enableAgain();
}
