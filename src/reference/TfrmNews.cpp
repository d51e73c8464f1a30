/*
 * A modal window that lists news items in one grid and, in a second grid, the groups bound to the
 * current item, kept in step by a MasterDetailLink that feeds the current item's id into the
 * groups query. Every write goes through a TEV_UTILS package procedure inside
 * reference::InOneTransaction. After each write the list is reopened and the cursor is placed on a
 * chosen id. Headline and body are written in EncodeUnicodeEscapes form and shown through added
 * decoded fields. Database errors are caught and shown to the user, never rethrown.
 */
#include "TfrmNews.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "DbHelpers.h"
#include "MasterDetailLink.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "NewsQueries.h"
#include "OraError.h"
#include "Package.h"
#include "PortalCodec.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "ReferenceSupport.h"
#include "SharedQueries.h"
#include "StoredProc.h"
#include "TdmMain.h"
#include "TfmEditGroupForNews.h"
#include "TfmNewsEdit.h"
#include "TfmSelectGroupForNews.h"
#include "ui_TfrmNews.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>

using N = NewsQueries::News;
using NG = NewsQueries::NewsGroups;
using GL = NewsQueries::GroupList;

namespace {

// Turns a Latin-1 field-name constant into the QString that the query and grid calls take.
QString name(const char* field)
{
    return QString::fromLatin1(field);
}

// Wraps a translated word, passed through QuoteSqlText, in single quotes so that it can stand as
// an SQL literal inside a query macro.
QString sqlText(const char16_t* key)
{
    return QLatin1Char('\'') + QuoteSqlText(lang::tr(key)) + QLatin1Char('\'');
}

} // namespace

const QList<framework::ActionRow<TfrmNews>>& TfrmNews::ActionRows()
{
    // Built on first use and shared by every instance. Each row joins a command name, a text key,
    // an icon name and the handler that the action runs.
    static const QList<framework::ActionRow<TfrmNews>> rows = {
        {Cmd::acAddNews, u"vrstrAddNews", {}, "list-add", {}, &TfrmNews::acAddNewsExecute},
        {Cmd::acEditNews, u"vrstrEditNews", {}, "document-edit", {}, &TfrmNews::acEditNewsExecute},
        {Cmd::acDeleteNews, u"vrstrDeleteNews", {}, "list-remove", {}, &TfrmNews::acDeleteNewsExecute},
        {Cmd::acSelectGroup, u"vrstrSelectGroup", {}, "system-users", {}, &TfrmNews::acSelectGroupExecute},
    };
    return rows;
}

TfrmNews::TfrmNews(TdmMain& dm, QWidget* owner)
    : TfmMainTEV(owner), mDm(dm), ui(std::make_unique<Ui::TfrmNews>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmNews"));
    mActions.create(this, ActionRows());

    mNews = new db::Query(this);
    mNews->setObjectName(QStringLiteral("oqNews"));
    mNews->setSql(N::sql());
    // The order is date first and then id, so items sharing a date still come back in a fixed
    // order.
    mNews->setMacro(QStringLiteral("ORDER"), QStringLiteral("ORDER BY"));
    mNews->setMacro(QStringLiteral("FIELD"), QStringLiteral("date_news, news_id"));
    // The raw columns stay hidden. The grid shows the decoded headline, the date and the
    // visibility text in their place.
    for (const char* hidden : {N::kId, N::kHeadline, N::kBody, N::kVisibility})
        mNews->defineField(name(hidden)).setVisible(false);
    mNews->defineField(name(N::kDate)).setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    // The decoded headline column is derived from the raw headline field and takes a display width
    // of 34.
    reference::AddDecodedField(mNews, name(N::kHeadlineShown), name(N::kHeadline), 34);
    mNews->defineField(name(N::kDate)).setDisplayWidth(16);
    mNews->defineField(name(N::kVisibilityText)).setDisplayWidth(12);
    reference::AddDecodedField(mNews, name(N::kBodyShown), name(N::kBody));
    mNews->defineField(name(N::kBodyShown)).setVisible(false);

    mGroups = new db::Query(this);
    mGroups->setObjectName(QStringLiteral("oqNewsGroups"));
    mGroups->setSql(NG::sql());
    mGroups->setMacro(QStringLiteral("ORDER"), QStringLiteral("ORDER BY"));
    mGroups->setMacro(QStringLiteral("FIELD"), QStringLiteral("group_id"));
    // The news-id parameter is typed Integer, because the link fills it from the current item's
    // id.
    mGroups->paramByName(name(NG::kNewsParam)).setDataType(db::DataType::Integer);
    for (const char* hidden : {NG::kNewsId, NG::kGroupId, NG::kName})
        mGroups->defineField(name(hidden)).setVisible(false);
    reference::AddDecodedField(mGroups, name(NG::kNameShown), name(NG::kName), 40);

    // Every write passes through this package: create_news, upd_news, del_news and
    // BIND_GROUP_TO_NEWS.
    mTevUtils = new db::Package(this);
    mTevUtils->setObjectName(QStringLiteral("TEV_UTILS"));
    mTevUtils->setPackageName(QStringLiteral("TEV.TEV_UTILS"));

    mActions.addTo(ui->tbNews, {Cmd::acAddNews, Cmd::acEditNews, Cmd::acDeleteNews});
    ui->DBNavigator1->setDataset(mNews);
    DBGrid* newsGrid = ui->grdNews;
    newsGrid->setFamily(DBGrid::Family::Unicode);
    newsGrid->setOptions(DBGrid::readOnlyOptions() | GridOption::RowSelect);
    newsGrid->setDataset(mNews);
    newsGrid->horizontalHeader()->setStretchLastSection(true);
    newsGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The separator keeps the item commands apart from the grid tools that are appended to the
    // same context menu.
    mActions.addTo(newsGrid,
                   {Cmd::acAddNews, Cmd::acEditNews, Cmd::acDeleteNews, framework::ActionTable::kSeparator});
    gridActions().addTo(newsGrid, {TfmMainTEV::Cmd::acFind, TfmMainTEV::Cmd::acSort,
                                   TfmMainTEV::Cmd::acFilter, TfmMainTEV::Cmd::acReport});

    mActions.addTo(ui->tbGroups, {Cmd::acSelectGroup});
    DBGrid* groupsGrid = ui->grdGroups;
    groupsGrid->setFamily(DBGrid::Family::Unicode);
    groupsGrid->setOptions(DBGrid::readOnlyOptions() | GridOption::RowSelect);
    groupsGrid->setDataset(mGroups);
    groupsGrid->horizontalHeader()->setStretchLastSection(true);
    groupsGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    mActions.addTo(groupsGrid, {Cmd::acSelectGroup});

    ui->splNews->setStretchFactor(0, 3);
    ui->splNews->setStretchFactor(1, 2);
    ui->splNews->setSizes({640, 340});
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);

    fSetSession(this, mDm.session());
    fSetShema(this, mDm.ActiveScheme());
    // Ties the groups query's news parameter to the id field of the current news row.
    mLink = MasterDetailLink::reopenQuery(mNews, name(N::kId), mGroups, name(NG::kNewsParam), this);
    // A double-click goes through the action, so it runs the same handler as the toolbar and the
    // context menu.
    connect(ui->grdNews, &QAbstractItemView::doubleClicked, this,
            [this] { action(Cmd::acEditNews)->trigger(); });
    connect(ui->grdGroups, &QAbstractItemView::doubleClicked, this,
            [this] { action(Cmd::acSelectGroup)->trigger(); });
    ensureCreated();
}

TfrmNews::~TfrmNews() = default;

DBGrid* TfrmNews::grdNews() const
{
    return ui->grdNews;
}

DBGrid* TfrmNews::grdGroups() const
{
    return ui->grdGroups;
}

void TfrmNews::SetupCaptions()
{
    TfmMainTEV::SetupCaptions();
    setWindowTitle(lang::tr(u"vrstrNews"));
    mActions.applyTexts();
    ui->btnClose->setText(lang::tr(u"rstrClose"));
    // The Yes and No macros get the translated words as quoted SQL literals. This lets the query's
    // SQL produce those words in the interface language.
    mNews->setMacro(name(N::kYesMacro), sqlText(u"rstrYes"));
    mNews->setMacro(name(N::kNoMacro), sqlText(u"rstrNo"));
    mNews->defineField(name(N::kDate)).setDisplayLabel(lang::tr(u"vrstrDate"));
    mNews->defineField(name(N::kHeadlineShown)).setDisplayLabel(lang::tr(u"vrstrHeadline"));
    mNews->defineField(name(N::kVisibilityText)).setDisplayLabel(lang::tr(u"vrstrCardholderVisibility"));
    mGroups->defineField(name(NG::kNameShown)).setDisplayLabel(lang::tr(u"vrstrGroupName"));
    // Only date, headline and visibility text become grid columns, in that order.
    ui->grdNews->setColumns({{name(N::kDate), {}, 0, true},
                             {name(N::kHeadlineShown), {}, 0, true},
                             {name(N::kVisibilityText), {}, 0, true}});
    ui->grdNews->setHint(lang::tr(u"vrstrNews"));
    ui->grdGroups->setHint(lang::tr(u"vrstrGroupName"));
}

void TfrmNews::FormShow()
{
    // On the first show the query is still closed, so a null id is passed. On later shows the
    // current item is found again after the reread.
    reopenNews(mNews->isOpen() && !mNews->isEmpty() ? mNews->value(name(N::kId)) : QVariant());
    ui->grdNews->setFocus();
}

void TfrmNews::ActionsUpdate()
{
    // Edit, delete and group selection need a current item. Adding is left enabled at all times.
    const bool rows = hasNews();
    for (const char* cmd : {Cmd::acEditNews, Cmd::acDeleteNews, Cmd::acSelectGroup})
        action(cmd)->setEnabled(rows);
}

bool TfrmNews::hasNews() const
{
    // The currentRow check covers an open, non-empty set that has no current row.
    return mNews->isOpen() && !mNews->isEmpty() && mNews->currentRow() >= 0;
}

void TfrmNews::reopenNews(const QVariant& newsId)
{
    mNews->close();
    mNews->open();
    if (!newsId.isNull())
        mNews->locate(name(N::kId), newsId);
}

void TfrmNews::acAddNewsExecute()
{
    TfmNewsEdit dialog(true, this);
    if (framework::execModal(dialog) != QDialog::Accepted)
        return;
    // The id stays null when the procedure fails, so the reread does not look for any item.
    QVariant id;
    try {
        reference::InOneTransaction(*mDm.session(), [&] {
            // The empty fifth argument stands in the place of P_NEWS_ID, which is read back right
            // after the call, inside the same transaction. Visibility is sent as 1 or 0.
            mTevUtils->execProc(QStringLiteral("create_news"),
                                {EncodeUnicodeEscapes(dialog.headline()), dialog.newsDate(),
                                 EncodeUnicodeEscapes(dialog.body()), dialog.cardholderVisibility() ? 1 : 0,
                                 QVariant()});
            id = mTevUtils->paramByName(QStringLiteral("P_NEWS_ID")).value();
        });
    } catch (const db::OraError& error) {
        lang::MessageDlgLang(lang::tr(u"vrstrErrorAddNews") + QStringLiteral("\n\n") + error.message(),
                             lang::MsgDlgType::Error, lang::mbOK);
    }
    // The list is reread on success and on failure alike. On success the new item becomes current.
    reopenNews(id);
}

void TfrmNews::acEditNewsExecute()
{
    if (!hasNews())
        return;
    // The stored forms are kept next to their decoded forms, so that untouched texts can be
    // written back byte for byte below.
    const QVariant id = mNews->value(name(N::kId));
    const QString storedHeadline = mNews->asString(name(N::kHeadline));
    const QString storedBody = mNews->asString(name(N::kBody));
    const QString oldHeadline = DecodeUnicodeEscapes(storedHeadline);
    const QString oldBody = DecodeUnicodeEscapes(storedBody);
    TfmNewsEdit dialog(false, this);
    dialog.setNews(oldHeadline, mNews->value(name(N::kDate)).toDateTime(), oldBody,
                   mNews->asInteger(name(N::kVisibility)) != 0);
    // A dialog that was cancelled, or accepted with no change, writes nothing and leaves the list
    // as it is.
    if (framework::execModal(dialog) != QDialog::Accepted || !dialog.isChanged())
        return;
    // A text nobody edited goes back as it was stored, escapes included.
    const QString headline =
        dialog.headline() == oldHeadline ? storedHeadline : EncodeUnicodeEscapes(dialog.headline());
    const QString body = dialog.body() == oldBody ? storedBody : EncodeUnicodeEscapes(dialog.body());
    try {
        reference::InOneTransaction(*mDm.session(), [&] {
            // The date and the visibility are always taken from the dialog. Only the two texts may
            // be passed through unchanged.
            mTevUtils->execProc(QStringLiteral("upd_news"), {id, headline, dialog.newsDate(), body,
                                                             dialog.cardholderVisibility() ? 1 : 0});
        });
    } catch (const db::OraError& error) {
        lang::MessageDlgLang(lang::tr(u"vrstrErrorEditNews") + QStringLiteral("\n\n") + error.message(),
                             lang::MsgDlgType::Error, lang::mbOK);
    }
    // The list is reread even after an error, so it shows what the database actually holds.
    reopenNews(id);
}

void TfrmNews::acDeleteNewsExecute()
{
    if (!hasNews())
        return;
    // The confirmation shows the decoded headline under the question. Anything but OK cancels.
    const QString headline = DecodeUnicodeEscapes(mNews->asString(name(N::kHeadline)));
    if (lang::MessageDlgLang(lang::tr(u"vrstrDeleteNewsQuestion") + QStringLiteral("\n\n") + headline,
                             lang::MsgDlgType::Warning, lang::mbOK | lang::mbCancel) != lang::mrOk)
        return;
    const QVariant id = mNews->value(name(N::kId));
    // Afterwards the item that followed, or the one before when this was the last.
    const int row = mNews->currentRow();
    const int idColumn = mNews->fieldIndex(name(N::kId));
    QVariant next;
    // The neighbour ids are read before the delete, because the reread drops the row. With 5 rows,
    // deleting row 4 picks row 3's id. Deleting the only row leaves next null.
    if (row + 1 < mNews->recordCount())
        next = mNews->value(row + 1, idColumn);
    else if (row > 0)
        next = mNews->value(row - 1, idColumn);
    try {
        reference::InOneTransaction(*mDm.session(),
                                    [&] { mTevUtils->execProc(QStringLiteral("del_news"), {id}); });
    } catch (const db::OraError&) {
        // Rolled back; the list shows the item still there.
        next = id;
    }
    reopenNews(next);
}

bool TfrmNews::applyBinding(int newsId)
{
    // The group list is shared through the data module. A pending edit is posted, so the last tick
    // is among the rows read below.
    db::StoredProc* list = mDm.queries().ospGetGroupList;
    if (list->isEditing())
        list->post();
    const int groupColumn = list->fieldIndex(name(GL::kGroupId));
    const int checkColumn = list->fieldIndex(name(GL::kCheck));
    try {
        // Every group with its state, bound or not: one change as a whole.
        reference::InOneTransaction(*mDm.session(), [&] {
            // The filter is lifted so that hidden rows are sent too. It is restored both on
            // success and before the rethrow.
            const bool filtered = list->isFiltered();
            list->setFiltered(false);
            try {
                // A check value of 1 binds the group. Any other value, null included, sends 0 and
                // unbinds it.
                for (int row = 0; row < list->recordCount(); ++row)
                    mTevUtils->execProc(QStringLiteral("BIND_GROUP_TO_NEWS"),
                                        {newsId, list->value(row, groupColumn),
                                         list->value(row, checkColumn).toInt() == 1 ? 1 : 0});
            } catch (...) {
                list->setFiltered(filtered);
                throw;
            }
            list->setFiltered(filtered);
        });
    } catch (const db::OraError& error) {
        // On failure the groups pane is reloaded to show what is really stored, the message is
        // shown, and false goes back to the caller.
        mLink->refollow();
        lang::ShowMsgBox(this, error.message(), 1);
        return false;
    }
    return true;
}

void TfrmNews::acSelectGroupExecute()
{
    if (!hasNews())
        return;
    // The list is reopened for this item before the dialog is built, so the dialog starts with
    // this item's groups and their ticks.
    const QVariant id = mNews->value(name(N::kId));
    db::StoredProc* list = mDm.queries().ospGetGroupList;
    list->close();
    list->setParam(name(GL::kNewsParam), id);
    list->open();
    TfmSelectGroupForNews dialog(mDm, this);
    // The id is captured by reference. This holds because the dialog runs modally and ends before
    // this function returns.
    dialog.setApply([this, &id] { return applyBinding(id.toInt()); });
    framework::execModal(dialog);
    // The groups pane is reloaded whatever the dialog's result, since bindings may have been
    // applied from inside it.
    mLink->refollow();
}

namespace reference {

// The window lives on the stack for the modal run and is destroyed when that run returns.
void ShowNews(QWidget* owner, TdmMain& dm)
{
    TfrmNews window(dm, owner);
    framework::execModal(window);
}

void ShowEditGroupForNews(QWidget* owner, TdmMain& dm)
{
    TfmEditGroupForNews window(dm, owner);
    framework::execModal(window);
}

} // namespace reference
