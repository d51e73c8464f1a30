/*
 * Lets the user edit the membership of one news subscriber group, shown as four lists that share
 * one layout: free and member emitents, and free and member web clients. The constructor builds
 * the four datasets, binds each to its grid, navigator and toolbar through `mPanes`, and creates
 * the action table. The action table must exist before any pane asks it for actions. `FormShow`
 * fills the emitent chooser once, then opens all four lists. Ticks are edited only in the local
 * datasets. `moveTicked` sends the ticked ids to the TEV_UTILS package, then fetches the other
 * list again.
 */
#include "TfmSubscriberSelect.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "DbHelpers.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "NewsQueries.h"
#include "OraError.h"
#include "Package.h"
#include "PortalCodec.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "ReferenceSupport.h"
#include "Session.h"
#include "SharedQueries.h"
#include "StoredProc.h"
#include "TdmMain.h"
#include "ui_TfmSubscriberSelect.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

using E = NewsQueries::Emitents;
using C = NewsQueries::Clients;
using Ch = NewsQueries::EmitentChooser;

namespace {

// Converts the field and parameter name constants, which are plain Latin-1 C strings, into
// `QString` for the dataset API.
QString name(const char* field)
{
    return QString::fromLatin1(field);
}

// A tick counts only when it holds exactly 1. Null, 0 and any other number all count as unticked.
bool isOne(const QVariant& v)
{
    return !v.isNull() && v.toInt() == 1;
}

// Rows follow the order of the `List` enum and columns follow the order of `Tick` (All, None,
// Invert). `tickRow`, `tickCommand` and `setUpPane` all index the table as `[list][int(tick)]`, so
// reordering either enum breaks the action names.
constexpr const char* kTickNames[TfmSubscriberSelect::kListCount][3] = {
    {"acCheckAllFreeEmitents", "acUnCheckAllFreeEmitents", "acInvertCheckFreeEmitents"},
    {"acCheckAllMemberEmitents", "acUnCheckAllMemberEmitents", "acInvertCheckMemberEmitents"},
    {"acCheckAllFreeClients", "acUnCheckAllFreeClients", "acInvertCheckFreeClients"},
    {"acCheckAllMemberClients", "acUnCheckAllMemberClients", "acInvertCheckMemberClients"},
};

// The client lists are the last two enum values; anything else is an emitent list.
bool isClients(TfmSubscriberSelect::List list)
{
    return list == TfmSubscriberSelect::FreeClients || list == TfmSubscriberSelect::MemberClients;
}

// Relies on each tab's lists being an even/odd pair in the enum. For example, FreeClients (2) ^ 1
// = 3 = MemberClients, and MemberEmitents (1) ^ 1 = 0 = FreeEmitents.
TfmSubscriberSelect::List opposite(TfmSubscriberSelect::List list)
{
    return TfmSubscriberSelect::List(int(list) ^ 1);
}

// The portal call that moves one row out of the list.
QString moveProcedure(TfmSubscriberSelect::List from)
{
    // Moving out of a free list adds rows to the group, and moving out of a member list removes
    // them. MemberClients leaves the switch and reaches the final return.
    switch (from) {
    case TfmSubscriberSelect::FreeEmitents:
        return QStringLiteral("INS_EMITENT_IN_GROUP");
    case TfmSubscriberSelect::MemberEmitents:
        return QStringLiteral("DEL_EMITENT_FROM_GROUP");
    case TfmSubscriberSelect::FreeClients:
        return QStringLiteral("INS_CLIENT_IN_GROUP");
    case TfmSubscriberSelect::MemberClients:
        break;
    }
    return QStringLiteral("DEL_CLIENT_FROM_GROUP");
}

// SHOW_REPORT_NAME as a number, 0 when empty or not one.
int reportNameSetting(const QString& text)
{
    // Surrounding spaces are trimmed first, so " 2 " gives 2. Text that is not a number gives 0.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Builds one tick action: its name comes from `kTickNames`, and its caption key and icon are
// picked by the tick kind. The lambda captures `list` and `tick` by value because the row outlives
// this call in the static table.
template <class Tick> framework::ActionRow<TfmSubscriberSelect> tickRow(int list, Tick tick)
{
    static constexpr const char16_t* captions[3] = {u"rstrCheckAll", u"rstrUnCheckAll", u"rstrInvertCheck"};
    static constexpr const char* icons[3] = {"edit-select-all", "edit-clear", "edit-select-invert"};
    const int kind = int(tick);
    return {
        kTickNames[list][kind], captions[kind], {}, icons[kind], {}, [list, tick](TfmSubscriberSelect& w) {
            w.changeTicks(TfmSubscriberSelect::List(list), tick);
        }};
}

} // namespace

// Gives the same names as the actions created in `ActionRows`, so tests and callers can look up a
// tick action by list and kind.
QString TfmSubscriberSelect::Cmd::tickCommand(List list, Tick tick)
{
    return QString::fromLatin1(kTickNames[list][int(tick)]);
}

const QList<framework::ActionRow<TfmSubscriberSelect>>& TfmSubscriberSelect::ActionRows()
{
    // Built once per process on first use. It holds the four move rows followed by twelve tick
    // rows (four lists × three kinds).
    static const QList<framework::ActionRow<TfmSubscriberSelect>> rows = [] {
        QList<framework::ActionRow<TfmSubscriberSelect>> r = {
            {Cmd::acIncludeEmitents,
             u"vrstrIncludeInGroup",
             {},
             nullptr,
             {},
             [](TfmSubscriberSelect& w) { w.moveTicked(FreeEmitents); }},
            {Cmd::acExcludeEmitents,
             u"vrstrExcludeFromGroup",
             {},
             nullptr,
             {},
             [](TfmSubscriberSelect& w) { w.moveTicked(MemberEmitents); }},
            {Cmd::acIncludeClients,
             u"vrstrIncludeInGroup",
             {},
             nullptr,
             {},
             [](TfmSubscriberSelect& w) { w.moveTicked(FreeClients); }},
            {Cmd::acExcludeClients,
             u"vrstrExcludeFromGroup",
             {},
             nullptr,
             {},
             [](TfmSubscriberSelect& w) { w.moveTicked(MemberClients); }},
        };
        for (int list = 0; list < kListCount; ++list)
            for (Tick tick : {Tick::All, Tick::None, Tick::Invert})
                r << tickRow(list, tick);
        return r;
    }();
    return rows;
}

TfmSubscriberSelect::TfmSubscriberSelect(TdmMain& dm, int groupId, QWidget* owner)
    : TfmMainTEV(owner), mDm(dm), ui(std::make_unique<Ui::TfmSubscriberSelect>()), mGroupId(groupId)
{
    // `setupUi` runs before anything below reads `ui` members such as the grids, toolbars and
    // buttons.
    ui->setupUi(this);
    setObjectName(QStringLiteral("fmSubscriberSelect"));
    // Creates every action before `setUpPane` and the move buttons fetch them by name.
    mActions.create(this, ActionRows());

    // The candidates come from portal cursors, the members from the views.
    mFreeEmitents = new db::StoredProc(this);
    mFreeEmitents->setObjectName(QStringLiteral("ospFreeEmitents"));
    mFreeEmitents->setStoredProcName(QStringLiteral("TEV.TEV_UTILS.") + name(E::kFreeProc));
    mMemberEmitents = new db::Query(this);
    mMemberEmitents->setObjectName(QStringLiteral("oqMemberEmitents"));
    mMemberEmitents->setSql(E::membersSql());
    // The ORDER and FIELD macros give the member queries a fixed sort order, by the web id column.
    mMemberEmitents->setMacro(QStringLiteral("ORDER"), QStringLiteral("ORDER BY"));
    mMemberEmitents->setMacro(QStringLiteral("FIELD"), QStringLiteral("emitent_id_web"));
    // The group parameter is typed as an integer here because `reopen` sets it before every open.
    mMemberEmitents->paramByName(name(E::kMemberGroupParam)).setDataType(db::DataType::Integer);
    mFreeClients = new db::StoredProc(this);
    mFreeClients->setObjectName(QStringLiteral("ospFreeClients"));
    mFreeClients->setStoredProcName(QStringLiteral("TEV.TEV_UTILS.") + name(C::kFreeProc));
    mMemberClients = new db::Query(this);
    mMemberClients->setObjectName(QStringLiteral("oqMemberClients"));
    mMemberClients->setSql(C::membersSql());
    mMemberClients->setMacro(QStringLiteral("ORDER"), QStringLiteral("ORDER BY"));
    mMemberClients->setMacro(QStringLiteral("FIELD"), QStringLiteral("wbc_id"));
    mMemberClients->paramByName(name(C::kMemberGroupParam)).setDataType(db::DataType::Integer);
    mMemberClients->paramByName(name(C::kMemberReportNameParam)).setDataType(db::DataType::Integer);
    mChooser = new db::Query(this);
    mChooser->setObjectName(QStringLiteral("oqEmitentChooser"));
    mChooser->setSql(Ch::sql());
    mTevUtils = new db::Package(this);
    mTevUtils->setObjectName(QStringLiteral("TEV_UTILS"));
    mTevUtils->setPackageName(QStringLiteral("TEV.TEV_UTILS"));

    mPanes[FreeEmitents].dataset = mFreeEmitents;
    mPanes[MemberEmitents].dataset = mMemberEmitents;
    mPanes[FreeClients].dataset = mFreeClients;
    mPanes[MemberClients].dataset = mMemberClients;
    for (List which : {FreeEmitents, MemberEmitents}) {
        db::Dataset* ds = mPanes[which].dataset;
        // Local edits let the tick column change in memory without writing to the database.
        // `toggleCurrent` and `changeTicks` depend on this.
        ds->setTakesLocalEdits(true);
        ds->defineField(name(E::kCheck)).setDisplayWidth(8);
        ds->defineField(name(E::kId)).setVisible(false);
        ds->defineField(name(E::kName)).setVisible(false);
        ds->defineField(name(E::kNumber)).setDisplayWidth(8);
        ds->defineField(name(E::kFilial)).setDisplayWidth(8);
        // Adds a display column decoded from the raw name. The raw name column itself stays
        // hidden.
        reference::AddDecodedField(ds, name(E::kNameShown), name(E::kName), 40);
    }
    for (List which : {FreeClients, MemberClients}) {
        db::Dataset* ds = mPanes[which].dataset;
        ds->setTakesLocalEdits(true);
        ds->defineField(name(C::kCheck)).setDisplayWidth(8);
        // Clients show only the tick and the decoded name; every other fetched column stays
        // hidden.
        for (const char* hidden : {C::kId, C::kName, C::kPetrolType, C::kLnr, C::kBonus})
            ds->defineField(name(hidden)).setVisible(false);
        reference::AddDecodedField(ds, name(C::kNameShown), name(C::kName), 50);
    }

    mPanes[FreeEmitents].grid = ui->grdFreeEmitents;
    mPanes[FreeEmitents].navigator = ui->navFreeEmitents;
    mPanes[FreeEmitents].bar = ui->tbFreeEmitents;
    mPanes[MemberEmitents].grid = ui->grdMemberEmitents;
    mPanes[MemberEmitents].navigator = ui->navMemberEmitents;
    mPanes[MemberEmitents].bar = ui->tbMemberEmitents;
    mPanes[FreeClients].grid = ui->grdFreeClients;
    mPanes[FreeClients].navigator = ui->navFreeClients;
    mPanes[FreeClients].bar = ui->tbFreeClients;
    mPanes[MemberClients].grid = ui->grdMemberClients;
    mPanes[MemberClients].navigator = ui->navMemberClients;
    mPanes[MemberClients].bar = ui->tbMemberClients;
    for (List which : {FreeEmitents, MemberEmitents, FreeClients, MemberClients})
        setUpPane(which);

    // Only the candidate clients depend on the chosen emitent, so picking another emitent
    // refetches just that list.
    connect(ui->cbEmitent, &QComboBox::activated, this, [this] { reopen(FreeClients); });
    mMoveButtons = {ui->btnIncludeEmitents, ui->btnExcludeEmitents, ui->btnIncludeClients,
                    ui->btnExcludeClients};
    const char* moveCommands[4] = {Cmd::acIncludeEmitents, Cmd::acExcludeEmitents, Cmd::acIncludeClients,
                                   Cmd::acExcludeClients};
    // The button order matches the indices that `includeButton` and `excludeButton` use: 0 and 1
    // for emitents, 2 and 3 for clients.
    for (int i = 0; i < 4; ++i)
        mMoveButtons[i]->setDefaultAction(&mActions.action(moveCommands[i]));
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // The session and schema are handed down to the datasets before `ensureCreated`.
    fSetSession(this, mDm.session());
    fSetShema(this, mDm.ActiveScheme());
    ensureCreated();
}

TfmSubscriberSelect::~TfmSubscriberSelect() = default;

QTabWidget* TfmSubscriberSelect::tabs() const
{
    return ui->pcMembers;
}

QComboBox* TfmSubscriberSelect::cbEmitent() const
{
    return ui->cbEmitent;
}

void TfmSubscriberSelect::setUpPane(List which)
{
    Pane& pane = mPanes[which];
    // The three tick actions of this list go on its toolbar in All, None, Invert order.
    for (Tick tick : {Tick::All, Tick::None, Tick::Invert})
        pane.bar->addAction(&mActions.action(kTickNames[which][int(tick)]));

    pane.grid->setFamily(DBGrid::Family::Unicode);
    pane.grid->setOptions(DBGrid::readOnlyOptions());
    pane.grid->setDataset(pane.dataset);
    pane.grid->horizontalHeader()->setStretchLastSection(true);
    // Ticks, find and report also from the list's menu.
    pane.grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (Tick tick : {Tick::All, Tick::None, Tick::Invert})
        pane.grid->addAction(&mActions.action(kTickNames[which][int(tick)]));
    auto* separator = new QAction(pane.grid);
    separator->setSeparator(true);
    pane.grid->addAction(separator);
    gridActions().addTo(pane.grid, {TfmMainTEV::Cmd::acFind, TfmMainTEV::Cmd::acReport});
    // A click on any cell in the tick column flips the current row. The column is recognised by
    // its field name, without regard to case.
    pane.grid->setCellClickHook([this, which](int, int column) {
        const db::Field* f = mPanes[which].grid->columnField(column);
        if (f && f->name().compare(name(E::kCheck), Qt::CaseInsensitive) == 0)
            toggleCurrent(which);
    });
    pane.grid->setKeyDownHook([this, which](QKeyEvent* event) {
        // Only a bare Space is handled; returning false passes every other key back to the grid.
        if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier)
            return false;
        toggleCurrent(which);
        return true;
    });
    pane.navigator->setDataset(pane.dataset);
    // Registers the dataset with the base form, for the same pane's grid and navigator.
    watchDataset(pane.dataset);
}

void TfmSubscriberSelect::SetupCaptions()
{
    TfmMainTEV::SetupCaptions();
    // Applies the table captions first so the ">"/"<" texts and tooltips set below replace them.
    mActions.applyTexts();
    for (const char* cmd : {Cmd::acIncludeEmitents, Cmd::acIncludeClients}) {
        mActions.action(cmd).setText(QStringLiteral(">"));
        mActions.action(cmd).setToolTip(lang::tr(u"vrstrIncludeInGroup"));
    }
    for (const char* cmd : {Cmd::acExcludeEmitents, Cmd::acExcludeClients}) {
        mActions.action(cmd).setText(QStringLiteral("<"));
        mActions.action(cmd).setToolTip(lang::tr(u"vrstrExcludeFromGroup"));
    }
    // Tab 0 holds the emitent lists and tab 1 holds the client lists.
    ui->pcMembers->setTabText(0, lang::tr(u"rstrEmitents"));
    ui->pcMembers->setTabText(1, lang::tr(u"rstrClients"));
    ui->lblEmitent->setText(lang::tr(u"rstrEmitentSelect") + QLatin1Char(':'));
    ui->btnClose->setText(lang::tr(u"rstrClose"));
    for (List which : {FreeEmitents, MemberEmitents}) {
        db::Dataset* ds = mPanes[which].dataset;
        ds->defineField(name(E::kCheck)).setDisplayLabel(lang::tr(u"vrstrSelect"));
        ds->defineField(name(E::kNumber)).setDisplayLabel(lang::tr(u"rstrEmitent"));
        ds->defineField(name(E::kFilial)).setDisplayLabel(lang::tr(u"rstrBranch"));
        ds->defineField(name(E::kNameShown)).setDisplayLabel(lang::tr(u"rstrName"));
        mPanes[which].grid->setHint(lang::tr(u"rstrEmitents"));
    }
    for (List which : {FreeClients, MemberClients}) {
        db::Dataset* ds = mPanes[which].dataset;
        ds->defineField(name(C::kCheck)).setDisplayLabel(lang::tr(u"vrstrSelect"));
        ds->defineField(name(C::kNameShown)).setDisplayLabel(lang::tr(u"rstrName"));
        mPanes[which].grid->setHint(lang::tr(u"rstrClients"));
    }
}

void TfmSubscriberSelect::FormShow()
{
    // Later shows keep the chooser and the lists as they are; only the first show loads them.
    if (mShownOnce)
        return;
    mShownOnce = true;
    // Read once. The free client list and the member client list both receive this value as a
    // parameter.
    mReportName = reportNameSetting(mDm.GetConfigValue(QStringLiteral("SHOW_REPORT_NAME")));

    // The chooser starts on the main window's emitent.
    QVariant start;
    db::Query* mainEmitents = mDm.queries().oqEmitentSelect;
    // The start stays null when the main window's list is closed or empty, so the first chooser
    // item is picked instead.
    if (mainEmitents->isOpen() && !mainEmitents->isEmpty())
        start = mainEmitents->value(name(SharedQueries::EmitentSelect::kIdField));
    {
        // The combo's signals stay blocked while it is cleared and refilled, so the intermediate
        // index changes do not reach any handler.
        const QSignalBlocker quiet(ui->cbEmitent);
        ui->cbEmitent->clear();
        mChooser->close();
        mChooser->open();
        const int idCol = mChooser->fieldIndex(name(Ch::kId));
        const int nameCol = mChooser->fieldIndex(name(Ch::kFullName));
        for (int row = 0; row < mChooser->recordCount(); ++row)
            ui->cbEmitent->addItem(DecodeUnicodeEscapes(mChooser->value(row, nameCol).toString()),
                                   mChooser->value(row, idCol).toInt());
        const int index = start.isNull() ? -1 : ui->cbEmitent->findData(start.toInt());
        // Picks the main window's emitent if the chooser has it, otherwise the first item. When
        // the chooser is empty the index is -1 and `chosenEmitentId` returns -1.
        ui->cbEmitent->setCurrentIndex(index >= 0 ? index : (ui->cbEmitent->count() > 0 ? 0 : -1));
    }
    // The combo is set before this call because the free clients are fetched for
    // `chosenEmitentId()`.
    reopen(FreeClients);
    reopen(MemberClients);
    reopen(FreeEmitents);
    reopen(MemberEmitents);
    ui->pcMembers->setCurrentIndex(0);
}

int TfmSubscriberSelect::chosenEmitentId() const
{
    const QVariant id = ui->cbEmitent->currentData();
    // Returns -1 when nothing is selected, for example when the chooser is empty.
    return id.isValid() ? id.toInt() : -1;
}

void TfmSubscriberSelect::chooseEmitent(int emitentId)
{
    const int index = ui->cbEmitent->findData(emitentId);
    // An id that is not in the chooser leaves the selection and the lists unchanged.
    if (index < 0)
        return;
    ui->cbEmitent->setCurrentIndex(index);
    // `setCurrentIndex` does not emit `activated`, so the list that signal would refresh is
    // reopened here directly.
    reopen(FreeClients);
}

void TfmSubscriberSelect::reopen(List which)
{
    switch (which) {
    case FreeEmitents:
        // Each dataset is closed before its parameters change and then opened again, which drops
        // every local tick in that list.
        mFreeEmitents->close();
        mFreeEmitents->setParam(name(E::kFreeGroupParam), mGroupId);
        mFreeEmitents->open();
        break;
    case MemberEmitents:
        mMemberEmitents->close();
        mMemberEmitents->setParam(name(E::kMemberGroupParam), mGroupId);
        mMemberEmitents->open();
        break;
    case FreeClients:
        mFreeClients->close();
        mFreeClients->setParam(name(C::kFreeGroupParam), mGroupId);
        mFreeClients->setParam(name(C::kFreeEmitentParam), chosenEmitentId());
        mFreeClients->setParam(name(C::kFreeReportNameParam), mReportName);
        mFreeClients->open();
        break;
    case MemberClients:
        mMemberClients->close();
        mMemberClients->setParam(name(C::kMemberGroupParam), mGroupId);
        mMemberClients->setParam(name(C::kMemberReportNameParam), mReportName);
        mMemberClients->open();
        break;
    }
}

int TfmSubscriberSelect::tickColumn(List which) const
{
    const db::Dataset* ds = mPanes[which].dataset;
    // Returns -1 for a closed dataset, so callers treat it as having no tick column.
    return ds->isOpen() ? ds->fieldIndex(name(E::kCheck)) : -1;
}

void TfmSubscriberSelect::toggleCurrent(List which)
{
    db::Dataset* ds = mPanes[which].dataset;
    const int column = tickColumn(which);
    if (column < 0 || ds->isEmpty() || ds->currentRow() < 0)
        return;
    const int row = ds->currentRow();
    // Any value other than 1, null included, becomes 1. Only 1 becomes 0.
    ds->setValueAt(row, column, isOne(ds->value(row, column)) ? 0 : 1);
}

void TfmSubscriberSelect::changeTicks(List which, Tick tick)
{
    db::Dataset* ds = mPanes[which].dataset;
    const int column = tickColumn(which);
    if (column < 0 || ds->isEmpty())
        return;
    DBGrid* grid = mPanes[which].grid;
    // Grid painting and dataset signals are held back during the loop. A single reset and scroll
    // are emitted after the blocker ends, so the grid and navigator redraw once.
    grid->setUpdatesEnabled(false);
    {
        const QSignalBlocker quiet(ds);
        if (ds->isEditing())
            ds->post();
        // Every row, whatever the list's filter shows; the current row stays where it is.
        const int current = ds->currentRow();
        const bool filtered = ds->isFiltered();
        ds->setFiltered(false);
        for (int row = 0; row < ds->recordCount(); ++row) {
            const bool on = isOne(ds->value(row, column));
            switch (tick) {
            case Tick::All:
                // A null tick reads as 0 through `toInt`, so it becomes 1. A value such as 2 is
                // neither on nor 0 and stays as it is.
                if (!on && ds->value(row, column).toInt() == 0)
                    ds->setValueAt(row, column, 1);
                break;
            case Tick::None:
                if (on)
                    ds->setValueAt(row, column, 0);
                break;
            case Tick::Invert:
                ds->setValueAt(row, column, on ? 0 : 1);
                break;
            }
        }
        // Restores the user's filter. The current row is then clamped to the new count: for
        // example, row 7 with 5 visible rows becomes 4.
        ds->setFiltered(filtered);
        if (!ds->isEmpty())
            ds->setCurrentRow(qBound(0, current, ds->recordCount() - 1));
    }
    emit ds->rowsReset();
    emit ds->afterScroll();
    grid->setUpdatesEnabled(true);
}

void TfmSubscriberSelect::moveTicked(List from)
{
    db::Dataset* source = mPanes[from].dataset;
    if (!source->isOpen() || source->isEmpty())
        return;
    // Posts a tick still under edit so that it is counted.
    if (source->isEditing())
        source->post();
    const int column = tickColumn(from);
    const int idColumn = source->fieldIndex(name(isClients(from) ? C::kId : E::kId));
    // Remembers which row positions were ticked so that exactly those rows can be removed locally
    // after the database calls succeed.
    std::vector<char> ticked(source->recordCount(), 0);
    QVariantList ids;
    for (int row = 0; row < source->recordCount(); ++row)
        if (isOne(source->value(row, column))) {
            ticked[row] = 1;
            ids << source->value(row, idColumn);
        }
    const QString procedure = moveProcedure(from);
    try {
        // All the procedure calls for the collected ids run in one transaction. Only
        // `db::OraError` is caught below; any other exception leaves this method before either
        // list is refreshed.
        reference::InOneTransaction(*mDm.session(), [&] {
            for (const QVariant& id : ids)
                mTevUtils->execProc(procedure, {mGroupId, id});
        });
    } catch (const db::OraError& error) {
        // Nothing moved: both sides show what the portal holds.
        reopen(from);
        reopen(opposite(from));
        // Both lists are refetched before the message box is shown, so the lists already show the
        // database's state while the error is on screen.
        lang::ShowMsgBox(this, error.message(), 1);
        return;
    }
    // With nothing ticked, the source is refetched, which clears any unposted state. Otherwise the
    // moved rows are dropped locally instead of fetching the source again.
    if (ids.isEmpty())
        reopen(from);
    else
        source->removeRows([&ticked](int row) { return ticked[row] != 0; });
    // The opposite list is always refetched so that it shows the rows just moved into it.
    reopen(opposite(from));
    source->first();
}

void ShowGroupMembership(QWidget* owner, TdmMain& dm, int groupId, const QString& caption)
{
    // The window lives on the stack, so it is destroyed when `execModal` returns.
    TfmSubscriberSelect window(dm, groupId, owner);
    window.setWindowTitle(caption);
    framework::execModal(window);
}
