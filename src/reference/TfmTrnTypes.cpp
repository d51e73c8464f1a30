/*
 * Shows the transaction types from the data module's shared list in a read-only grid and lets two
 * things change per row. A click in the visibility column swaps the type's visibility for the
 * emitent the list was opened with, and the mark action switches the type's mark. Each change is
 * written by a TEV_UTILS procedure inside its own transaction. FormShow reopens the list on every
 * show and done closes it, because the query belongs to the data module, not to this window.
 */
#include "TfmTrnTypes.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "Package.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "ReferenceQueries.h"
#include "ReferenceRules.h"
#include "ReferenceSupport.h"
#include "Session.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "ui_TfmTrnTypes.h"

#include <QToolBar>

using T = ReferenceQueries::TrnTypes;

namespace {

QString name(const char* field)
{
    return QString::fromLatin1(field);
}

} // namespace

const QList<framework::ActionRow<TfmTrnTypes>>& TfmTrnTypes::ActionRows()
{
    static const QList<framework::ActionRow<TfmTrnTypes>> rows = {
        {Cmd::acChangeMark, u"rstrChangeMark", {}, "view-refresh", {}, &TfmTrnTypes::acChangeMarkExecute},
    };
    return rows;
}

TfmTrnTypes::TfmTrnTypes(TdmMain& dm, QWidget* owner)
    : TfmMainTEV(owner), mDm(dm), ui(std::make_unique<Ui::TfmTrnTypes>())
{
    setObjectName(QStringLiteral("fmTrnTypes"));
    mActions.create(this, ActionRows());
    ui->setupUi(this);
    mActions.addTo(ui->tbTrnTypes, {Cmd::acChangeMark});
    DBGrid* grid = ui->grdTrnTypes;
    grid->setOptions(DBGrid::readOnlyOptions());
    grid->setDataset(list());
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    mActions.addTo(grid, {Cmd::acChangeMark, framework::ActionTable::kSeparator});
    gridActions().addTo(grid, {TfmMainTEV::Cmd::acFind, TfmMainTEV::Cmd::acSort, TfmMainTEV::Cmd::acFilter});
    ui->DBNavigator1->setDataset(list());
    resize(640, 520);

    ensureCreated();
    // The column is matched by its field's name, compared without case, so only clicks in the
    // visibility column swap the flag.
    ui->grdTrnTypes->setCellClickHook([this](int, int column) {
        const db::Field* field = ui->grdTrnTypes->columnField(column);
        if (field && field->name().compare(name(T::kVisible), Qt::CaseInsensitive) == 0)
            SwapVisibility();
    });
}

TfmTrnTypes::~TfmTrnTypes() = default;

DBGrid* TfmTrnTypes::grid() const
{
    return ui->grdTrnTypes;
}

db::Query* TfmTrnTypes::list() const
{
    return mDm.queries().oquTrnTypes;
}

void TfmTrnTypes::SetupCaptions()
{
    TfmMainTEV::SetupCaptions();
    setWindowTitle(lang::tr(u"rstrTrnTypes"));
    mActions.applyTexts();
    ui->grdTrnTypes->setHint(lang::tr(u"rstrTrnTypes"));
    ui->grdTrnTypes->setColumns({{name(T::kNameShown), lang::tr(u"rstrName"), 380, true},
                                 {name(T::kVisible), lang::tr(u"rstrVisibility"), 80, true},
                                 {name(T::kMark), lang::tr(u"rstrMark"), 60, true}});
}

void TfmTrnTypes::FormShow()
{
    db::Query* q = list();
    q->setRefreshSql(name(T::kRefreshSql));
    // Closing first makes the list read anew on every show, with the refresh SQL set just above.
    q->close();
    q->open();
    ui->grdTrnTypes->setFocus();
}

void TfmTrnTypes::done(int result)
{
    list()->close();
    TfmMainTEV::done(result);
}

void TfmTrnTypes::ActionsUpdate()
{
    acChangeMark()->setEnabled(list()->isOpen() && !list()->isEmpty());
}

void TfmTrnTypes::SwapVisibility()
{
    db::Query* q = list();
    // Nothing happens without a current row, or when the list does not take local edits, because
    // the swapped value is first posted locally.
    if (!q->isOpen() || q->isEmpty() || !q->takesLocalEdits() || q->currentRow() < 0)
        return;
    // The key and the emitent parameter are read before refreshRecord, after which the row may be
    // gone and has to be located again.
    const QVariant number = q->value(name(T::kNumber));
    const QVariant emitent =
        q->paramByName(QString::fromLatin1(SharedQueries::EmitentData::kEmitentParam)).value();
    try {
        q->refreshRecord();
        if (q->isEmpty() || !q->locate(name(T::kNumber), number))
            return;
        // The flag is read from the refreshed row, so the swap starts from that value rather than
        // the one last shown.
        const int value = reference::SwapFlag(int(q->asInteger(name(T::kVisible))));
        q->edit();
        q->setValue(name(T::kVisible), value);
        q->post();
        reference::InOneTransaction(*mDm.session(), [&] {
            mDm.queries().TEV_UTILS->execProc(QStringLiteral("UPDATE_TRNTYPE"), {number, value, emitent});
        });
    } catch (...) {
        // On any failure the row is looked up again and refreshed, so the grid does not keep the
        // locally posted value. Errors in this cleanup are swallowed so that the first exception
        // is the one rethrown.
        try {
            if (q->isOpen() && q->locate(name(T::kNumber), number))
                q->refreshRecord();
        } catch (...) {
        }
        throw;
    }
}

void TfmTrnTypes::acChangeMarkExecute()
{
    db::Query* q = list();
    if (!q->isOpen() || q->isEmpty())
        return;
    const QVariant number = q->value(name(T::kNumber));
    reference::InOneTransaction(*mDm.session(), [&] {
        mDm.queries().TEV_UTILS->execProc(QStringLiteral("change_mark_of_trntype"), {number});
    });
    // The whole list is refreshed and the same type is found again by its number, so the cursor
    // stays on the row whose mark changed.
    q->refresh();
    q->locate(name(T::kNumber), number);
}
