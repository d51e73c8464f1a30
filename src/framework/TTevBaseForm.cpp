/*
 * Implements the light window base: creation set-up of grids and navigators, check-box and
 * background painting of grid cells, and action updates deferred to an idle moment. ensureCreated
 * sets up navigators, then grids, then calls FormCreate and SetupCaptions; showEvent runs it
 * before the window first shows. Datasets of grids and navigators are watched once each through
 * mWatched, and their changes all lead to requestActionsUpdate, which IdleActionUpdate turns into
 * a call of ActionsUpdate. Connections to outside senders are kept in mConnections and cut in the
 * destructor.
 */
#include "TTevBaseForm.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "Dataset.h"
#include "FormEnvironment.h"
#include "GridCellPainting.h"
#include "IDBGrid.h"
#include "IdleActionUpdate.h"
#include "RecordNavigator.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Icon names of the navigator buttons, in button order.
constexpr const char* kNavigatorIcons[RecordNavigator::kButtonCount] = {
    "go-first",    "go-previous",   "go-next",       "go-last",      "list-add",
    "list-remove", "document-edit", "document-save", "process-stop", "view-refresh"};

} // namespace

// Built once on first call and shared by every window of this class.
const QList<framework::ActionRow<TTevBaseForm>>& TTevBaseForm::ActionRows()
{
    // Does nothing on purpose: the shortcut keeps Ctrl+Del away from the grids.
    static const QList<framework::ActionRow<TTevBaseForm>> rows = {
        {Cmd::actCtrlDelBlock, {}, {}, nullptr, Qt::CTRL | Qt::Key_Delete, {}},
    };
    return rows;
}

TTevBaseForm::TTevBaseForm(QWidget* owner) : QDialog(owner)
{
    mTevActions.create(this, ActionRows());

    // The updater calls ActionsUpdate virtually, so requests made later reach a derived window's
    // override.
    mIdleUpdate = new IdleActionUpdate(this, [this] { ActionsUpdate(); });
}

TTevBaseForm::~TTevBaseForm()
{
    // Nothing may call into the window while its widgets are being destroyed.
    mIdleUpdate->stop();
    for (const auto& c : mConnections)
        disconnect(c);
}

void TTevBaseForm::ensureCreated()
{
    // mCreating blocks a call made during set-up itself, such as from FormCreate; mCreated makes
    // every later call return at once.
    if (mCreated || mCreating)
        return;
    mCreating = true;
    // Navigators and grids are set up before FormCreate runs, through the virtual SetupNavigator
    // and SetupGrid; only widgets already among the window's children are found.
    for (RecordNavigator* navigator : findChildren<RecordNavigator*>())
        SetupNavigator(navigator);
    for (DBGrid* grid : findChildren<DBGrid*>())
        SetupGrid(grid);
    FormCreate();
    SetupCaptions();
    nameToolBarExtensions(this);
    mCreating = false;
    mCreated = true;
    // The first action update is requested only after mCreated is set.
    requestActionsUpdate();
}

// Names are compared without case: "isupdate" gives true on a Standard grid and false on an
// Extended one, and "RCHECK" gives true only on a Unicode grid.
bool TTevBaseForm::isCheckBoxField(const DBGrid& grid, const QString& fieldName)
{
    if (fieldName.compare(QLatin1String("ISVISIBLE"), Qt::CaseInsensitive) == 0 ||
        fieldName.compare(QLatin1String("ISUPDATE"), Qt::CaseInsensitive) == 0)
        return grid.family() != DBGrid::Family::Extended;
    return grid.family() == DBGrid::Family::Unicode &&
           fieldName.compare(QLatin1String("RCHECK"), Qt::CaseInsensitive) == 0;
}

void TTevBaseForm::SetupNavigator(RecordNavigator* navigator)
{
    if (!navigator)
        return;
    // Button i takes icon i of kNavigatorIcons; a name the theme lacks leaves that button's own
    // image.
    for (int i = 0; i < RecordNavigator::kButtonCount; ++i) {
        const QIcon icon = framework::themeIcon(QString::fromLatin1(kNavigatorIcons[i]));
        if (!icon.isNull())
            navigator->setButtonIcon(RecordNavigator::Button(i), icon);
    }
    applyNavigatorHints(navigator);
    watchDataset(navigator->dataset());
}

void TTevBaseForm::nameToolBarExtensions(QWidget* root)
{
    // Qt's own button for the commands a narrow tool bar cannot show has no text.
    for (QToolBar* bar : root->findChildren<QToolBar*>())
        if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            more->setAccessibleName(lang::tr(u"tevstrMoreCommands"));
}

void TTevBaseForm::applyNavigatorHints(RecordNavigator* navigator)
{
    // Positions 4 to 8, the buttons from add to stop in kNavigatorIcons, get empty hints; position
    // 9 gets the refresh hint.
    navigator->setHints({lang::tr(u"rstrFirstRec"), lang::tr(u"rstrPriorRec"), lang::tr(u"rstrNextRec"),
                         lang::tr(u"rstrLastRec"), QString(), QString(), QString(), QString(), QString(),
                         lang::tr(u"rstrRefreshData")});
    navigator->setShowHints(true);
}

void TTevBaseForm::SetupGrid(DBGrid* grid)
{
    if (!grid)
        return;
    // A hook already set is kept; the window's painter only fills a gap.
    if (!grid->drawCellHook())
        grid->setDrawCellHook(
            [this, grid](const DrawCellContext& cell) { return DrawGridCell(*grid, cell); });
    // Only standard-family grids without a wheel hook get one; it moves next on a downward or zero
    // delta and prior otherwise, and returns true in every case.
    if (grid->family() == DBGrid::Family::Standard && !grid->wheelHook())
        grid->setWheelHook([grid](QWheelEvent* event) {
            db::Dataset* ds = grid->dataset();
            if (ds && ds->isOpen()) {
                if (event->angleDelta().y() <= 0)
                    ds->next();
                else
                    ds->prior();
            }
            return true;
        });
    watchDataset(grid->dataset());
    // A dataset assigned to the grid later is watched as well.
    mConnections << connect(grid, &DBGrid::datasetChanged, this, &TTevBaseForm::watchDataset);
}

bool TTevBaseForm::DrawGridCell(DBGrid& grid, const DrawCellContext& cell)
{
    db::Dataset* ds = grid.dataset();
    // A grid counts as empty with no dataset, a closed one, or one without rows.
    const bool empty = !ds || !ds->isOpen() || ds->isEmpty();
    if (cell.field && isCheckBoxField(grid, cell.field->name())) {
        // The box is marked only for a row index inside the record count whose value reads as the
        // integer 1; on an empty grid it is drawn unmarked with the last flag false.
        const bool marked = !empty && cell.row >= 0 && cell.row < ds->recordCount() &&
                            ds->value(cell.row, cell.field->index()).toInt() == 1;
        GridCellPainting::paintCheckBox(cell.painter, &grid, cell.rect, marked, !empty);
        return true;
    }
    if (cell.painter) {
        const QPalette& palette = grid.palette();
        QBrush brush = palette.base();
        // Only the background is filled: button colour when empty, highlight for a selected cell,
        // base otherwise, so the function returns false.
        if (empty)
            brush = palette.button();
        else if (cell.state.testFlag(QStyle::State_Selected))
            brush = palette.highlight();
        cell.painter->fillRect(cell.rect, brush);
    }
    return false;
}

void TTevBaseForm::showEvent(QShowEvent* event)
{
    // Creation completes before the base show, so grids are set up before the window appears;
    // FormShow follows on every show.
    ensureCreated();
    QDialog::showEvent(event);
    FormShow();
    requestActionsUpdate();
}

void TTevBaseForm::watchDataset(db::Dataset* dataset)
{
    if (!dataset)
        return;
    // mWatched holds guarded pointers, so a destroyed dataset leaves a null entry that never
    // matches a live one.
    for (const auto& known : mWatched)
        if (known == dataset)
            return;
    mWatched << dataset;
    for (auto signal : {&db::Dataset::afterOpen, &db::Dataset::afterClose, &db::Dataset::afterScroll,
                        &db::Dataset::rowsReset})
        mConnections << connect(dataset, signal, this, &TTevBaseForm::requestActionsUpdate);
    mConnections << connect(dataset, &db::Dataset::rowChanged, this, &TTevBaseForm::requestActionsUpdate);
}

void TTevBaseForm::requestActionsUpdate()
{
    // Hands the request to the idle updater; updateActionsNow runs the update without waiting.
    mIdleUpdate->request();
}

void TTevBaseForm::updateActionsNow()
{
    mIdleUpdate->runNow();
}
