/*
 * A QTableView over a DatasetTableModel that keeps the view's current cell and the dataset's
 * current row in step both ways, guarded by mSyncing. Painting goes through a delegate to
 * paintCell and the optional draw hook, and key, wheel, resize and click handling first offer each
 * event to its hook. Column layout survives model resets: saveLayout records field names and
 * widths before a reset, and applyLayout afterwards uses the persistent column list, the saved
 * widths when the same fields return, or widths computed from the field. Header resizes are
 * written back into the persistent list.
 */
#include "DBGrid.h"

#include "Dataset.h"
#include "DatasetTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

// Lets the grid's painting hook take a cell before the default painting.
class DBGridDelegate : public QStyledItemDelegate
{
public:
    explicit DBGridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), mGrid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // When the hook reports it painted the cell, the default painting is skipped entirely.
        if (mGrid->paintCell(painter, option, index))
            return;
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    DBGrid* mGrid;
};

DBGrid::DBGrid(QWidget* parent) : QTableView(parent)
{
    init();
}

DBGrid::DBGrid(Family family, QWidget* parent) : QTableView(parent), mFamily(family)
{
    init();
}

DBGrid::~DBGrid() = default;

void DBGrid::init()
{
    // Everything the view made for itself so far is its own; later children are placed controls.
    for (QObject* child : children())
        mOwnParts.insert(child);

    mModel = new DatasetTableModel(this);
    setModel(mModel);
    setItemDelegate(new DBGridDelegate(this));
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 6, so a 16 px font gives 22 px rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(14);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setOptions(defaultOptions());

    connect(mModel, &DatasetTableModel::currentRowChanged, this, &DBGrid::followDatasetRow);
    connect(mModel, &QAbstractItemModel::modelAboutToBeReset, this, &DBGrid::saveLayout);
    connect(mModel, &QAbstractItemModel::modelReset, this, &DBGrid::applyLayout);
    // Only user resizes reach the persistent list. During applyLayout every setColumnWidth emits
    // this too, and without the flag a stored width of 0 (computed width) would be replaced by the
    // computed number. The count check keeps the list from taking widths of an unrelated column
    // set.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!mApplyingLayout && section < mColumns.size() && mModel->columnCount() == mColumns.size())
            mColumns[section].width = size;
    });
}

QString DBGrid::familyClassName(Family family)
{
    switch (family) {
    case Family::Standard:
        return QStringLiteral("TDBGrid");
    case Family::Unicode:
        return QStringLiteral("TTntDBGrid");
    case Family::Extended:
        return QStringLiteral("TwwDBGrid");
    }
    // Reached only for a value outside the enum, which yields an empty name.
    return {};
}

void DBGrid::setHint(const QString& hint)
{
    mHint = hint;
    updateAccessibleName();
}

void DBGrid::updateAccessibleName()
{
    // A name set from outside differs from the last automatic one and is kept. Only an empty name
    // or one this method set earlier is replaced.
    if (!accessibleName().isEmpty() && accessibleName() != mAutoName)
        return;
    // A non-empty hint wins over the window caption.
    const QString name = mHint.isEmpty() ? window()->windowTitle() : mHint;
    mAutoName = name;
    setAccessibleName(name);
}

void DBGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // Read by a screen reader as the grid's name; follows the window's caption, which follows the
    // interface language.
    if (mTitleSource != window()) {
        // When the grid is shown in a different window, the old caption is no longer followed.
        // QPointer is null once that window is destroyed, so no disconnect is attempted then.
        if (mTitleSource)
            disconnect(mTitleSource, &QWidget::windowTitleChanged, this, nullptr);
        mTitleSource = window();
        connect(mTitleSource, &QWidget::windowTitleChanged, this, &DBGrid::updateAccessibleName);
    }
    updateAccessibleName();
}

db::Dataset* DBGrid::dataset() const
{
    return mModel->dataset();
}

void DBGrid::setDataset(db::Dataset* dataset)
{
    // Setting the same dataset again changes nothing and emits no signal.
    if (dataset == mModel->dataset())
        return;
    mModel->setDataset(dataset);
    emit datasetChanged(dataset);
}

QList<DBGrid::Column> DBGrid::columns() const
{
    QList<Column> result;
    const int n = mModel->columnCount();
    // With a persistent list, live width and visibility overwrite the stored values for the
    // columns the model has. Entries beyond the model's column count keep their stored values.
    if (!mColumns.isEmpty()) {
        result = mColumns;
        for (int c = 0; c < n && c < result.size(); ++c) {
            result[c].width = columnWidth(c);
            result[c].visible = !isColumnHidden(c);
        }
        return result;
    }
    // Without a list, each model column gets an entry. A column without a field leaves the name
    // and title empty.
    for (int c = 0; c < n; ++c) {
        Column column;
        if (const db::Field* f = mModel->fieldAt(c)) {
            column.fieldName = f->name();
            column.title = f->displayLabel();
        }
        column.width = columnWidth(c);
        column.visible = !isColumnHidden(c);
        result.append(column);
    }
    return result;
}

void DBGrid::setColumns(const QList<Column>& columns)
{
    mColumns = columns;
    QStringList names, titles;
    for (const Column& c : columns) {
        names << c.fieldName;
        titles << c.title;
    }
    // Clearing the saved names makes the next applyLayout compute widths for columns past the new
    // list instead of reusing widths from the earlier layout.
    mSavedFields.clear();
    mModel->setColumnFields(names, titles);
}

int DBGrid::gridColumnCount() const
{
    return mModel->columnCount();
}

db::Field* DBGrid::columnField(int column) const
{
    return mModel->fieldAt(column);
}

void DBGrid::setColumnVisible(int column, bool visible)
{
    setColumnHidden(column, !visible);
    // The view hides any index, but the list records visibility only for columns it contains.
    if (column >= 0 && column < mColumns.size())
        mColumns[column].visible = visible;
}

GridOptions DBGrid::defaultOptions()
{
    return GridOption::Editing | GridOption::Titles | GridOption::Indicator | GridOption::ColumnResize |
           GridOption::ColLines | GridOption::RowLines | GridOption::Tabs | GridOption::ConfirmDelete |
           GridOption::CancelOnExit;
}

GridOptions DBGrid::readOnlyOptions()
{
    // The defaults minus Editing plus AlwaysShowSelection.
    return (defaultOptions() & ~GridOptions(GridOption::Editing)) | GridOption::AlwaysShowSelection;
}

void DBGrid::setOptions(GridOptions options)
{
    mOptions = options;
    horizontalHeader()->setVisible(options.testFlag(GridOption::Titles));
    verticalHeader()->setVisible(options.testFlag(GridOption::Indicator));
    horizontalHeader()->setSectionResizeMode(
        options.testFlag(GridOption::ColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
    // The view draws both line directions or none, so either flag turns on all lines.
    setShowGrid(options.testFlag(GridOption::ColLines) || options.testFlag(GridOption::RowLines));
    setTabKeyNavigation(options.testFlag(GridOption::Tabs));
    setSelectionBehavior(options.testFlag(GridOption::RowSelect) ? SelectRows : SelectItems);
    setSelectionMode(options.testFlag(GridOption::MultiSelect) ? ExtendedSelection : SingleSelection);
    const bool editing = options.testFlag(GridOption::Editing);
    setEditTriggers(editing ? (DoubleClicked | EditKeyPressed | AnyKeyPressed) : NoEditTriggers);
    mModel->setEditable(editing);

    QPalette p = palette();
    const QPalette base = QApplication::palette(this);
    // Copying the active highlight into the inactive group keeps the selection looking the same
    // when focus is elsewhere. The else branch restores the application's inactive colours, so
    // clearing the option undoes an earlier copy.
    if (options.testFlag(GridOption::AlwaysShowSelection)) {
        p.setColor(QPalette::Inactive, QPalette::Highlight,
                   base.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   base.color(QPalette::Active, QPalette::HighlightedText));
    } else {
        p.setColor(QPalette::Inactive, QPalette::Highlight,
                   base.color(QPalette::Inactive, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   base.color(QPalette::Inactive, QPalette::HighlightedText));
    }
    setPalette(p);
}

QString DBGrid::checkFieldName() const
{
    return mModel->checkFieldName();
}

void DBGrid::setCheckFieldName(const QString& name)
{
    mModel->setCheckFieldName(name);
}

int DBGrid::indicatorWidth() const
{
    if (!mOptions.testFlag(GridOption::Indicator))
        return 0;
    const QHeaderView* h = verticalHeader();
    // A hidden header has no laid-out width, so its size hint stands in.
    return h->isVisible() ? h->width() : h->sizeHint().width();
}

bool DBGrid::paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!mDrawCell)
        return false;
    DrawCellContext cell;
    cell.painter = painter;
    cell.option = &option;
    cell.rect = option.rect;
    cell.state = option.state;
    cell.row = index.row();
    cell.column = index.column();
    cell.field = mModel->fieldAt(index.column());
    return mDrawCell(cell);
}

void DBGrid::setDrawCellHook(DrawCellHook hook)
{
    mDrawCell = std::move(hook);
    viewport()->update();
}

// Excludes the children recorded in init, as well as the viewport and both headers.
QList<QWidget*> DBGrid::placedControls() const
{
    QList<QWidget*> result;
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !mOwnParts.contains(child) && w != viewport() &&
                                                     w != horizontalHeader() && w != verticalHeader())
            result.append(w);
    return result;
}

void DBGrid::scrollContentsBy(int dx, int dy)
{
    emit scrollStarted();
    QTableView::scrollContentsBy(dx, dy);
    emit scrollFinished();
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    // A key the hook handles never reaches the view's own navigation or editing.
    if (mKeyDown && mKeyDown(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    // Only a left press is remembered; any other button clears the pressed cell.
    mPressed = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : QModelIndex();
    // The extended family reports on press, after the base handler has moved the current cell. A
    // press outside any cell reports nothing.
    if (mFamily == Family::Extended && mCellClick && mPressed.isValid()) {
        const QModelIndex current = currentIndex();
        if (current.isValid())
            mCellClick(current.row(), current.column());
    }
}

void DBGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // Other families report on release, and only when the release lands on the pressed cell. A
    // press at (2,1) and a release at (3,1) produce no click.
    if (mFamily == Family::Extended || event->button() != Qt::LeftButton || !mCellClick)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index == mPressed)
        mCellClick(index.row(), index.column());
    mPressed = QModelIndex();
}

void DBGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (mResize)
        mResize();
}

void DBGrid::wheelEvent(QWheelEvent* event)
{
    if (mWheel && mWheel(event)) {
        event->accept();
        return;
    }
    QTableView::wheelEvent(event);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    db::Dataset* ds = mModel->dataset();
    // The flag stops the loop in which setCurrentRow emits currentRowChanged and followDatasetRow
    // would move the view back.
    if (mSyncing || !ds || !current.isValid() || current.row() == ds->currentRow())
        return;
    mSyncing = true;
    ds->setCurrentRow(current.row());
    mSyncing = false;
}

// A row can be selected without moving the current cell (a screen reader or a switch device selects
// through the accessibility interface); commands act on the dataset's current row, so a selection
// of one row makes that row current.
void DBGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    if (mSyncing || !selectionModel())
        return;
    const QModelIndexList chosen = selectionModel()->selectedIndexes();
    if (chosen.isEmpty())
        return;
    // Nothing happens unless every selected cell lies in one row. A selection across rows leaves
    // the current row alone.
    const int row = chosen.first().row();
    for (const QModelIndex& index : chosen)
        if (index.row() != row)
            return;
    // When the current cell is already in that row, only the dataset needs to follow.
    if (currentIndex().isValid() && currentIndex().row() == row) {
        db::Dataset* ds = mModel->dataset();
        if (ds && ds->currentRow() != row) {
            mSyncing = true;
            ds->setCurrentRow(row);
            mSyncing = false;
        }
        return;
    }
    // Otherwise the current cell moves into the row with NoUpdate, leaving the selection
    // untouched. currentChanged then moves the dataset. The current column is kept unless it is
    // hidden.
    int column = currentIndex().isValid() ? currentIndex().column() : chosen.first().column();
    if (isColumnHidden(column))
        column = chosen.first().column();
    selectionModel()->setCurrentIndex(mModel->index(row, column), QItemSelectionModel::NoUpdate);
}

void DBGrid::followDatasetRow(int row)
{
    if (mSyncing)
        return;
    mSyncing = true;
    // A row outside the model, such as -1 for an empty dataset, clears the current cell.
    if (row < 0 || row >= mModel->rowCount()) {
        selectionModel()->clearCurrentIndex();
    } else {
        int column = currentIndex().isValid() ? currentIndex().column() : -1;
        // Looks for the first visible column but stops at the last one even if it is hidden. With
        // three columns where 0 and 1 are hidden, column 2 is chosen.
        if (column < 0 || isColumnHidden(column)) {
            column = 0;
            while (column < mModel->columnCount() - 1 && isColumnHidden(column))
                ++column;
        }
        // With no columns, column 0 fails this check and nothing is selected.
        if (column < mModel->columnCount()) {
            const QModelIndex index = mModel->index(row, column);
            if (index != currentIndex()) {
                // ClearAndSelect makes the selection follow the dataset, and whole rows are
                // selected under RowSelect.
                QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
                if (mOptions.testFlag(GridOption::RowSelect))
                    flags |= QItemSelectionModel::Rows;
                selectionModel()->setCurrentIndex(index, flags);
            }
        }
    }
    mSyncing = false;
}

void DBGrid::saveLayout()
{
    // A close leaves no columns; the widths before it are the ones to bring back.
    if (mModel->columnCount() == 0)
        return;
    // The previous snapshot is replaced entirely, so names and widths always correspond index by
    // index.
    mSavedFields.clear();
    mSavedWidths.clear();
    for (int c = 0; c < mModel->columnCount(); ++c) {
        mSavedFields << mModel->fieldNameAt(c);
        mSavedWidths << columnWidth(c);
    }
}

int DBGrid::autoWidth(const db::Field* field) const
{
    if (!field)
        return horizontalHeader()->defaultSectionSize();
    const QFontMetrics fm = fontMetrics();
    // A display width of 10 with a 7 px digit gives 78 px. With titles shown, the label's width
    // plus 12 is the minimum.
    int width = field->displayWidth() * fm.horizontalAdvance(QLatin1Char('0')) + 8;
    if (mOptions.testFlag(GridOption::Titles))
        width = qMax(width, fm.horizontalAdvance(field->displayLabel()) + 12);
    return width;
}

void DBGrid::applyLayout()
{
    const int n = mModel->columnCount();
    QStringList fields;
    for (int c = 0; c < n; ++c)
        fields << mModel->fieldNameAt(c);
    // Saved widths are reused only when the field names match exactly and in the same order. Equal
    // lists also guarantee mSavedWidths has an entry for each column.
    const bool sameColumns = !mSavedFields.isEmpty() && fields == mSavedFields;
    mApplyingLayout = true;
    for (int c = 0; c < n; ++c) {
        if (c < mColumns.size()) {
            const Column& col = mColumns[c];
            // A stored width of 0 means a width computed from the field.
            setColumnWidth(c, col.width > 0 ? col.width : autoWidth(mModel->fieldAt(c)));
            setColumnHidden(c, !col.visible);
        } else {
            setColumnWidth(c, sameColumns ? mSavedWidths[c] : autoWidth(mModel->fieldAt(c)));
            setColumnHidden(c, false);
        }
    }
    mApplyingLayout = false;
}
