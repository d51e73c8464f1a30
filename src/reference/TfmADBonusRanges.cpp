/*
 * Builds the modal window over a TADBonusRanges object. Three actions call the object's add, edit
 * and delete, and the grid and navigator show its stored-procedure list with range and percent
 * columns. ShowBonusRanges picks the kind, creates the object and the window, and runs the window
 * modally. The window holds only a reference to the object.
 */
#include "TfmADBonusRanges.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "FormEnvironment.h"
#include "ModalRunner.h"
#include "RecordNavigator.h"
#include "StoredProc.h"
#include "TADBonusRanges.h"
#include "ui_TfmADBonusRanges.h"

#include <QAction>
#include <QScreen>
#include <QToolButton>
#include <memory>

namespace {

constexpr int kRangeWidth = 184;
constexpr int kPercentWidth = 117;

} // namespace

const QList<framework::ActionRow<TfmADBonusRanges>>& TfmADBonusRanges::ActionRows()
{
    using W = TfmADBonusRanges;
    // Built once and shared by all windows; each row's lambda reaches the ranges object through
    // the window it is invoked on.
    static const QList<framework::ActionRow<W>> rows = {
        {Cmd::acAddRange, u"rstrAdd", {}, "list-add", {}, [](W& w) { w.mRanges.AddRange(&w); }},
        {Cmd::acEditRange, u"rstrChange", {}, "document-edit", {}, [](W& w) { w.mRanges.EditRange(&w); }},
        {Cmd::acDeleteRange, u"rstrDelete", {}, "list-remove", {}, [](W& w) { w.mRanges.DeleteRange(); }},
    };
    return rows;
}

TfmADBonusRanges::TfmADBonusRanges(TADBonusRanges& ranges, QWidget* parent)
    : QDialog(parent), mRanges(ranges), ui(std::make_unique<Ui::TfmADBonusRanges>())
{
    setObjectName(QStringLiteral("fmADBonusRanges"));
    ui->setupUi(this);
    mActions.create(this, ActionRows());
    mActions.applyTexts();

    db::StoredProc* list = ranges.List();
    // Sets the labels on the list's field definitions, so they hold for any view of this dataset.
    list->defineField(QString::fromLatin1(TADBonusRanges::kRangeField))
        .setDisplayLabel(lang::tr(u"rstrRange"));
    list->defineField(QString::fromLatin1(TADBonusRanges::kPercentField))
        .setDisplayLabel(lang::tr(u"rstrPercent"));
    ui->dbgRanges->setDataset(list);
    ui->dbgRanges->setColumns(
        {{QString::fromLatin1(TADBonusRanges::kRangeField), {}, kRangeWidth, true},
         {QString::fromLatin1(TADBonusRanges::kPercentField), {}, kPercentWidth, true}});
    // A double click goes through the edit action, so it behaves like the edit button.
    connect(ui->dbgRanges, &QAbstractItemView::doubleClicked, action(Cmd::acEditRange), &QAction::trigger);
    // The list takes the focus, not the first button above it.
    ui->dbgRanges->setFocus();

    ui->DBNavigator1->setDataset(list);
    // Gives ten hints by navigator button position; the empty strings leave those buttons without
    // a hint.
    ui->DBNavigator1->setHints({lang::tr(u"rstrFirstRec"), lang::tr(u"rstrPriorRec"),
                                lang::tr(u"rstrNextRec"), lang::tr(u"rstrLastRec"), QString(), QString(),
                                QString(), QString(), QString(), lang::tr(u"rstrRefreshData")});

    ui->btnAddRange->setDefaultAction(action(Cmd::acAddRange));
    ui->btnEditRange->setDefaultAction(action(Cmd::acEditRange));
    ui->btnDeleteRange->setDefaultAction(action(Cmd::acDeleteRange));

    setWindowTitle(lang::tr(u"rstrBonusRanges") + QStringLiteral(" (") + ranges.KindName() +
                   QLatin1Char(')'));
    // The width is both columns plus 120 pixels of margin, so the window is fixed at 184 + 117 +
    // 120 = 421 by 380.
    setFixedSize(kRangeWidth + kPercentWidth + 120, 380);
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

TfmADBonusRanges::~TfmADBonusRanges() = default;

DBGrid* TfmADBonusRanges::dbgRanges() const
{
    return ui->dbgRanges;
}

RecordNavigator* TfmADBonusRanges::DBNavigator1() const
{
    return ui->DBNavigator1;
}

void ShowBonusRanges(QWidget* owner, db::Session* session, const QString& shema, int bonusType)
{
    std::unique_ptr<TADBonusRanges> ranges;
    // Any type other than 0, such as 1 or 2, opens the Поправка kind.
    if (bonusType == 0)
        ranges = std::make_unique<TPrMesBonusRanges>(session, shema);
    else
        ranges = std::make_unique<TPopravkaBonusRanges>(session, shema);
    // The window is declared after ranges, so the window, which holds only a reference, is
    // destroyed first.
    TfmADBonusRanges window(*ranges, owner);
    framework::execModal(window);
}
