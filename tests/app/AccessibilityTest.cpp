// What a screen reader finds in the console: every control it can work has a name in both interface
// languages, and a row chosen through the accessibility interface is the row commands act on.

#include "AppTestSupport.h"
#include "Catalogue.h"
#include "ClientsQuery.h"
#include "ClientsWorkArea.h"
#include "CommandTable.h"
#include "DBGrid.h"
#include "MessageDialogs.h"
#include "Mnemonics.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "ScriptedModalRunner.h"
#include "TfmEditClientGroup.h"
#include "TfmLoginPassEdit.h"
#include "TfmNormalConnect.h"
#include "TfmPassEdit.h"
#include "TfmRegionConnect.h"
#include "TfrmClientEdit.h"
#include "TfrmLimitEdit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

bool isInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Slider:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface* iface)
{
    QObject* o = iface->object();
    return QStringLiteral("%1 %2").arg(o ? QString::fromLatin1(o->metaObject()->className()) : QString(),
                                       o ? o->objectName() : QString());
}

// Every visible control a person can work that a screen reader could only call by its kind; a grid
// also needs a text in each shown column's header.
void collectUnnamed(QAccessibleInterface* iface, const QString& window, QStringList& out)
{
    if (!iface || iface->state().invisible)
        return;
    const QAccessible::Role role = iface->role();
    if (isInteractive(role) && iface->text(QAccessible::Name).trimmed().isEmpty())
        out << window + QStringLiteral(": ") + describe(iface);
    if (role == QAccessible::Table) {
        if (auto* grid = qobject_cast<QTableView*>(iface->object()))
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c) &&
                    grid->model()->headerData(c, Qt::Horizontal).toString().trimmed().isEmpty())
                    out << window + QStringLiteral(": ") + describe(iface) + QStringLiteral(" column ") +
                               QString::number(c);
        return; // cells are the grid's, named by their headers
    }
    for (int i = 0; i < iface->childCount(); ++i)
        collectUnnamed(iface->child(i), window, out);
}

QStringList unnamedIn(QWidget& window)
{
    QStringList out;
    collectUnnamed(QAccessible::queryAccessibleInterface(&window), window.windowTitle(), out);
    return out;
}

// Says no to every question the walk's commands ask.
class DecliningPresenter : public lang::MessagePresenter
{
public:
    DecliningPresenter() : mPrevious(&lang::messagePresenter()) { lang::setMessagePresenter(this); }
    ~DecliningPresenter() override { lang::setMessagePresenter(mPrevious); }
    int show(const lang::MessageRequest& request) override
    {
        for (const auto& button : request.buttons)
            if (button.first == lang::mrCancel || button.first == lang::mrNo)
                return button.first;
        return request.buttons.isEmpty() ? lang::mrCancel : request.buttons.last().first;
    }

private:
    lang::MessagePresenter* mPrevious;
};

using Visit = std::function<void(QDialog& window)>;

// Shows a window, so that what is hidden is left out, and visits it once per page of each page set.
void visitShown(QDialog& dialog, const Visit& visit)
{
    dialog.show();
    QApplication::processEvents();
    visit(dialog);
    for (QStackedWidget* pages : dialog.findChildren<QStackedWidget*>()) {
        const int shown = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QApplication::processEvents();
            visit(dialog);
        }
        pages->setCurrentIndex(shown);
    }
    dialog.hide();
}

// The commands of a window that open a window of their own to add or edit something.
bool opensAnEditor(const QAction& action)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(ac|act)(Add|Edit|Upd|Ins|BillingSettingsEdit|OrderDownload|OrderUpdate|SelectGroup|"
                       "SelectSubscriber|"
                       "ShowEditGroupForNews|EmitentEditParams|EmitentSelect|ADBonusRange)"));
    return pattern.match(action.objectName()).hasMatch();
}

QAction* languageItem(TfrmMain& w, int id)
{
    for (QAction* a : w.menu("mnLangs")->actions())
        if (a->data().toInt() == id)
            return a;
    return nullptr;
}

// Opens every window of the console in one language: the sign-in dialogs, every window of the main
// window's and the clients area's command tables, and the add and edit windows those open in turn.
// Every window is declined, so nothing is written. Returns the classes of the windows opened.
QStringList walkEveryWindow(Console& c, TfrmMain& w, const Visit& visit)
{
    DecliningPresenter declining;
    QStringList opened;
    {
        // The regional sign-in with its connection panel open as well.
        ScriptedModalRunner signIn;
        signIn.answer = [&visit](QDialog& dialog) {
            visitShown(dialog, visit);
            if (auto* regional = dynamic_cast<TfmRegionConnect*>(&dialog)) {
                regional->btnSetupConnectClick();
                visitShown(dialog, visit);
            }
            return int(QDialog::Rejected);
        };
        db::Session session;
        TfmNormalConnect().execute(session);
        TfmRegionConnect().execute(session);
        opened += signIn.dialogs;
    }
    ScriptedModalRunner runner;
    int depth = 0;
    runner.answer = [&](QDialog& dialog) {
        visitShown(dialog, visit);
        if (depth == 0) {
            ++depth;
            dialog.show(); // its commands look at what is shown
            QApplication::processEvents();
            for (QAction* a : dialog.findChildren<QAction*>())
                if (opensAnEditor(*a) && a->isEnabled())
                    a->trigger();
            dialog.hide();
            --depth;
        }
        return int(QDialog::Rejected);
    };
    const QSet<QString> noWindow = {"actReconnect", "actChangeScheme", "actExit", "actRegisterServices"};
    for (const MainCommand& command : MainCommands()) {
        const QString name = QString::fromLatin1(command.name);
        if (!noWindow.contains(name))
            w.command(name)->trigger();
    }
    w.couponsArchiveItem()->trigger();
    ClientsWorkArea& area = c.area();
    area.qryClients()->locate(ClientsQuery::kIdField, 7);
    for (QAction* a : {area.actEditClient(), area.acEditClientKind(), area.actEditMaxLimits()})
        a->trigger();
    for (auto [pane, add, edit] :
         {std::tuple{area.actShowLogins(), area.acAddLogin(), area.actEditLogin()},
          std::tuple{area.actShowDescribes(), area.actAddDescribe(), area.actEditDescribe()}}) {
        pane->trigger();
        QApplication::processEvents();
        add->trigger();
        if (edit->isEnabled())
            edit->trigger();
    }
    if (area.actEditPassLogin()->isEnabled())
        area.actEditPassLogin()->trigger();
    // The invitation composer, for one ticked client.
    area.acSelectNone()->trigger();
    area.qryClients()->first();
    area.ToggleCurrentTick();
    QApplication::processEvents(); // the command is enabled when the work area is idle
    area.acSendInvitations()->trigger();
    // Windows that open only for ticked rows, or from windows the walk does not drive.
    TfmEditClientGroup::Execute(&w);
    TfmLoginPassEdit::Execute(*c.dm, 1, QStringLiteral("login"), &w);
    EditLimitValues(&w, 2, QStringLiteral("ДТ"), {1, 2, 3}, true);
    TfmPassEdit::Edit(&w, {{QStringLiteral("login"), QStringLiteral("password")}});
    opened += runner.dialogs;
    return opened;
}

// The fields Tab stops at: what a person types into or ticks.
bool isField(QWidget* w)
{
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    if (qobject_cast<QLineEdit*>(w))
        return !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
               !qobject_cast<QComboBox*>(w->parentWidget());
    return qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QCheckBox*>(w);
}

void readLayout(QLayout* layout, QList<QWidget*>& out);

// A widget's fields in reading order: the widget itself, or what its layout holds, or (without a
// layout) its children by position.
void readWidget(QWidget* w, QList<QWidget*>& out)
{
    if (isField(w)) {
        out << w;
        return;
    }
    if (w->layout()) {
        readLayout(w->layout(), out);
        return;
    }
    QList<QWidget*> children = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) {
        return a->y() + a->height() / 2 < b->y() || (a->y() < b->y() + b->height() / 2 && a->x() < b->x());
    });
    for (QWidget* child : children)
        readWidget(child, out);
}

// A layout is read as it is laid out: a box in its direction, a grid or form row by row, so that a
// column of fields in a row of columns is read before the next column.
void readLayout(QLayout* layout, QList<QWidget*>& out)
{
    QList<std::pair<std::pair<int, int>, QLayoutItem*>> items;
    for (int i = 0; i < layout->count(); ++i) {
        std::pair<int, int> at{0, i};
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            at = {row, column};
        } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            int row = 0;
            QFormLayout::ItemRole role{};
            form->getItemPosition(i, &row, &role);
            at = {row, int(role)};
        } else if (auto* box = qobject_cast<QBoxLayout*>(layout);
                   box && (box->direction() == QBoxLayout::RightToLeft ||
                           box->direction() == QBoxLayout::BottomToTop)) {
            at = {0, -i};
        }
        items.append({at, layout->itemAt(i)});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, item] : items) {
        if (QWidget* w = item->widget())
            readWidget(w, out);
        else if (QLayout* inner = item->layout())
            readLayout(inner, out);
    }
}

// The window's fields as a person reads them.
QList<QWidget*> readingOrder(QDialog& window)
{
    QList<QWidget*> fields;
    readWidget(&window, fields);
    // Fields outside every layout are read last, by position.
    for (QWidget* w : window.findChildren<QWidget*>())
        if (isField(w) && !fields.contains(w))
            fields << w;
    return fields;
}

// The same fields in the order Tab visits them.
QList<QWidget*> tabOrder(QDialog& window)
{
    QList<QWidget*> fields;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (isField(w) && window.isAncestorOf(w) && !fields.contains(w))
            fields << w;
    return fields;
}

QString names(const QList<QWidget*>& widgets)
{
    QStringList out;
    for (QWidget* w : widgets)
        out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                          : w->objectName());
    return out.join(u' ');
}

// Captions of a shown window whose Alt letter another shown caption of it already has.
QStringList mnemonicClashes(QDialog& window)
{
    QStringList out;
    QHash<int, QString> taken;
    auto check = [&](QWidget* w, const QString& text) {
        if (!w->isVisible() || text.isEmpty())
            return;
        const QKeySequence key = QKeySequence::mnemonic(text);
        const QString where = window.windowTitle() + QStringLiteral(": ") + framework::withoutMnemonic(text);
        // A page full of captions can run out of letters; those are reached by Tab.
        if (key.isEmpty())
            return;
        if (taken.contains(key[0].toCombined()))
            out << where + QStringLiteral(" (as ") + taken[key[0].toCombined()] + QLatin1Char(')');
        else
            taken.insert(key[0].toCombined(), framework::withoutMnemonic(text));
    };
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy())
            check(label, label->text());
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (!qobject_cast<QToolButton*>(button) || button->text() != QString())
            if (!button->text().isEmpty() && !qobject_cast<QTabBar*>(button->parentWidget()))
                check(button, button->text());
    return out;
}

// Captions of a shown window written in Cyrillic: in the English interface they are texts that no
// language file reaches (the data's own names aside).
QStringList russianCaptions(QDialog& window)
{
    static const QRegularExpression cyrillic(QStringLiteral("[\u0400-\u04FF]"));
    QStringList out;
    // Names that come from the portal's rows, not from the console.
    static const QStringList data = {QStringLiteral("ТЭВ-Центр"), QStringLiteral("Все корпоративные клиенты"),
                                     QStringLiteral("Деньги"), QStringLiteral("ДТ")};
    auto check = [&](QWidget* w, const QString& text) {
        QString own = text;
        for (const QString& name : data)
            own.remove(name);
        if (w->isVisible() && own.contains(cyrillic))
            out << window.windowTitle() + QStringLiteral(": ") +
                       QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
                       w->objectName() + QStringLiteral(" \"") + text + QLatin1Char('"');
    };
    check(&window, window.windowTitle());
    for (QLabel* label : window.findChildren<QLabel*>())
        check(label, label->text());
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        check(button, button->text());
    for (QGroupBox* box : window.findChildren<QGroupBox*>())
        check(box, box->title());
    for (QTabBar* tabs : window.findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            check(tabs, tabs->tabText(i));
    for (QTableView* grid : window.findChildren<QTableView*>())
        if (grid->isVisible() && grid->model())
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    check(grid, grid->model()->headerData(c, Qt::Horizontal).toString());
    return out;
}

} // namespace

TEST(Accessibility, EveryControlOfEveryWindowHasANameInBothLanguages)
{
    REQUIRE_PG();
    QAccessible::setActive(true);
    Console c("tev_user", -1, true);
    framework::MnemonicKeeper keeper; // as the console's start installs it
    qApp->installEventFilter(&keeper);
    TfrmMain& w = c.open();
    w.actMainUpdate();
    for (int language : {25, 9}) {
        SCOPED_TRACE(language);
        QAction* item = languageItem(w, language);
        ASSERT_NE(item, nullptr);
        item->trigger();
        QApplication::processEvents();
        // The main window outlives the switch; its names are read in the new language.
        EXPECT_EQ(c.area().navClients()->button(RecordNavigator::nbFirst)->accessibleName(),
                  lang::tr(u"rstrFirstRec"));
        EXPECT_EQ(c.area().grdClients()->accessibleName(), lang::tr(u"rstrClients"));
        QStringList unnamed = unnamedIn(w);
        for (QAction* pane : {c.area().actShowLogins(), c.area().actShowDescribes()}) {
            pane->trigger();
            QApplication::processEvents();
            unnamed += unnamedIn(w); // the pane's own grid and tools
        }
        QStringList clashes, russian;
        if (language == 9)
            russian += russianCaptions(w);
        const QStringList opened = walkEveryWindow(c, w, [&](QDialog& window) {
            unnamed += unnamedIn(window);
            clashes += mnemonicClashes(window);
            if (language == 9)
                russian += russianCaptions(window);
        });
        EXPECT_GE(opened.size(), 40) << opened.join(u' ').toStdString();
        EXPECT_TRUE(opened.contains(QStringLiteral("TfmMailEdit"))) << opened.join(u' ').toStdString();
        unnamed.removeDuplicates();
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u'\n').toStdString();
        // Every caption has an Alt letter of its own in its window (names above are read without it).
        clashes.removeDuplicates();
        EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
        russian.removeDuplicates();
        EXPECT_TRUE(russian.isEmpty()) << russian.join(u'\n').toStdString();
    }
}

// A screen reader or a switch device selects a row without moving the current cell; the edit command
// still opens the selected client.
TEST(Accessibility, RowSelectedThroughTheAccessibilityInterfaceIsTheOneEdited)
{
    REQUIRE_PG();
    QAccessible::setActive(true);
    Console c;
    c.open();
    ClientsWorkArea& area = c.area();
    DBGrid* grid = area.grdClients();
    db::Query* clients = area.qryClients();
    ASSERT_GE(clients->recordCount(), 3);
    QStringList names;
    for (clients->first(); !clients->eof(); clients->next())
        names << clients->value(ClientsQuery::kNameField).toString();
    clients->first();
    QApplication::processEvents();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);

    ScriptedModalRunner runner;
    QString opened;
    runner.answer = answerDialog<TfrmClientEdit>([&opened](TfrmClientEdit& d) {
        opened = d.edtName()->text();
        return int(QDialog::Rejected);
    });
    // By the table: a whole row.
    ASSERT_TRUE(table->tableInterface()->selectRow(2));
    EXPECT_EQ(clients->currentRow(), 2);
    area.actEditClient()->trigger();
    EXPECT_EQ(opened.toStdString(), names[2].toStdString());

    // By a cell's own action, as a switch device presses it.
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->actionInterface(), nullptr);
    ASSERT_TRUE(cell->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(clients->currentRow(), 1);
    area.actEditClient()->trigger();
    EXPECT_EQ(opened.toStdString(), names[1].toStdString());
    EXPECT_EQ(runner.dialogs, (QStringList{"TfrmClientEdit", "TfrmClientEdit"}));
}

// Tab walks each dialog's fields in the order they are read; the check covers every window with more
// than three fields.
TEST(Accessibility, TabFollowsTheReadingOrderOfEveryDialog)
{
    REQUIRE_PG();
    Console c;
    TfrmMain& w = c.open();
    w.actMainUpdate();
    QStringList wrong;
    int checked = 0;
    walkEveryWindow(c, w, [&](QDialog& window) {
        const QList<QWidget*> read = readingOrder(window);
        if (read.size() <= 3)
            return;
        ++checked;
        const QList<QWidget*> tab = tabOrder(window);
        if (tab != read)
            wrong << QStringLiteral("%1 (%2)\n  read: %3\n  tab:  %4")
                         .arg(window.windowTitle(), QString::fromLatin1(window.metaObject()->className()),
                              names(read), names(tab));
    });
    EXPECT_GE(checked, 10);
    wrong.removeDuplicates();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}
