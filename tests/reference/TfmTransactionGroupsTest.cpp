/*
 * Tests of the transaction groups window against the PostgreSQL fixture. Each builds a
 * GroupsWindow on a signed-in module, calls the window's actions, and answers its dialogs through
 * the runner. Group membership is read back from tev_trntype through the admin connection with
 * members(). The fixture restores nothing and rolls nothing back, so changes such as the filter
 * test's UPDATEs stay in the shared database.
 */
#include "TfmTransactionGroups.h"

#include "DBGrid.h"
#include "FilterDialog.h"
#include "MasterDetailLink.h"
#include "OraError.h"
#include "PortalCodec.h"
#include "Query.h"
#include "RecordingPresenter.h"
#include "ReferenceQueries.h"
#include "ReferenceTestSupport.h"
#include "ScriptedModalRunner.h"
#include "SortDialog.h"
#include "TfmEditString.h"
#include "TfmUpdTrnTypeInGroup.h"
#include "TfrmPhraseTranslate.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using G = ReferenceQueries::Groups;
using C = ReferenceQueries::MemberChoice;

namespace {

QString members(int group)
{
    // Builds the group's type numbers in ascending order, comma-joined, or an empty string for a
    // group with no types.
    return adminValue(
        QStringLiteral("SELECT coalesce(string_agg(trntype_number::text, ',' ORDER BY trntype_number), "
                       "'') FROM tev.tev_trntype WHERE group_id = %1")
            .arg(group));
}

// Answers the member dialog by marking exactly the given types.
std::function<int(QDialog&)> chooseMembers(QList<int> types, int result = QDialog::Accepted)
{
    return answerDialog<TfmUpdTrnTypeInGroup>([types, result](TfmUpdTrnTypeInGroup& d) {
        d.show(); // opens its list
        db::Query* q = d.OraQuery1();
        for (int row = 0; row < q->recordCount(); ++row) {
            const int number = q->value(row, q->fieldIndex(QString::fromLatin1(C::kNumber))).toInt();
            // The choice field holds "+" or "-" text rather than numbers. Every row is set, so
            // each listed type is marked and every other type is unmarked.
            q->setValueAt(row, q->fieldIndex(QString::fromLatin1(C::kChoice)),
                          types.contains(number) ? QStringLiteral("+") : QStringLiteral("-"));
        }
        return result;
    });
}

struct GroupsWindow
{
    GroupsWindow() : w(nullptr, m.dm->ActiveScheme(), m.dm->session(), 25)
    {
        w.ensureCreated();
        w.show();
    }
    // Unlike the managers fixture, the window is only closed here.
    ~GroupsWindow() { w.close(); }
    bool toGroup(int id) { return w.groups()->locate(QString::fromLatin1(G::kId), id); }
    SignedInModule m;
    TfmTransactionGroups w;
};

} // namespace

TEST(TfmTransactionGroupsTest, MembersAndTheFreeCountFollowTheCurrentGroup)
{
    REQUIRE_PG();
    GroupsWindow g;
    ASSERT_TRUE(g.toGroup(2));
    EXPECT_EQ(g.w.members()->recordCount(), members(2).split(',').size());
    const int free = adminValue("SELECT count(*) FROM tev.tev_trntype WHERE group_id IS NULL").toInt();
    // The free count is the number of types with no group, and the label shows the text built from
    // it.
    EXPECT_EQ(g.w.freeTypeCount(), free);
    EXPECT_EQ(g.w.lblFreeTypes()->text(), TfmTransactionGroups::freeTypesText(free));
    EXPECT_EQ(TfmTransactionGroups::freeTypesText(3),
              QStringLiteral("Количество незакрепленных за группами типов транзакций: 3"));
    EXPECT_EQ(TfmTransactionGroups::freeTypesText(0),
              QStringLiteral("Все типы транзакций закреплены за группами"));
    EXPECT_EQ(TfmTransactionGroups::freeTypesColour(3), QColor(Qt::darkRed));
    EXPECT_EQ(TfmTransactionGroups::freeTypesColour(0), QColor(Qt::darkGreen));
}

TEST(TfmTransactionGroupsTest, AFailedMemberSaveLeavesTheGroupAsItWas)
{
    REQUIRE_PG();
    // Taken before the window exists, so the comparison reads the database after the window has
    // gone.
    const QString before = members(1);
    {
        GroupsWindow g;
        ASSERT_TRUE(g.toGroup(1));
        ScriptedModalRunner runner;
        runner.answer = chooseMembers({1, 2, 8});
        // Choosing 1, 2 and 8 reaches the refused update of type 2. The error leaves the action as
        // a db::OraError, and afterwards group 1 has exactly its earlier members, so no part of
        // the save is kept.
        RefusedUpdate refused(g.m.session(), QStringLiteral("tev_trntype"),
                              QStringLiteral("NEW.trntype_number = 2 AND NEW.group_id IS NOT NULL"));
        EXPECT_THROW(g.w.acUpdTrnTypeInGroupExecute(), db::OraError);
    } // the window closes and commits
    EXPECT_EQ(members(1), before);
}

TEST(TfmTransactionGroupsTest, MemberDialogCancelKeepsAcceptStoresAndEmptyDetachesAll)
{
    REQUIRE_PG();
    GroupsWindow g;
    ASSERT_TRUE(g.toGroup(3));
    const QString before = members(3);
    ScriptedModalRunner runner;
    // Cancelling with nothing marked stores nothing.
    runner.answer = chooseMembers({}, QDialog::Rejected);
    g.w.acUpdTrnTypeInGroupExecute();
    EXPECT_EQ(members(3), before);

    // Accepting with nothing marked detaches every member. The free count then grows to match the
    // database.
    runner.answer = chooseMembers({});
    g.w.acUpdTrnTypeInGroupExecute();
    EXPECT_EQ(members(3), QString());
    EXPECT_EQ(g.w.members()->recordCount(), 0);
    EXPECT_EQ(g.w.freeTypeCount(),
              adminValue("SELECT count(*) FROM tev.tev_trntype WHERE group_id IS NULL").toInt());

    runner.answer = chooseMembers({6, 7});
    g.w.acUpdTrnTypeInGroupExecute();
    EXPECT_EQ(members(3), QStringLiteral("6,7"));
    EXPECT_EQ(g.w.members()->recordCount(), 2);
}

TEST(TfmTransactionGroupsTest, AddRenameWithTranslationsAndDelete)
{
    REQUIRE_PG();
    GroupsWindow g;
    ScriptedModalRunner runner;
    runner.answer = answerDialog<TfmEditString>([](TfmEditString& d) {
        d.edtText()->setText(QStringLiteral("Новая группа"));
        return int(QDialog::Accepted);
    });
    g.w.acInsTrnTypeGroupExecute();
    const QString id = adminValue("SELECT max(group_id) FROM tev.tev_trntype_group");
    EXPECT_EQ(g.w.groups()->asString(QString::fromLatin1(G::kId)), id);
    EXPECT_EQ(g.w.groups()->asString(QString::fromLatin1(G::kNameShown)), QStringLiteral("Новая группа"));

    // A full-length Greek name is stored escaped, and the translations open right after.
    const QString greek = QString(120, QChar(0x03B2));
    runner.answer = [&](QDialog& d) {
        if (auto* edit = dynamic_cast<TfmEditString*>(&d)) {
            edit->edtText()->setText(greek);
            return int(QDialog::Accepted);
        }
        EXPECT_TRUE(dynamic_cast<TfrmPhraseTranslate*>(&d));
        return int(QDialog::Rejected);
    };
    runner.dialogs.clear();
    g.w.acUpdTrnTypeGroupExecute();
    // A rename opens the name dialog and then the translation dialog, which is rejected here.
    EXPECT_EQ(runner.dialogs, QStringList({"TfmEditString", "TfrmPhraseTranslate"}));
    EXPECT_EQ(adminValue("SELECT group_name FROM tev.tev_trntype_group WHERE group_id = " + id),
              EncodeUnicodeEscapes(greek.left(TfmTransactionGroups::kMaxNameLength)));
    EXPECT_EQ(g.w.groups()->asString(QString::fromLatin1(G::kId)), id);

    // The first delete is answered Cancel and keeps the group; the second is answered OK and
    // removes it.
    RecordingPresenter presenter({lang::mrCancel, lang::mrOk});
    g.w.acDelTrnTypeGroupExecute();
    EXPECT_EQ(adminValue("SELECT count(*) FROM tev.tev_trntype_group WHERE group_id = " + id),
              QStringLiteral("1"));
    g.w.acDelTrnTypeGroupExecute();
    EXPECT_EQ(adminValue("SELECT count(*) FROM tev.tev_trntype_group WHERE group_id = " + id),
              QStringLiteral("0"));
    EXPECT_EQ(presenter.last().text, QStringLiteral("Удалить запись?"));
}

TEST(TfmTransactionGroupsTest, AFilterOrASortChangesWhatIsShownNeverWhatIsChosen)
{
    REQUIRE_PG();
    // These two updates set the starting state: types 2 and 7 have no group and 3, 4 and 5 are in
    // group 2. They are not undone afterwards.
    adminValue("UPDATE tev.tev_trntype SET group_id = NULL WHERE trntype_number IN (2, 7)");
    adminValue("UPDATE tev.tev_trntype SET group_id = 2 WHERE trntype_number IN (3, 4, 5)");
    GroupsWindow g;
    ASSERT_TRUE(g.toGroup(2));
    const QString choice = QString::fromLatin1(C::kChoice);
    const QString number = QString::fromLatin1(C::kNumber);
    // The rows shown, by type number: "2+,7-".
    auto shown = [&](db::Query* q) {
        QStringList rows;
        for (int row = 0; row < q->recordCount(); ++row)
            rows << q->value(row, q->fieldIndex(number)).toString() +
                        q->value(row, q->fieldIndex(choice)).toString();
        rows.sort();
        return rows.join(QLatin1Char(','));
    };
    QString afterFilter, afterSort;
    ScriptedModalRunner runner;
    runner.answer = [&](QDialog& dialog) -> int {
        if (auto* filter = dynamic_cast<gridtools::FilterDialog*>(&dialog)) {
            // Only the types the database has outside the group.
            filter->setState(
                {{gridtools::FilterCondition(choice, db::DataType::String, gridtools::FilterOperator::Equal,
                                             QStringLiteral("-"))},
                 false,
                 false});
            return int(QDialog::Accepted);
        }
        if (auto* sort = dynamic_cast<gridtools::SortDialog*>(&dialog)) {
            sort->setOrder({{choice, true}});
            return int(QDialog::Accepted);
        }
        auto* d = dynamic_cast<TfmUpdTrnTypeInGroup*>(&dialog);
        if (!d) {
            ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
            return int(QDialog::Rejected);
        }
        d->show();
        d->grid()->setFocus();
        db::Query* q = d->OraQuery1();
        auto flip = [&](int type) {
            ASSERT_TRUE(q->locate(number, type)) << type;
            QTest::keyClick(d->grid(), Qt::Key_Space);
        };
        // At first each row shows its database state: members marked "+", free types "-".
        EXPECT_EQ(shown(q), QStringLiteral("2-,3+,4+,5+,7-"));
        // Flipping unmarks 3 and marks 2. The filter keeps the rows the database has outside the
        // group, 2 and 7, yet shows 2 with its new mark: "2+,7-". Flipping 7 under the filter and
        // then sorting gives "2+,7+". The stored group becomes 2,4,5,7: 3 leaves, while 4 and 5,
        // hidden by the filter, stay.
        flip(3);
        flip(2);
        d->pFilter()->trigger();
        afterFilter = shown(q);
        flip(7);
        d->pSort()->trigger();
        afterSort = shown(q);
        d->OkBtn()->click();
        return d->result();
    };
    g.w.acUpdTrnTypeInGroupExecute();
    EXPECT_EQ(runner.dialogs,
              QStringList({"TfmUpdTrnTypeInGroup", "gridtools::FilterDialog", "gridtools::SortDialog"}));
    EXPECT_EQ(afterFilter, QStringLiteral("2+,7-")) << "a choice made before the filter is shown with it";
    EXPECT_EQ(afterSort, QStringLiteral("2+,7+")) << "and one made under the filter survives the sort";
    EXPECT_EQ(members(2), QStringLiteral("2,4,5,7"))
        << "members the filter hid stay; the one taken out leaves";
    EXPECT_EQ(g.w.members()->recordCount(), 4);
}
