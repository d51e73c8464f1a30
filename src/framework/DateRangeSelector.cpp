#include "DateRangeSelector.h"

#include "Catalogue.h"
#include "Clock.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// Moves a moment by count units of a step. A quarter is three months, and a negative count moves
// back.
QDateTime add(const QDateTime& moment, DateRangeSelector::Step step, int count)
{
    switch (step) {
    case DateRangeSelector::Day:
        return moment.addDays(count);
    case DateRangeSelector::Month:
        return moment.addMonths(count);
    case DateRangeSelector::Quarter:
        return moment.addMonths(3 * count);
    case DateRangeSelector::Year:
        return moment.addYears(count);
    }
    // Only a value outside the enum gets here, and it leaves the moment unchanged.
    return moment;
}

// The combo index is cast straight to Step, so these texts must follow the enum's order.
constexpr int kStepTextIds[] = {TextSources::Day, TextSources::Month, TextSources::Quarter,
                                TextSources::Year};

} // namespace

DateRangeSelector::DateRangeSelector(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mStep = new QComboBox(this);
    mStep->setObjectName(QStringLiteral("cbStep"));
    for (int i = 0; i < 4; ++i)
        mStep->addItem(QString(), i);
    mBack = new QToolButton(this);
    mBack->setObjectName(QStringLiteral("btnBack"));
    mBack->setArrowType(Qt::LeftArrow);
    mBeginEdit = new QDateTimeEdit(this);
    mBeginEdit->setObjectName(QStringLiteral("edtBegin"));
    mBeginEdit->setCalendarPopup(true);
    mEndEdit = new QDateTimeEdit(this);
    mEndEdit->setObjectName(QStringLiteral("edtEnd"));
    mEndEdit->setCalendarPopup(true);
    mForward = new QToolButton(this);
    mForward->setObjectName(QStringLiteral("btnForward"));
    mForward->setArrowType(Qt::RightArrow);
    layout->addWidget(mStep);
    layout->addWidget(mBack);
    layout->addWidget(mBeginEdit);
    layout->addWidget(mEndEdit);
    layout->addWidget(mForward);
    layout->addStretch();

    connect(mBack, &QToolButton::clicked, this, [this] { stepBy(-1); });
    connect(mForward, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(mBeginEdit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
        // Changes made by showPeriod are skipped, because setPeriod emits on its own.
        if (mShowing)
            return;
        mBegin = value;
        emit periodChanged(mBegin, mEnd);
    });
    connect(mEndEdit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
        if (mShowing)
            return;
        mEnd = value;
        emit periodChanged(mBegin, mEnd);
    });

    setTextSources(nullptr);
    const QDate today = framework::today();
    // The initial period is today from 00:00 to 23:59:59.999, and stepping starts by month.
    const auto [b, e] = wholeUnit(today, Day);
    setPeriod(b, e);
    setStep(Month);
}

void DateRangeSelector::setTextSources(const TextSources* table)
{
    const TextSources& t = table ? *table : TextSources::defaults();
    // Only the texts change; each item keeps its index and its data.
    for (int i = 0; i < 4; ++i)
        mStep->setItemText(i, t.text(kStepTextIds[i]));
    // The arrows and the two dates have no label of their own; a screen reader reads these.
    const QString period = lang::tr(u"rstrPeriod");
    mStep->setAccessibleName(period);
    mBack->setAccessibleName(lang::tr(u"rstrPrevious"));
    mForward->setAccessibleName(lang::tr(u"rstrNext"));
    mBeginEdit->setAccessibleName(period + QStringLiteral(": ") + lang::tr(u"vrstrDRFrom"));
    mEndEdit->setAccessibleName(period + QStringLiteral(": ") + lang::tr(u"vrstrDRTo"));
}

QString DateRangeSelector::stepText(Step step) const
{
    return mStep->itemText(int(step));
}

DateRangeSelector::Step DateRangeSelector::step() const
{
    // An empty selection (index -1) counts as Day.
    return Step(qMax(0, mStep->currentIndex()));
}

void DateRangeSelector::setStep(Step step)
{
    mStep->setCurrentIndex(int(step));
}

void DateRangeSelector::setPeriod(const QDateTime& begin, const QDateTime& end)
{
    mBegin = begin;
    mEnd = end;
    showPeriod();
    // Emits even when the period is unchanged.
    emit periodChanged(mBegin, mEnd);
}

void DateRangeSelector::showPeriod()
{
    mShowing = true;
    mBeginEdit->setDateTime(mBegin);
    mEndEdit->setDateTime(mEnd);
    mShowing = false;
}

void DateRangeSelector::stepBy(int count)
{
    // With count 1 the forward button moves the whole period one unit later; -1 moves it back.
    const auto [b, e] = stepped(mBegin, mEnd, step(), count);
    setPeriod(b, e);
}

QDateTime DateRangeSelector::unitStart(const QDateTime& moment, Step step)
{
    const QDate d = moment.date();
    QDate first = d;
    switch (step) {
    case Day:
        break;
    case Month:
        first = QDate(d.year(), d.month(), 1);
        break;
    case Quarter:
        // The quarter's first month is computed from the month number; for month 8, (7 / 3) * 3 +
        // 1 = 7, so July 1.
        first = QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
        break;
    case Year:
        first = QDate(d.year(), 1, 1);
        break;
    }
    // The result keeps the moment's time spec.
    return QDateTime(first, QTime(0, 0), moment.timeSpec());
}

std::pair<QDateTime, QDateTime> DateRangeSelector::wholeUnit(const QDate& date, Step step)
{
    const QDateTime first = unitStart(QDateTime(date, QTime(0, 0)), step);
    // The end is one millisecond before the next unit. For a day in February this runs from the
    // first of February 00:00 to the last of February 23:59:59.999.
    return {first, add(first, step, 1).addMSecs(-1)};
}

std::pair<QDateTime, QDateTime> DateRangeSelector::stepped(const QDateTime& begin, const QDateTime& end,
                                                           Step step, int count)
{
    const QDateTime newBegin = add(begin, step, count);
    // When the begin is a unit start and the end is one ms or one second before a unit start, the
    // end is rebuilt from that next start. This way whole units stay whole: all of February
    // stepped by +1 ends on March 31 at 23:59:59.999, not March 28.
    if (begin == unitStart(begin, step))
        for (const qint64 tail : {qint64(1), qint64(1000)}) {
            const QDateTime after = end.addMSecs(tail);
            if (after == unitStart(after, step))
                return {newBegin, add(after, step, count).addMSecs(-tail)};
        }
    // Any other period shifts both ends by the same count of units.
    return {newBegin, add(end, step, count)};
}
