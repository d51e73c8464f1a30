/*
 * Tests for the emitent picker dialog. Rows go in through setRows together with the id that should
 * start as current. The first test checks that the list is ordered by number and then filial, and
 * checks the caption text, the field settings and which toolbar actions are shown. The second test
 * drives the grid with mouse clicks. It also runs the static Pick through a scripted modal runner,
 * which answers OK to the dialog.
 */
#include "TfrmSelectEmitent.h"

#include "ClientsTestSupport.h"
#include "DBGrid.h"
#include "ScriptedModalRunner.h"

#include <QAction>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Builds one picker row. The caption comes from EmitentPickList::caption, so the test's expected
// strings follow that function's format.
EmitentPickList::Row row(int id, QVariant number, QVariant filial, const char* name)
{
    return {id, EmitentPickList::caption(number, filial, QString::fromUtf8(name)), number, filial};
}

} // namespace

TEST(TfrmSelectEmitent, ListsEmitentsByNumberAndFilialWithTheChosenOneCurrent)
{
    clientsTestApp();
    TfrmSelectEmitent picker;
    // The rows are given out of order on purpose, and id 6 is the one chosen in advance. The null
    // filial of Café checks how an empty part is shown.
    picker.setRows({row(7, 4, 0, "Балтийская"), row(3, 1, 2, "Юг"), row(6, 3, QVariant(), "Café"),
                    row(1, 1, 0, "Центр"), row(2, 1, 1, "Север")},
                   6);
    EmitentPickList* list = picker.list();
    ASSERT_EQ(list->recordCount(), 5);
    QStringList captions;
    for (int r = 0; r < list->recordCount(); ++r)
        captions << list->value(r, list->fieldIndex("EMITENT")).toString();
    // Sorted by number and then by filial. The null filial renders as "[3, ] Café".
    EXPECT_EQ(captions, QStringList({QString::fromUtf8("[1, 0] Центр"), QString::fromUtf8("[1, 1] Север"),
                                     QString::fromUtf8("[1, 2] Юг"), QString::fromUtf8("[3, ] Café"),
                                     QString::fromUtf8("[4, 0] Балтийская")}));
    EXPECT_EQ(picker.selectedEmitentId(), 6);
    EXPECT_EQ(picker.windowTitle(), QString::fromUtf8("Выбор эмитента"));
    EXPECT_EQ(list->fieldByName("EMITENT").displayLabel(), QString::fromUtf8("Эмитент"));
    EXPECT_FALSE(list->fieldByName("EMITENT_ID_WEB").isVisible());
    // find and report work on the list, sort and filter do not
    EXPECT_TRUE(picker.acFind()->isVisible());
    EXPECT_TRUE(picker.acReport()->isVisible());
    EXPECT_FALSE(picker.acSort()->isVisible());
    EXPECT_FALSE(picker.acFilter()->isEnabled());
}

TEST(TfrmSelectEmitent, DoubleClickChoosesAndAnEmptyListChoosesNothing)
{
    clientsTestApp();
    TfrmSelectEmitent picker;
    picker.setRows({row(1, 1, 0, "Центр"), row(4, 2, 0, "Нефтьсервис")}, 1);
    picker.show();
    DBGrid* grid = picker.grid();
    const QRect cell = grid->visualRect(grid->model()->index(1, 0));
    // A single click already moves the selected id to the second row, before any double-click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(picker.selectedEmitentId(), 4);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.selectedEmitentId(), 4);

    // Through the modal seam on an empty list: OK chooses nothing.
    ScriptedModalRunner runner;
    runner.answer = [](QDialog&) { return int(QDialog::Accepted); };
    // Pick is given no rows, so it yields no id even though the runner answers Accepted.
    EXPECT_FALSE(TfrmSelectEmitent::Pick(nullptr, {}, 1).has_value());
    // The runner records the class name of each dialog it was asked to run.
    EXPECT_EQ(runner.dialogs, QStringList{"TfrmSelectEmitent"});
}
