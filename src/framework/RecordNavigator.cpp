/*
 * A row of tool buttons bound to one dataset: each click runs the matching dataset call or emits a
 * request, and the dataset's open, close, scroll, reset and row-change signals drive
 * updateButtons, so the enabled states follow the current row and edit state. The dataset is held
 * through a QPointer, so a destroyed dataset reads as none. Hints feed both the tool tips and the
 * accessible names.
 */
#include "RecordNavigator.h"

#include "Catalogue.h"
#include "Dataset.h"
#include "FormEnvironment.h"
#include "Query.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

struct ButtonLook
{
    const char* iconName;
    const char* glyph; // when the icon theme has no such icon
};

// Indexed by Button, so the entries must stay in the enum's order; each gives a freedesktop icon
// name and the text shown in its place.
constexpr ButtonLook kLooks[RecordNavigator::kButtonCount] = {
    {"go-first", "|<"},    {"go-previous", "<"}, {"go-next", ">"},       {"go-last", ">|"},
    {"list-add", "+"},     {"list-remove", "-"}, {"document-edit", "^"}, {"document-save", "v"},
    {"process-stop", "x"}, {"view-refresh", "@"}};

} // namespace

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
        // themeIcon returns a null icon when no icon theme is set, so the buttons then show their
        // glyph text.
        const QIcon icon = framework::themeIcon(QString::fromLatin1(kLooks[i].iconName));
        if (icon.isNull())
            b->setText(QString::fromLatin1(kLooks[i].glyph));
        else
            b->setIcon(icon);
        layout->addWidget(b);
        mButtons[i] = b;
        connect(b, &QToolButton::clicked, this, [this, i] { click(Button(i)); });
    }
    setVisibleButtons({nbFirst, nbPrior, nbNext, nbLast, nbRefresh});
    // With no hints set yet, the tool tips are empty and the accessible names come from
    // standardHints.
    applyHints();
    updateButtons();
}

RecordNavigator::~RecordNavigator()
{
    for (const auto& c : mConnections)
        disconnect(c);
}

void RecordNavigator::setDataset(db::Dataset* dataset)
{
    if (dataset == mDataset)
        return;
    watch(dataset);
    updateButtons();
}

void RecordNavigator::watch(db::Dataset* dataset)
{
    // Connections to the previous dataset are dropped first, so the old dataset no longer updates
    // this bar.
    for (const auto& c : mConnections)
        disconnect(c);
    mConnections.clear();
    mDataset = dataset;
    if (!dataset)
        return;
    for (auto signal : {&db::Dataset::afterOpen, &db::Dataset::afterClose, &db::Dataset::afterScroll,
                        &db::Dataset::rowsReset})
        mConnections << connect(dataset, signal, this, &RecordNavigator::updateButtons);
    mConnections << connect(dataset, &db::Dataset::rowChanged, this, &RecordNavigator::updateButtons);
}

QList<RecordNavigator::Button> RecordNavigator::visibleButtons() const
{
    QList<Button> result;
    for (int i = 0; i < kButtonCount; ++i)
        if (!mButtons[i]->isHidden())
            result << Button(i);
    return result;
}

void RecordNavigator::setVisibleButtons(const QList<Button>& buttons)
{
    // Any button absent from the list is hidden; the order of the list and any duplicates in it
    // make no difference.
    for (int i = 0; i < kButtonCount; ++i)
        mButtons[i]->setVisible(buttons.contains(Button(i)));
}

bool RecordNavigator::isButtonVisible(Button button) const
{
    // isHidden reflects only the button's own explicit state, so a listed button counts as visible
    // even while the bar itself is not shown.
    return !mButtons[button]->isHidden();
}

void RecordNavigator::setHints(const QStringList& hints)
{
    mHints = hints;
    // Pads the list to one entry per button; extra entries are kept but never read by applyHints.
    while (mHints.size() < kButtonCount)
        mHints << QString();
    applyHints();
}

void RecordNavigator::setShowHints(bool on)
{
    mShowHints = on;
    applyHints();
}

QStringList RecordNavigator::standardHints()
{
    return {lang::tr(u"rstrFirstRec"),   lang::tr(u"rstrPriorRec"), lang::tr(u"rstrNextRec"),
            lang::tr(u"rstrLastRec"),    lang::tr(u"rstrAdd"),      lang::tr(u"rstrDelete"),
            lang::tr(u"rstrChange"),     lang::tr(u"rstrPost"),     lang::tr(u"rstrCanceling"),
            lang::tr(u"rstrRefreshData")};
}

void RecordNavigator::applyHints()
{
    // The buttons show only an icon or a glyph: a screen reader reads the hint, or the button's own
    // text when the window gives none.
    const QStringList standard = standardHints();
    for (int i = 0; i < kButtonCount; ++i) {
        const QString hint = mHints.value(i);
        mButtons[i]->setToolTip(mShowHints ? hint : QString());
        mButtons[i]->setAccessibleName(hint.isEmpty() ? standard.value(i) : hint);
    }
}

void RecordNavigator::setButtonIcon(Button button, const QIcon& icon)
{
    mButtons[button]->setIcon(icon);
    if (!icon.isNull())
        mButtons[button]->setText(QString());
}

void RecordNavigator::click(Button button)
{
    db::Dataset* ds = mDataset;
    // With no dataset, or a closed one, no action runs, not even the insert or delete request, but
    // the states are still refreshed and clicked is still emitted.
    if (ds && ds->isOpen()) {
        switch (button) {
        case nbFirst:
            ds->first();
            break;
        case nbPrior:
            ds->prior();
            break;
        case nbNext:
            ds->next();
            break;
        case nbLast:
            ds->last();
            break;
        case nbInsert:
            emit insertRequested();
            break;
        case nbDelete:
            emit deleteRequested();
            break;
        case nbEdit:
            // Editing starts only on a dataset that takes local edits and has rows, the same test
            // that enables the button.
            if (ds->takesLocalEdits() && !ds->isEmpty())
                ds->edit();
            break;
        case nbPost:
            ds->post();
            break;
        case nbCancel:
            ds->cancel();
            break;
        case nbRefresh:
            if (auto* q = qobject_cast<db::Query*>(ds)) {
                q->refresh();
            } else {
                // A dataset that is not a Query is closed and reopened, then put back on the same
                // row number rather than the same record.
                const int row = ds->currentRow();
                ds->close();
                ds->open();
                ds->setCurrentRow(row);
            }
            break;
        }
    }
    updateButtons();
    emit clicked(button);
}

void RecordNavigator::updateButtons()
{
    const db::Dataset* ds = mDataset;
    const bool open = ds && ds->isOpen();
    const int row = open ? ds->currentRow() : -1;
    const int count = open ? ds->recordCount() : 0;
    const bool editing = open && ds->isEditing();
    mButtons[nbFirst]->setEnabled(open && row > 0);
    mButtons[nbPrior]->setEnabled(open && row > 0);
    // Next and last need a row before the end: with 5 rows and row 4 current both are off, and
    // with 0 rows the test row < -1 fails.
    mButtons[nbNext]->setEnabled(open && row >= 0 && row < count - 1);
    mButtons[nbLast]->setEnabled(open && row >= 0 && row < count - 1);
    mButtons[nbInsert]->setEnabled(open && !editing);
    mButtons[nbDelete]->setEnabled(open && count > 0 && !editing);
    mButtons[nbEdit]->setEnabled(open && count > 0 && !editing && ds->takesLocalEdits());
    mButtons[nbPost]->setEnabled(editing);
    mButtons[nbCancel]->setEnabled(editing);
    mButtons[nbRefresh]->setEnabled(open);
}
