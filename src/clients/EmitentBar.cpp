/*
 * Keeps the bar's current emitent id in step with the data module's shared emitent list query and
 * the saved settings. ChooseStartEmitent settles a starting id from the settings and the utility
 * package. OpenEmitentList reopens the query filtered by the all-emitents flag and positions it on
 * an id. pickAnother moves the query to the user's choice, and rememberCurrent saves the id and
 * captions the bar from the query's current row. The caption therefore follows wherever the query
 * stands, so one of the positioning calls is expected to run before rememberCurrent.
 */
#include "EmitentBar.h"

#include "Catalogue.h"
#include "ConnectionSettings.h"
#include "EmitentPickList.h"
#include "IniFile.h"
#include "Package.h"
#include "Query.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "TfrmSelectEmitent.h"
#include "ui_EmitentBar.h"

using EmitentSelect = SharedQueries::EmitentSelect;

namespace {

// Guards every read of the current row: a null, closed or empty dataset has no row to read.
bool hasRows(const db::Dataset* ds)
{
    return ds && ds->isOpen() && !ds->isEmpty();
}

} // namespace

EmitentBar::EmitentBar(TdmMain& dm, QWidget* parent)
    : QWidget(parent), mDm(dm), ui(std::make_unique<Ui::EmitentBar>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("pnlEmitent"));
    QFont bold = ui->lblEmitent->font();
    bold.setBold(true);
    ui->lblEmitent->setFont(bold);
}

EmitentBar::~EmitentBar() = default;

QAbstractButton* EmitentBar::button() const
{
    return ui->btnSelectEmitent;
}

QString EmitentBar::caption() const
{
    return ui->lblEmitent->text();
}

void EmitentBar::ChooseStartEmitent()
{
    mCurrentEmitentId = mDm.settings().lastSelectedEmitent();
    db::Package* pkg = mDm.queries().TEV_UTILS;
    // An id below 1, including the -1 the member starts with, means nothing usable was saved, so
    // the package's first emitent is taken.
    if (mCurrentEmitentId < 1)
        mCurrentEmitentId = pkg->execFunc(QStringLiteral("get_first_emitent")).toInt();
    // Without the all-emitents flag the package checks the id against the manager, and whatever id
    // it returns becomes the current one.
    if (!mAllEmitents)
        mCurrentEmitentId =
            pkg->execFunc(QStringLiteral("check_tev_manager_emitent"), {mCurrentEmitentId, mDm.ManagerId()})
                .toInt();
}

void EmitentBar::OpenEmitentList(int emitentId)
{
    db::Query* list = mDm.queries().oqEmitentSelect;
    list->close();
    // Only the restricted list is given the manager; the full list gets just the flag.
    if (mAllEmitents) {
        list->setParam(EmitentSelect::kAllEmitentParam, 1);
    } else {
        list->setParam(EmitentSelect::kAllEmitentParam, 0);
        list->setParam(EmitentSelect::kManagerParam, mDm.ManagerId());
    }
    list->open();
    list->locate(EmitentSelect::kIdField, emitentId);
}

void EmitentBar::rememberCurrent()
{
    try {
        mDm.settings().setLastSelectedEmitent(mCurrentEmitentId);
    } catch (const lang::IniError& e) {
        TdmMain::ReportIniError(e);
    }
    db::Query* list = mDm.queries().oqEmitentSelect;
    // With no rows the caption shows only the leading blanks.
    const QString name = hasRows(list) ? list->asString(EmitentSelect::kFullNameField) : QString();
    ui->lblEmitent->setText(QStringLiteral("   ") + name);
}

bool EmitentBar::pickAnother()
{
    db::Query* list = mDm.queries().oqEmitentSelect;
    const QList<EmitentPickList::Row> rows = EmitentPickList::rowsOf(*list);
    // Without a current row the picker starts on the remembered id instead.
    const int current = hasRows(list) ? int(list->asInteger(EmitentSelect::kIdField)) : mCurrentEmitentId;
    const std::optional<int> chosen = TfrmSelectEmitent::Pick(window(), rows, current);
    if (!chosen)
        return false;
    // The list is moved even when the same emitent is chosen again, but only a different id counts
    // as a change.
    list->locate(EmitentSelect::kIdField, *chosen);
    if (*chosen == mCurrentEmitentId)
        return false;
    mCurrentEmitentId = *chosen;
    return true;
}

void EmitentBar::applyTexts()
{
    ui->btnSelectEmitent->setText(lang::tr(u"vrstrSelectEmitent"));
}
