/*
 * Lets the user build an ordered list of sort fields from the dataset's server fields and mark
 * each one descending. mOrder is the dialog's model: every add, remove or move edits it and then
 * refreshLists rebuilds both list widgets from mFields and mOrder, hiding fields already in the
 * order from the available list. parseOrder turns an existing order text into SortItems and
 * formatOrder turns SortItems back into text; both are static, so callers use them without a
 * dialog, as GridTools does with the accepted order.
 */
#include "SortDialog.h"

#include "Catalogue.h"
#include "Dataset.h"
#include "GridFields.h"
#include "ui_SortDialog.h"

#include <QPushButton>

namespace gridtools {

SortDialog::SortDialog(const db::Dataset& dataset, const QString& title, const QString& currentOrder,
                       int langId, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::SortDialog>()), mDataset(dataset), mLangId(langId)
{
    ui->setupUi(this);
    // A blank title gives the bare dialog name with no trailing ": ".
    setWindowTitle(title.trimmed().isEmpty() ? lang::tr(u"rstrSort")
                                             : lang::tr(u"rstrSort") + QStringLiteral(": ") + title);
    ui->lblAvailable->setText(lang::tr(u"tevstrFieldsLabel"));
    ui->lblOrder->setText(lang::tr(u"tevstrSortByLabel"));
    ui->btnAdd->setToolTip(lang::tr(u"tevstrAddField"));
    ui->btnRemove->setToolTip(lang::tr(u"tevstrRemoveField"));
    ui->btnUp->setText(lang::tr(u"tevstrSortUp"));
    ui->btnDown->setText(lang::tr(u"tevstrSortDown"));
    ui->chkDescending->setText(lang::tr(u"tevstrDescending"));
    ui->buttons->button(QDialogButtonBox::Ok)->setText(lang::tr(u"rstrOk"));
    ui->buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // mFields holds the dataset field indices from serverFields; only these are offered here or
    // accepted by parseOrder and setOrder.
    mFields = serverFields(dataset);
    // Fields of the current order that are unknown or not in mFields are dropped.
    mOrder = parseOrder(currentOrder, dataset, mFields);

    connect(ui->btnAdd, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* item = ui->lstAvailable->currentItem();
        if (!item)
            return;
        // The field name travels in Qt::UserRole, so the label shown never has to be matched back
        // to a field; a new item is always ascending.
        mOrder.append(SortItem{item->data(Qt::UserRole).toString(), false});
        refreshLists();
        ui->lstOrder->setCurrentRow(int(mOrder.size()) - 1);
    });
    connect(ui->lstAvailable, &QListWidget::itemDoubleClicked, ui->btnAdd, &QPushButton::click);
    connect(ui->btnRemove, &QPushButton::clicked, this, [this] {
        const int row = ui->lstOrder->currentRow();
        if (row < 0 || row >= mOrder.size())
            return;
        mOrder.removeAt(row);
        refreshLists();
        // Removing the last row moves the selection to the new last row; an emptied list gives -1,
        // which clears the selection.
        ui->lstOrder->setCurrentRow(qMin(row, int(mOrder.size()) - 1));
    });
    connect(ui->lstOrder, &QListWidget::itemDoubleClicked, ui->btnRemove, &QPushButton::click);
    // Shared by Up and Down; the bounds check makes moving the first row up or the last row down
    // do nothing.
    auto move = [this](int delta) {
        const int row = ui->lstOrder->currentRow();
        const int to = row + delta;
        if (row < 0 || to < 0 || to >= mOrder.size())
            return;
        mOrder.move(row, to);
        refreshLists();
        ui->lstOrder->setCurrentRow(to);
    };
    connect(ui->btnUp, &QPushButton::clicked, this, [move] { move(-1); });
    connect(ui->btnDown, &QPushButton::clicked, this, [move] { move(1); });
    connect(ui->lstOrder, &QListWidget::currentRowChanged, this, [this](int row) {
        // Blocked so that showing the row's flag does not fire toggled and write it back into
        // mOrder.
        const QSignalBlocker block(ui->chkDescending);
        ui->chkDescending->setEnabled(row >= 0);
        ui->chkDescending->setChecked(row >= 0 && row < mOrder.size() && mOrder[row].descending);
    });
    connect(ui->chkDescending, &QCheckBox::toggled, this, [this](bool on) {
        const int row = ui->lstOrder->currentRow();
        if (row < 0 || row >= mOrder.size())
            return;
        mOrder[row].descending = on;
        // Only this item's text is updated instead of calling refreshLists, which would clear the
        // lists and lose the current row.
        ui->lstOrder->item(row)->setText(itemText(mOrder[row]));
    });
    refreshLists();
}

SortDialog::~SortDialog() = default;

QList<SortItem> SortDialog::order() const
{
    return mOrder;
}

// Items outside mFields are dropped and names are replaced by the dataset's own spelling, so
// "name" becomes "Name" if that is how the field is called.
void SortDialog::setOrder(const QList<SortItem>& order)
{
    mOrder.clear();
    for (const SortItem& item : order) {
        const int i = mDataset.fieldIndex(item.fieldName);
        if (i >= 0 && mFields.contains(i))
            mOrder.append(SortItem{mDataset.field(i).name(), item.descending});
    }
    refreshLists();
}

QString SortDialog::itemText(const SortItem& item) const
{
    const int i = mDataset.fieldIndex(item.fieldName);
    // A name the dataset no longer knows is shown as it is.
    const QString label = i >= 0 ? mDataset.field(i).displayLabel().trimmed() : item.fieldName;
    return label + (item.descending ? lang::tr(u"tevstrDescendingMark") : QString());
}

void SortDialog::refreshLists()
{
    ui->lstAvailable->clear();
    ui->lstOrder->clear();
    // Matching is case-insensitive, so a parsed "NAME" still hides the field Name from the
    // available list.
    for (int i : mFields) {
        const db::Field& f = mDataset.field(i);
        bool used = false;
        for (const SortItem& item : mOrder)
            used = used || item.fieldName.compare(f.name(), Qt::CaseInsensitive) == 0;
        if (used)
            continue;
        auto* item = new QListWidgetItem(f.displayLabel().trimmed(), ui->lstAvailable);
        item->setData(Qt::UserRole, f.name());
    }
    for (const SortItem& s : mOrder)
        new QListWidgetItem(itemText(s), ui->lstOrder);
    // Clearing the lists leaves no current row; the next setCurrentRow re-enables the box through
    // currentRowChanged.
    ui->chkDescending->setEnabled(false);
}

// Each item becomes sqlIdentifier(name), with " DESC" appended when descending, joined by ", "; an
// empty list gives an empty string, which sortDBGrid treats as no sort.
QString SortDialog::formatOrder(const QList<SortItem>& order)
{
    QStringList parts;
    for (const SortItem& item : order)
        parts << (item.descending ? sqlIdentifier(item.fieldName) + QStringLiteral(" DESC")
                                  : sqlIdentifier(item.fieldName));
    return parts.join(QStringLiteral(", "));
}

// Example: "t.Name DESC, Date" splits into "t.Name DESC" and "Date"; the first keeps "Name" after
// the last dot and is descending, the second is ascending. A second mention of a field is skipped,
// so the first one wins.
QList<SortItem> SortDialog::parseOrder(const QString& text, const db::Dataset& dataset,
                                       const QList<int>& fields)
{
    QList<SortItem> result;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        QString name = words.first();
        // With no dot lastIndexOf gives -1 and mid(0) keeps the whole word.
        name = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
        if (name.size() > 1 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
        const int i = dataset.fieldIndex(name);
        if (i < 0 || !fields.contains(i))
            continue;
        SortItem item{dataset.field(i).name(), false};
        // Only a second word equal to DESC, in any letter case, makes the item descending; ASC or
        // anything else leaves it ascending.
        if (words.size() > 1)
            item.descending = words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        bool dup = false;
        for (const SortItem& s : result)
            dup = dup || s.fieldName == item.fieldName;
        if (!dup)
            result.append(item);
    }
    return result;
}

} // namespace gridtools
