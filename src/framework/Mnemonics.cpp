#include "Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <utility>

namespace framework {

namespace {

// The letter after a lone '&', or a null character when the text has no marker.
QChar markedLetter(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        // A lone '&' before a space or sign is meant as shown.
        if (text[i + 1].isLetterOrNumber())
            return text[i + 1];
    }
    return {};
}

bool eligible(QChar c)
{
    return c.isLetterOrNumber();
}

} // namespace

QString withMnemonic(const QString& text, QString& used)
{
    if (const QChar marked = markedLetter(text); !marked.isNull()) {
        used += marked.toLower();
        return text;
    }
    // Every '&' left is shown as it stands; doubled, it stays so next to the marker.
    QString escaped;
    for (qsizetype i = 0; i < text.size(); ++i) {
        escaped += text[i];
        if (text[i] == u'&') {
            escaped += u'&';
            if (i + 1 < text.size() && text[i + 1] == u'&')
                ++i;
        }
    }
    // First letters of words first, then any letter.
    qsizetype chosen = -1;
    for (int pass = 0; pass < 2 && chosen < 0; ++pass)
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            const QChar c = escaped[i];
            const bool wordStart = i == 0 || !escaped[i - 1].isLetterOrNumber();
            if (eligible(c) && (pass == 1 || wordStart) && !used.contains(c.toLower())) {
                chosen = i;
                break;
            }
        }
    if (chosen < 0)
        return escaped;
    used += escaped[chosen].toLower();
    escaped.insert(chosen, QLatin1Char('&'));
    return escaped;
}

QString withoutMnemonic(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

namespace {

struct Caption
{
    QWidget* widget;
    QPoint at;
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};

bool readsBefore(const Caption& a, const Caption& b)
{
    // Same line when the tops are within half a line of each other.
    if (std::abs(a.at.y() - b.at.y()) > 8)
        return a.at.y() < b.at.y();
    return a.at.x() < b.at.x();
}

} // namespace

namespace {

// Whether `w` belongs to the scope of `root`: no page set lies between them.
bool inScope(const QWidget* w, const QWidget* root)
{
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (qobject_cast<const QStackedWidget*>(p))
            return false;
    return true;
}

// A tool bar command shows its icon text with the marker. Once its text changes (the language), the
// icon text set here would be stale: it goes back to following the text until letters are given anew.
void setToolCommandText(QAction* action, const QString& marked)
{
    action->setProperty("tevMnemonicFrom", action->text());
    action->setIconText(marked);
    if (action->property("tevMnemonicWatched").toBool())
        return;
    action->setProperty("tevMnemonicWatched", true);
    QObject::connect(action, &QAction::changed, action, [action] {
        const QVariant from = action->property("tevMnemonicFrom");
        if (!from.isValid() || from.toString() == action->text())
            return;
        action->setProperty("tevMnemonicFrom", QVariant());
        action->setIconText(QString());
        for (QObject* o : action->associatedObjects())
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible())
                MnemonicKeeper::schedule(w->window());
    });
}

std::vector<Caption> captionsOf(QWidget* root, QWidget* window)
{
    std::vector<Caption> captions;
    auto add = [&](QWidget* w, std::function<QString()> get, std::function<void(const QString&)> set) {
        // What is hidden for good (not a page waiting in its set) takes no letter from what is shown.
        if (inScope(w, root) && w->isVisibleTo(root))
            captions.push_back({w, w->mapTo(window, QPoint(0, 0)), std::move(get), std::move(set)});
    };
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->buddy() && label->textFormat() != Qt::RichText && !label->text().isEmpty())
            add(
                label, [label] { return label->text(); }, [label](const QString& t) { label->setText(t); });
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        // Icon-only tool buttons and the buttons of a tab bar have no caption of their own.
        if (button->text().isEmpty() || qobject_cast<QTabBar*>(button->parentWidget()))
            continue;
        if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->defaultAction()) {
            // A tool bar's command: its button shows the action's icon text, given the marker here
            // and made anew from the action's text each time, so that it follows the language.
            QAction* action = tool->defaultAction();
            if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly && !action->text().isEmpty())
                add(
                    tool, [action] { return withoutMnemonic(action->text()); },
                    [action](const QString& t) { setToolCommandText(action, t); });
            continue;
        }
        add(
            button, [button] { return button->text(); }, [button](const QString& t) { button->setText(t); });
    }
    for (QGroupBox* box : root->findChildren<QGroupBox*>())
        if (box->isCheckable() && !box->title().isEmpty())
            add(
                box, [box] { return box->title(); }, [box](const QString& t) { box->setTitle(t); });
    for (QTabBar* tabs : root->findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            add(
                tabs, [tabs, i] { return tabs->tabText(i); },
                [tabs, i](const QString& t) { tabs->setTabText(i, t); });
    std::stable_sort(captions.begin(), captions.end(), readsBefore);
    return captions;
}

// Gives the captions of `root` outside its page sets their letters, then each page its own, so that a
// page's captions only have to differ from each other and from what stays shown around the pages.
void assignScope(QWidget* root, QWidget* window, QString used)
{
    const std::vector<Caption> captions = captionsOf(root, window);
    // Markers already in place are kept, so they are counted first.
    for (const Caption& c : captions)
        if (const QChar marked = markedLetter(c.get()); !marked.isNull())
            used += marked.toLower();
    for (const Caption& c : captions) {
        const QString text = c.get();
        if (markedLetter(text).isNull())
            c.set(withMnemonic(text, used));
    }
    for (QStackedWidget* pages : root->findChildren<QStackedWidget*>())
        if (inScope(pages, root))
            for (int i = 0; i < pages->count(); ++i)
                assignScope(pages->widget(i), window, used);
}

} // namespace

void assignMnemonics(QWidget* window)
{
    if (!window)
        return;
    assignScope(window, window, QString());
    for (QMenuBar* bar : window->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly))
        assignMnemonics(bar);
}

namespace {

void assignToActions(const QList<QAction*>& actions)
{
    QString used;
    for (QAction* a : actions)
        if (const QChar marked = markedLetter(a->text()); !marked.isNull())
            used += marked.toLower();
    for (QAction* a : actions)
        if (!a->isSeparator() && !a->text().isEmpty() && markedLetter(a->text()).isNull())
            a->setText(withMnemonic(a->text(), used));
}

} // namespace

void assignMnemonics(QMenu* menu)
{
    if (menu)
        assignToActions(menu->actions());
}

void assignMnemonics(QMenuBar* bar)
{
    if (!bar)
        return;
    assignToActions(bar->actions());
}

namespace {
MnemonicKeeper* gKeeper = nullptr;
}

MnemonicKeeper::MnemonicKeeper(QObject* parent) : QObject(parent)
{
    gKeeper = this;
}

MnemonicKeeper::~MnemonicKeeper()
{
    if (gKeeper == this)
        gKeeper = nullptr;
}

bool MnemonicKeeper::active()
{
    return gKeeper != nullptr;
}

void MnemonicKeeper::schedule(QWidget* window)
{
    if (!gKeeper || !window || gKeeper->mPending.contains(window))
        return;
    if (gKeeper->mPending.isEmpty())
        QTimer::singleShot(0, gKeeper, &MnemonicKeeper::flush);
    gKeeper->mPending.append(window);
}

bool MnemonicKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (auto* menu = qobject_cast<QMenu*>(widget))
            assignMnemonics(menu);
        else if (widget->isWindow())
            assignMnemonics(widget);
        else if (QWidget* window = widget->window(); window->isVisible())
            schedule(window);
    }
    return QObject::eventFilter(watched, event);
}

void MnemonicKeeper::flush()
{
    const QList<QPointer<QWidget>> windows = std::exchange(mPending, {});
    for (const QPointer<QWidget>& window : windows)
        if (window && window->isVisible())
            assignMnemonics(window);
}

} // namespace framework
