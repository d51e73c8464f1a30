// What a screen reader finds in the console: every control it can work has a name in both interface
// languages, and a row chosen through the accessibility interface is the row commands act on.

#include "AppTestSupport.h"
#include "Catalogue.h"
#include "ClientsQuery.h"
#include "ClientsWorkArea.h"
#include "CommandTable.h"
#include "DBGrid.h"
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

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QStackedWidget>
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

// Walks a window shown, so that what is hidden is left out, each page of a page set in turn.
void walkShown(QDialog& dialog, QStringList& unnamed)
{
    dialog.show();
    QApplication::processEvents();
    unnamed += unnamedIn(dialog);
    for (QStackedWidget* pages : dialog.findChildren<QStackedWidget*>()) {
        const int shown = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QApplication::processEvents();
            unnamed += unnamedIn(dialog);
        }
        pages->setCurrentIndex(shown);
    }
    dialog.hide();
}

// Walks every window as it opens through the modal seam.
void walkDialogs(ScriptedModalRunner& runner, QStringList& unnamed)
{
    runner.answer = [&unnamed](QDialog& dialog) {
        walkShown(dialog, unnamed);
        return int(QDialog::Rejected);
    };
}

QAction* languageItem(TfrmMain& w, int id)
{
    for (QAction* a : w.menu("mnLangs")->actions())
        if (a->data().toInt() == id)
            return a;
    return nullptr;
}

} // namespace

TEST(Accessibility, EveryControlOfEveryWindowHasANameInBothLanguages)
{
    REQUIRE_PG();
    QAccessible::setActive(true);
    Console c("tev_user", -1, true);
    TfrmMain& w = c.open();
    w.actMainUpdate();
    // Commands that open no window of their own.
    const QSet<QString> noWindow = {"actReconnect", "actChangeScheme", "actExit", "actRegisterServices"};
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
        {
            // The sign-in dialogs, on a session of their own, the regional one with its
            // connection panel open as well.
            ScriptedModalRunner signIn;
            signIn.answer = [&unnamed](QDialog& dialog) {
                walkShown(dialog, unnamed);
                if (auto* regional = dynamic_cast<TfmRegionConnect*>(&dialog)) {
                    regional->btnSetupConnectClick();
                    walkShown(dialog, unnamed);
                }
                return int(QDialog::Rejected);
            };
            db::Session session;
            TfmNormalConnect().execute(session);
            TfmRegionConnect().execute(session);
            EXPECT_EQ(signIn.dialogs, (QStringList{"TfmNormalConnect", "TfmRegionConnect"}));
        }
        ScriptedModalRunner runner;
        walkDialogs(runner, unnamed);
        for (const MainCommand& command : MainCommands()) {
            const QString name = QString::fromLatin1(command.name);
            if (noWindow.contains(name))
                continue;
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
            unnamed += unnamedIn(w); // the pane's own grid and tools
            add->trigger();
            if (edit->isEnabled())
                edit->trigger();
        }
        if (area.actEditPassLogin()->isEnabled())
            area.actEditPassLogin()->trigger();
        // Windows that open from other windows or only for ticked rows.
        TfmEditClientGroup::Execute(&w);
        TfmLoginPassEdit::Execute(*c.dm, 1, QStringLiteral("login"), &w);
        EditLimitValues(&w, 2, QStringLiteral("ДТ"), {1, 2, 3}, true);
        TfmPassEdit::Edit(&w, {{QStringLiteral("login"), QStringLiteral("password")}});
        EXPECT_GE(runner.dialogs.size(), 20) << runner.dialogs.join(u' ').toStdString();
        unnamed.removeDuplicates();
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u'\n').toStdString();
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
