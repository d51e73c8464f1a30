/*
 * Drives the unload-order and download-priority windows against the fixture database. Each test
 * opens a window over an EmitentModule, edits through its actions, applies, and reads the order
 * columns back with stored(). RefusedEmitentUpdate makes chosen row updates fail, so the tests can
 * check that a failed apply changes no stored value while the window keeps its edits.
 * RecordingPresenter counts the messages shown, and ScriptedModalRunner answers the dialogs the
 * windows open.
 */
#include "Catalogue.h"
#include "EmitentTestSupport.h"
#include "EmitentTexts.h"
#include "MemDataset.h"
#include "MessageDialogs.h"
#include "RecordingPresenter.h"
#include "ScriptedModalRunner.h"
#include "TfrmEmitentSelection.h"
#include "TfrmOrderDownload.h"
#include "TfrmOrderUnload.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

// The owner emitents of the demo portal: web ids 1, 4, 7, 8 and 9 (emitent numbers 1, 2, 4, 5, 6);
// unload order 1..5; download levels 1, 0, 2, 1, 0.
namespace {

// The same id list feeds stored(). Its result follows web id order, so "1;2;3;4;5" reads as ids 1,
// 4, 7, 8 and 9 in turn.
const QString kOwners = QStringLiteral("1,4,7,8,9");

QString stored(const char* column)
{
    return emitentColumns(QString::fromLatin1(column), kOwners);
}

// The emitent numbers of the local list in the order shown.
QString shown(db::Dataset* list, const char* field)
{
    // Rows are read by index rather than by moving the cursor, and the field index is looked up by
    // name for each row.
    QStringList values;
    for (int row = 0; row < list->recordCount(); ++row)
        values << list->value(row, list->fieldIndex(QString::fromLatin1(field))).toString();
    return values.join(QLatin1Char(','));
}

} // namespace

TEST(TfrmOrderUnload, StoredPositionsWithGapsAreWrittenAsOneToN)
{
    REQUIRE_PG();
    EmitentModule m;
    // Multiplying by 10 keeps the order but leaves gaps (10, 20 … 50). The window must then
    // rewrite every position.
    adminValue(
        QStringLiteral("UPDATE tev.tev_emitent SET order_unload = order_unload * 10 WHERE emitent_id_web "
                       "IN (1,4,7,8,9)"));
    TfrmOrderUnload w(*m.dm);
    EXPECT_EQ(shown(w.list(), TfrmOrderUnload::kNumber), QStringLiteral("1,2,4,5,6"));
    EXPECT_EQ(w.model().writes().size(), 5) << "every row is sent";
    w.btnApplyClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(stored("order_unload"), QStringLiteral("1;2;3;4;5"));
}

TEST(TfrmOrderUnload, UnchangedMakesNoCallMovesAreWrittenTogetherOrNotAtAll)
{
    REQUIRE_PG();
    EmitentModule m;
    RecordingPresenter presenter;
    {
        // The condition "true" refuses every update. With nothing edited the apply still closes
        // Accepted and shows nothing, which shows that no update was sent.
        RefusedEmitentUpdate refused(m.session(), QStringLiteral("true"));
        TfrmOrderUnload w(*m.dm);
        w.btnApplyClick();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(presenter.count(), 0);
    }

    TfrmOrderUnload w(*m.dm);
    w.show();
    // Web id 7 is emitent number 4, third in the list. Moving it up swaps it with number 2.
    ASSERT_TRUE(w.list()->locate(QString::fromLatin1(TfrmOrderUnload::kId), 7));
    w.updateActionsNow();
    EXPECT_TRUE(w.action(TfrmOrderUnload::Cmd::actUp)->isEnabled());
    w.action(TfrmOrderUnload::Cmd::actUp)->trigger();
    EXPECT_EQ(shown(w.list(), TfrmOrderUnload::kNumber), QStringLiteral("1,4,2,5,6"));
    EXPECT_EQ(w.list()->asInteger(QString::fromLatin1(TfrmOrderUnload::kId)), 7) << "the cursor moves along";
    // On the first row the up action must be disabled.
    w.list()->first();
    w.updateActionsNow();
    EXPECT_FALSE(w.action(TfrmOrderUnload::Cmd::actUp)->isEnabled());

    {
        // The second of the two calls fails: the first is undone too, the window keeps the order.
        RefusedEmitentUpdate refused(m.session(), QStringLiteral("OLD.emitent_id_web = 4"));
        // The move changed two rows, ids 4 and 7. Refusing id 4 fails one of the two writes.
        w.btnApplyClick();
    }
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(presenter.count(), 1);
    // Only the start of the message is compared: the write-failed text with an empty argument.
    EXPECT_TRUE(presenter.last().text.startsWith(emitenttext::writeFailed(QString())));
    EXPECT_EQ(stored("order_unload"), QStringLiteral("1;2;3;4;5"));
    EXPECT_EQ(shown(w.list(), TfrmOrderUnload::kNumber), QStringLiteral("1,4,2,5,6"));

    // With the trigger gone, the same edits apply and the window closes. Id 4 stores 3 and id 7
    // stores 2.
    w.btnApplyClick();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stored("order_unload"), QStringLiteral("1;3;2;4;5"));
}

TEST(TfrmOrderDownload, LevelsWithGapsOpenRenumberedAndTheLastEmitentOfALevelTakesTheLevelAlong)
{
    REQUIRE_PG();
    EmitentModule m;
    // Levels 1 and 5 stored; 4 and 9 without priority.
    adminValue(QStringLiteral("UPDATE tev.tev_emitent SET order_download = CASE emitent_id_web WHEN 1 THEN 1 "
                              "WHEN 7 THEN 5 WHEN 8 THEN 5 ELSE 0 END WHERE emitent_id_web IN (1,4,7,8,9)"));
    // The stored levels are 1 and 5, and the other emitents have 0 (no priority).
    TfrmOrderDownload w(*m.dm);
    w.show();
    const QString noPriority = lang::tr(u"vrstrNoPriority");
    // The gap is closed: level 5 opens as 2. The no-priority group comes last as 3, with its
    // label.
    EXPECT_EQ(shown(w.levels(), TfrmOrderDownload::kOrderStr), QStringLiteral("1,2,3 ( ") + noPriority + ")");
    EXPECT_EQ(shown(w.emitents(), TfrmOrderDownload::kNumber), QStringLiteral("1"));
    w.selectLevel(2);
    EXPECT_EQ(shown(w.emitents(), TfrmOrderDownload::kNumber), QStringLiteral("4,5"));
    w.selectLevel(3);
    // The no-priority group holds numbers 2 and 6, which are web ids 4 and 9.
    EXPECT_EQ(shown(w.emitents(), TfrmOrderDownload::kNumber), QStringLiteral("2,6"));
    w.updateActionsNow();
    for (const char* name : {TfrmOrderDownload::Cmd::actUp, TfrmOrderDownload::Cmd::actDelPriority,
                             TfrmOrderDownload::Cmd::actAddEmitent, TfrmOrderDownload::Cmd::actDeleteEmitent})
        EXPECT_FALSE(w.action(name)->isEnabled()) << name << " on the no-priority level";

    // The only emitent of level 1 leaves it: level 1 goes, the label follows the new last level.
    w.selectLevel(1);
    w.updateActionsNow();
    // Emitent 1 was alone on level 1. Removing it drops that level, and the old level 2 moves up
    // to 1.
    w.action(TfrmOrderDownload::Cmd::actDeleteEmitent)->trigger();
    EXPECT_EQ(shown(w.levels(), TfrmOrderDownload::kOrderStr), QStringLiteral("1,2 ( ") + noPriority + ")");
    EXPECT_EQ(shown(w.emitents(), TfrmOrderDownload::kNumber), QStringLiteral("4,5"));
    w.btnApplyClick();
    EXPECT_FALSE(w.isVisible());
    // In id order: id 1 loses its priority, ids 7 and 8 hold level 1, and ids 4 and 9 stay at 0.
    EXPECT_EQ(stored("order_download"), QStringLiteral("0;0;1;1;0"));
}

TEST(TfrmOrderDownload, EmitentsAreAddedFromThePickerAndAnEmptyNewLevelIsNotWritten)
{
    REQUIRE_PG();
    EmitentModule m;
    TfrmOrderDownload w(*m.dm); // 1: 1, 8 | 2: 7 | 3: 4, 9
    w.show();
    ScriptedModalRunner runner;
    QStringList offered;
    // The picker must offer only the emitents without priority, numbers 2 and 6. Ticking all and
    // then toggling web id 4 leaves number 6 (id 9).
    runner.answer = answerDialog<TfrmEmitentSelection>([&](TfrmEmitentSelection& d) {
        offered << shown(d.list(), TfrmEmitentSelection::kNumber);
        d.action(TfrmEmitentSelection::Cmd::acCheckAll)->trigger();
        d.list()->locate(QString::fromLatin1(TfrmEmitentSelection::kId), 4);
        d.ToggleCurrent(); // only 9 stays ticked
        return int(QDialog::Accepted);
    });
    w.selectLevel(2);
    w.updateActionsNow();
    w.action(TfrmOrderDownload::Cmd::actAddEmitent)->trigger();
    EXPECT_EQ(offered, QStringList{"2,6"});
    EXPECT_EQ(shown(w.emitents(), TfrmOrderDownload::kNumber), QStringLiteral("4,6"));

    // The new, empty level becomes the selected one, level 3. The level list then has four rows,
    // counting the no-priority group.
    w.action(TfrmOrderDownload::Cmd::actAddPriority)->trigger();
    EXPECT_EQ(w.selectedLevel(), 3);
    EXPECT_EQ(w.levels()->recordCount(), 4);
    w.btnApplyClick();
    // Id 9 is stored at level 2, and no id gets level 3, since the empty level writes nothing.
    EXPECT_EQ(stored("order_download"), QStringLiteral("1;0;2;1;2"));
}

TEST(TfrmOrderDownload, CancelAfterAChangeAsksAndAFailurePartWayChangesNothing)
{
    REQUIRE_PG();
    EmitentModule m;
    // The scripted answers are used in order: No to the first question, then Yes.
    RecordingPresenter presenter({lang::mrNo, lang::mrYes});
    {
        TfrmOrderDownload w(*m.dm);
        w.show();
        w.btnCancel()->click();
        EXPECT_FALSE(w.isVisible()) << "no change: closes at once";
        EXPECT_EQ(presenter.count(), 0);
    }
    TfrmOrderDownload w(*m.dm);
    w.show();
    w.updateActionsNow();
    // Moving the first level down also moves the selection with it, which the check below
    // confirms.
    w.action(TfrmOrderDownload::Cmd::actDown)->trigger(); // levels 1 and 2 change places
    w.btnCancel()->click();
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, lang::tr(u"vrstrOdrDownloadConfMsg"));
    EXPECT_TRUE(w.isVisible()) << "No keeps the edits";
    EXPECT_EQ(w.selectedLevel(), 2);

    {
        // Refusing the update of id 8 fails the apply part way. A second message is shown, and all
        // three order columns keep their old values.
        RefusedEmitentUpdate refused(m.session(), QStringLiteral("OLD.emitent_id_web = 8"));
        w.btnApplyClick();
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(presenter.count(), 2);
    EXPECT_EQ(stored("order_download"), QStringLiteral("1;0;2;1;0"));
    w.selectLevel(1);
    // The swapped levels are still in the window: level 1 now holds number 4 (id 7).
    EXPECT_EQ(shown(w.emitents(), TfrmOrderDownload::kNumber), QStringLiteral("4")) << "edits kept";
    w.btnApplyClick();
    // After the swap, ids 1 and 8 store level 2, and id 7 stores level 1.
    EXPECT_EQ(stored("order_download"), QStringLiteral("2;0;1;2;0"));
}
