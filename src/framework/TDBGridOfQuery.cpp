/*
 * Shows a small button in the bottom-right corner of a data grid while its SQL query is open with
 * a filter condition; clicking it focuses the grid and triggers the window's filter action. The
 * query's open and close signals, and the grid's resize events seen through an event filter, keep
 * the button's visibility and place current.
 */
#include "TDBGridOfQuery.h"

#include "DBGrid.h"
#include "Mnemonics.h"
#include "Query.h"

#include <QAction>
#include <QEvent>
#include <QToolButton>

TDBGridOfQuery::TDBGridOfQuery(DBGrid* grid, db::Query* query, QAction* filterAction, QObject* parent)
    : QObject(parent), mGrid(grid), mQuery(query), mFilterAction(filterAction)
{
    // Without a grid or a query no button is made, and update and place then do nothing.
    if (!grid || !query)
        return;
    mButton = new QToolButton(grid);
    mButton->setObjectName(grid->objectName() + QStringLiteral("_SQLFilterButton"));
    mButton->setFixedSize(kButtonSize, kButtonSize);
    mButton->setFocusPolicy(Qt::NoFocus);
    mButton->hide();
    connect(mButton, &QToolButton::clicked, this, [this] {
        if (mGrid)
            mGrid->setFocus(Qt::OtherFocusReason);
        if (mFilterAction)
            mFilterAction->trigger();
    });
    mConnections << connect(query, &db::Dataset::afterOpen, this, &TDBGridOfQuery::update);
    mConnections << connect(query, &db::Dataset::afterClose, this, &TDBGridOfQuery::update);
    grid->installEventFilter(this);
    update();
}

TDBGridOfQuery::~TDBGridOfQuery()
{
    for (const auto& c : mConnections)
        disconnect(c);
    if (mGrid)
        mGrid->removeEventFilter(this);
    // The button is a child of the grid and may already be gone with it; the guarded pointer then
    // holds null and deleting it does nothing.
    delete mButton.data();
}

bool TDBGridOfQuery::showsFilter(const QString& filterSql)
{
    // An empty condition or kNoCondition counts as no filter.
    return !filterSql.isEmpty() && filterSql != QLatin1String(kNoCondition);
}

void TDBGridOfQuery::update()
{
    if (!mButton)
        return;
    if (!mQuery || !mQuery->isOpen() || !showsFilter(mQuery->filterSql())) {
        mButton->hide();
        return;
    }
    const QString caption = mFilterAction ? framework::withoutMnemonic(mFilterAction->text()) : QString();
    mButton->setToolTip(QStringLiteral(" \"") + (mGrid ? mGrid->hint() : QString()) + QStringLiteral("\" ") +
                        caption);
    const QIcon icon = mFilterAction ? mFilterAction->icon() : QIcon();
    // Without an icon on the action, the button shows the letter F instead.
    if (icon.isNull()) {
        mButton->setIcon(QIcon());
        mButton->setText(QStringLiteral("F"));
    } else {
        mButton->setText(QString());
        mButton->setIcon(icon);
    }
    place();
    mButton->show();
    mButton->raise();
}

void TDBGridOfQuery::place()
{
    // Keeps the button inside the frame: for a 300 by 200 grid with a 2-pixel frame, its top-left
    // corner sits at 298 - kButtonSize, 198 - kButtonSize.
    if (mButton && mGrid)
        mButton->move(mGrid->width() - kButtonSize - mGrid->frameWidth(),
                      mGrid->height() - kButtonSize - mGrid->frameWidth());
}

bool TDBGridOfQuery::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mGrid && event->type() == QEvent::Resize)
        place();
    // The base result is returned, so the resize still reaches the grid.
    return QObject::eventFilter(watched, event);
}
