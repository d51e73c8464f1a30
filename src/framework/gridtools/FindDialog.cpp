/*
 * Collects find criteria (text, field, direction and matching options), and findRow applies them
 * to a dataset by scanning its rows. The field list stores dataset field indices as item data, so
 * criteria and setCriteria work in those indices. The dialog keeps no search position itself:
 * findRow starts from the dataset's current row each time.
 */
#include "FindDialog.h"

#include "Catalogue.h"
#include "Dataset.h"
#include "GridFields.h"
#include "ui_FindDialog.h"

#include <QPushButton>

namespace gridtools {

FindDialog::FindDialog(const db::Dataset& dataset, const QString& title, int fieldIndex, int langId,
                       QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FindDialog>())
{
    ui->setupUi(this);
    setWindowTitle(title.trimmed().isEmpty() ? lang::tr(u"rstrFind")
                                             : lang::tr(u"rstrFind") + QStringLiteral(": ") + title);
    ui->lblText->setText(lang::tr(u"tevstrFindLabel"));
    ui->lblField->setText(lang::tr(u"tevstrFieldLabel"));
    ui->grpDirection->setTitle(lang::tr(u"tevstrDirection"));
    ui->rbForward->setText(lang::tr(u"tevstrFindDown"));
    ui->rbBackward->setText(lang::tr(u"tevstrFindUp"));
    ui->chkWholeField->setText(lang::tr(u"tevstrWholeField"));
    ui->chkCaseSensitive->setText(lang::tr(u"tevstrMatchCase"));
    ui->chkFromStart->setText(lang::tr(u"tevstrFromBeginning"));
    ui->buttons->button(QDialogButtonBox::Ok)->setText(lang::tr(u"rstrFind"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The combo lists only fields from markedFields and stores each field's dataset index as its
    // item data.
    mFields = markedFields(dataset);
    for (int i : mFields)
        ui->cbField->addItem(dataset.field(i).displayLabel().trimmed(), i);
    // Selects the given field, falling back to the first listed field when that one is not
    // offered.
    setFieldIndex(fieldIndex);
    // Find stays disabled while the text is empty or there is no field to search.
    auto updateOk = [this] {
        ui->buttons->button(QDialogButtonBox::Ok)
            ->setEnabled(!ui->edText->text().isEmpty() && !mFields.isEmpty());
    };
    connect(ui->edText, &QLineEdit::textChanged, this, updateOk);
    updateOk();
}

FindDialog::~FindDialog() = default;

FindCriteria FindDialog::criteria() const
{
    FindCriteria c;
    c.text = ui->edText->text();
    // -1 when the list is empty, which findRow treats as nothing to search.
    c.fieldIndex = ui->cbField->currentData().isValid() ? ui->cbField->currentData().toInt() : -1;
    c.backward = ui->rbBackward->isChecked();
    c.wholeField = ui->chkWholeField->isChecked();
    c.caseSensitive = ui->chkCaseSensitive->isChecked();
    c.fromStart = ui->chkFromStart->isChecked();
    return c;
}

void FindDialog::setCriteria(const FindCriteria& c)
{
    setSearchText(c.text);
    setFieldIndex(c.fieldIndex);
    (c.backward ? ui->rbBackward : ui->rbForward)->setChecked(true);
    ui->chkWholeField->setChecked(c.wholeField);
    ui->chkCaseSensitive->setChecked(c.caseSensitive);
    ui->chkFromStart->setChecked(c.fromStart);
}

void FindDialog::setSearchText(const QString& text)
{
    ui->edText->setText(text);
    ui->edText->selectAll();
}

void FindDialog::setFieldIndex(int fieldIndex)
{
    const int at = ui->cbField->findData(fieldIndex);
    // An index that is not offered falls back to the first field, or to no selection when the list
    // is empty.
    ui->cbField->setCurrentIndex(at >= 0 ? at : (ui->cbField->count() > 0 ? 0 : -1));
}

// Scans one way from a start row, without wrapping, and returns the first matching row or -1.
// Matching uses the text displayText makes of each value, not the raw value.
int FindDialog::findRow(const db::Dataset& dataset, const FindCriteria& c)
{
    if (!dataset.isOpen() || c.fieldIndex < 0 || c.fieldIndex >= dataset.fieldCount() || c.text.isEmpty())
        return -1;
    const int count = dataset.recordCount();
    const db::Field& field = dataset.field(c.fieldIndex);
    const Qt::CaseSensitivity cs = c.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int current = dataset.currentRow();
    const int step = c.backward ? -1 : 1;
    // From start begins at the first row, or at the last when searching backward; otherwise it
    // begins one past the current row in the search direction. With current row 5, a forward
    // search begins at 6 and a backward one at 4; with current row -1, a forward search begins at
    // 0.
    int row = c.fromStart ? (c.backward ? count - 1 : 0) : current + step;
    for (; row >= 0 && row < count; row += step) {
        const QString text = field.displayText(dataset.value(row, c.fieldIndex));
        // Whole field needs the full text to equal the search text; otherwise any occurrence
        // counts. Both follow the case setting.
        if (c.wholeField ? text.compare(c.text, cs) == 0 : text.contains(c.text, cs))
            return row;
    }
    return -1;
}

} // namespace gridtools
