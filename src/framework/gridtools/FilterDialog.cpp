/*
 * Edits a list of filter conditions as a table in which each row holds a field combo box, an
 * operator combo box and a value edit, along with the and/or choice and case sensitivity. setState
 * fills the table from a FilterState, and state reads it back. Whenever a row's field changes, its
 * operator list is rebuilt from that field's data type. On OK, filterSql turns the rows into SQL
 * through buildFilterSql, and the dialog closes only when that succeeds.
 */
#include "FilterDialog.h"

#include "Catalogue.h"
#include "Dataset.h"
#include "GridFields.h"
#include "MessageDialogs.h"
#include "ui_FilterDialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace gridtools {

namespace {
// Column positions in a condition row. Each cell holds a widget, not an item, so the code reads
// the widgets back by these columns.
enum Column
{
    FieldColumn = 0,
    OperatorColumn = 1,
    ValueColumn = 2
};
}

FilterDialog::FilterDialog(const db::Dataset& dataset, const QString& title, const FilterState& state,
                           int langId, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FilterDialog>()), mDataset(dataset), mLangId(langId)
{
    ui->setupUi(this);
    // A blank or whitespace-only title leaves only the translated caption; otherwise the title
    // follows it after a colon.
    setWindowTitle(title.trimmed().isEmpty() ? lang::tr(u"rstrFilter")
                                             : lang::tr(u"rstrFilter") + QStringLiteral(": ") + title);
    ui->tblConditions->setHorizontalHeaderLabels(
        {lang::tr(u"tevstrField"), lang::tr(u"tevstrCondition"), lang::tr(u"tevstrValue")});
    ui->tblConditions->horizontalHeader()->setSectionResizeMode(FieldColumn, QHeaderView::ResizeToContents);
    ui->tblConditions->horizontalHeader()->setSectionResizeMode(OperatorColumn,
                                                                QHeaderView::ResizeToContents);
    ui->btnAdd->setText(lang::tr(u"tevstrAdd"));
    ui->btnRemove->setText(lang::tr(u"tevstrRemove"));
    ui->btnClear->setText(lang::tr(u"tevstrClear"));
    ui->rbAnd->setText(lang::tr(u"tevstrAllConditions"));
    ui->rbOr->setText(lang::tr(u"tevstrAnyCondition"));
    ui->chkCaseSensitive->setText(lang::tr(u"tevstrMatchCase"));
    ui->buttons->button(QDialogButtonBox::Ok)->setText(lang::tr(u"rstrOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &FilterDialog::accept);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // mFields must be set before the Add handler and setState run, since both build rows from it
    // and setState drops conditions on fields outside it.
    mFields = serverFields(dataset);
    // A new row starts on the first offered field and the first operator its type lists. The
    // current cell then moves to its value, so the user can type there at once.
    connect(ui->btnAdd, &QPushButton::clicked, this, [this] {
        if (mFields.isEmpty())
            return;
        const db::Field& f = mDataset.field(mFields.first());
        addRow(FilterCondition(f.name(), f.dataType(), filterOperatorsFor(f.dataType()).first()));
        ui->tblConditions->setCurrentCell(ui->tblConditions->rowCount() - 1, ValueColumn);
    });
    // Removes only the current row; with no current row (-1) nothing happens.
    connect(ui->btnRemove, &QPushButton::clicked, this, [this] {
        const int row = ui->tblConditions->currentRow();
        if (row >= 0)
            ui->tblConditions->removeRow(row);
    });
    connect(ui->btnClear, &QPushButton::clicked, this, [this] { ui->tblConditions->setRowCount(0); });
    // With no offered fields, Add stays disabled, and its handler would also return early.
    ui->btnAdd->setEnabled(!mFields.isEmpty());
    setState(state);
    // When the given state brings no usable condition, one starting row is added, so the table
    // never opens empty while fields exist.
    if (ui->tblConditions->rowCount() == 0 && !mFields.isEmpty())
        ui->btnAdd->click();
}

FilterDialog::~FilterDialog() = default;

// Appends one row built from the condition. The field is matched by name, falling back to the
// first field when it is not offered, and the operator is kept only if the field's type lists it.
void FilterDialog::addRow(const FilterCondition& condition)
{
    const int row = ui->tblConditions->rowCount();
    ui->tblConditions->insertRow(row);
    auto* fields = new QComboBox;
    for (int i : mFields)
        fields->addItem(mDataset.field(i).displayLabel().trimmed(), mDataset.field(i).name());
    // Item data holds the field name. MatchFixedString compares without regard to case, so a
    // stored name in other case still selects its field.
    const int at = fields->findData(condition.fieldName, Qt::UserRole, Qt::MatchFixedString);
    fields->setCurrentIndex(at >= 0 ? at : 0);
    ui->tblConditions->setCellWidget(row, FieldColumn, fields);
    // The operator box is created empty here and filled by fillOperators, which needs the field
    // box already placed in the row.
    ui->tblConditions->setCellWidget(row, OperatorColumn, new QComboBox);
    auto* value = new QLineEdit(condition.value);
    ui->tblConditions->setCellWidget(row, ValueColumn, value);
    fillOperators(row);
    auto* ops = static_cast<QComboBox*>(ui->tblConditions->cellWidget(row, OperatorColumn));
    const int op = ops->findData(int(condition.op));
    if (op >= 0)
        ops->setCurrentIndex(op);
    // The row is looked up by its field box when the signal fires, not captured, because removing
    // rows above it shifts its row number.
    connect(fields, &QComboBox::currentIndexChanged, this, [this, fields] {
        for (int r = 0; r < ui->tblConditions->rowCount(); ++r)
            if (ui->tblConditions->cellWidget(r, FieldColumn) == fields)
                fillOperators(r);
    });
    // Emptiness tests take no value, so the value edit is disabled for them. Its text is kept and
    // still read by state().
    auto updateValue = [ops, value] {
        const auto o = FilterOperator(ops->currentData().toInt());
        value->setEnabled(o != FilterOperator::IsEmpty && o != FilterOperator::IsNotEmpty);
    };
    connect(ops, &QComboBox::currentIndexChanged, this, updateValue);
    // Runs once by hand because the operator index was set before this connection existed, so
    // nothing has updated the edit yet.
    updateValue();
}

// Rebuilds a row's operator list from its current field's data type and keeps the previously
// chosen operator when the new list also has it. An unknown field falls back to the string
// operators.
void FilterDialog::fillOperators(int row)
{
    auto* fields = static_cast<QComboBox*>(ui->tblConditions->cellWidget(row, FieldColumn));
    auto* ops = static_cast<QComboBox*>(ui->tblConditions->cellWidget(row, OperatorColumn));
    const db::Field* f = mDataset.findField(fields->currentData().toString());
    // A freshly created box has no current data; -1 then marks that there was no earlier choice.
    const int previous = ops->currentData().isValid() ? ops->currentData().toInt() : -1;
    // Blocks the box's signals while it is cleared and refilled, so the operator handler does not
    // run for the passing empty and first-item states.
    const QSignalBlocker block(ops);
    ops->clear();
    for (FilterOperator op : filterOperatorsFor(f ? f->dataType() : db::DataType::String))
        ops->addItem(filterOperatorText(op, mLangId), int(op));
    const int at = ops->findData(previous);
    ops->setCurrentIndex(at >= 0 ? at : 0);
}

// Reads the table back row by row. A row whose field name no longer resolves in the dataset is
// left out, and each kept condition takes its name, type and label from the dataset field.
FilterState FilterDialog::state() const
{
    FilterState s;
    s.useOr = ui->rbOr->isChecked();
    s.caseSensitive = ui->chkCaseSensitive->isChecked();
    for (int r = 0; r < ui->tblConditions->rowCount(); ++r) {
        auto* fields = static_cast<QComboBox*>(ui->tblConditions->cellWidget(r, FieldColumn));
        auto* ops = static_cast<QComboBox*>(ui->tblConditions->cellWidget(r, OperatorColumn));
        auto* value = static_cast<QLineEdit*>(ui->tblConditions->cellWidget(r, ValueColumn));
        const db::Field* f = mDataset.findField(fields->currentData().toString());
        if (!f)
            continue;
        s.conditions.append(FilterCondition(f->name(), f->dataType(),
                                            FilterOperator(ops->currentData().toInt()), value->text(),
                                            f->displayLabel()));
    }
    return s;
}

// Replaces all rows with the given conditions. Conditions on fields that the dataset lacks or the
// dialog does not offer are dropped silently; the rest take the field's current name and data type
// before addRow.
void FilterDialog::setState(const FilterState& state)
{
    ui->tblConditions->setRowCount(0);
    (state.useOr ? ui->rbOr : ui->rbAnd)->setChecked(true);
    ui->chkCaseSensitive->setChecked(state.caseSensitive);
    for (const FilterCondition& c : state.conditions) {
        const db::Field* f = mDataset.findField(c.fieldName);
        if (!f || !mFields.contains(f->index()))
            continue;
        FilterCondition typed = c;
        typed.fieldName = f->name();
        typed.type = f->dataType();
        addRow(typed);
    }
}

// Builds SQL from the current rows without changing them, so a row with no value stays visible but
// does not count.
FilterSql FilterDialog::filterSql() const
{
    FilterState s = state();
    // A row left without a value is one the user did not fill in, not a condition.
    s.conditions.removeIf([](const FilterCondition& c) {
        return c.value.isEmpty() && c.op != FilterOperator::IsEmpty && c.op != FilterOperator::IsNotEmpty;
    });
    return buildFilterSql(s.conditions, s.useOr, s.caseSensitive, mLangId);
}

// OK closes the dialog only when the conditions build into SQL. Otherwise the error is shown and
// the dialog stays open for correction.
void FilterDialog::accept()
{
    const FilterSql sql = filterSql();
    if (!sql.ok()) {
        lang::ShowMsgBox(this, sql.error, 0);
        return;
    }
    QDialog::accept();
}

} // namespace gridtools
