/*
 * Manages transaction groups: the groups in one language on top (`OraQuery1`), and the member
 * transaction types of the current group below. A `MasterDetailLink` calls `followGroup` each time
 * the current group changes. That call refreshes the members and a label counting free types: red
 * when above zero, green otherwise. Every write goes through the tev.TEV_UTILS package inside
 * `reference::InOneTransaction`. After the write, `reopenGroups` fetches the groups again and
 * moves back to the affected id.
 */
#include "TfmTransactionGroups.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "MasterDetailLink.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "Package.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "ReferenceQueries.h"
#include "ReferenceSupport.h"
#include "Session.h"
#include "TfmEditString.h"
#include "TfmUpdTrnTypeInGroup.h"
#include "TfrmPhraseTranslate.h"
#include "WebLanguages.h"
#include "ui_TfmTransactionGroups.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

using G = ReferenceQueries::Groups;
using M = ReferenceQueries::Members;

namespace {

// Turns a Latin-1 field constant into a `QString`.
QString name(const char* field)
{
    return QString::fromLatin1(field);
}

} // namespace

const QList<framework::ActionRow<TfmTransactionGroups>>& TfmTransactionGroups::ActionRows()
{
    // Each action is bound to a member handler. `ActionsUpdate` decides which actions can be used
    // at the moment.
    static const QList<framework::ActionRow<TfmTransactionGroups>> rows = {
        {Cmd::acInsTrnTypeGroup,
         u"rstrAdd",
         {},
         "list-add",
         {},
         &TfmTransactionGroups::acInsTrnTypeGroupExecute},
        {Cmd::acUpdTrnTypeGroup,
         u"rstrChange",
         {},
         "document-edit",
         {},
         &TfmTransactionGroups::acUpdTrnTypeGroupExecute},
        {Cmd::acDelTrnTypeGroup,
         u"rstrDelete",
         {},
         "list-remove",
         {},
         &TfmTransactionGroups::acDelTrnTypeGroupExecute},
        // The key has two entries; this caption is the second (SetupCaptions).
        {Cmd::acEditTranslations,
         {},
         {},
         "preferences-desktop-locale",
         {},
         &TfmTransactionGroups::acEditTranslationsExecute},
        {Cmd::acUpdTrnTypeInGroup,
         u"rstrChange",
         {},
         "document-edit",
         {},
         &TfmTransactionGroups::acUpdTrnTypeInGroupExecute},
    };
    return rows;
}

TfmTransactionGroups::TfmTransactionGroups(QWidget* owner, const QString& shema, db::Session* session,
                                           int languageId)
    : TMainBaseForm(owner, shema, session), mLanguageId(languageId),
      ui(std::make_unique<Ui::TfmTransactionGroups>())
{
    setObjectName(QStringLiteral("fmTransactionGroups"));
    mActions.create(this, ActionRows());

    // The groups dataset is the base form's `OraQuery1`. The language parameter is set again on
    // every `reopenGroups`.
    db::Query* groupsQuery = OraQuery1();
    groupsQuery->setSql(G::sql());
    groupsQuery->paramByName(name(G::kLangParam)).setDataType(db::DataType::Integer);
    groupsQuery->defineField(name(G::kId)).setVisible(false);
    groupsQuery->defineField(name(G::kName)).setVisible(false);
    // The raw group name stays hidden; the grid shows the decoded copy, 60 characters wide.
    reference::AddDecodedField(groupsQuery, name(G::kNameShown), name(G::kName), 60);

    mMembers = new db::Query(this);
    mMembers->setObjectName(QStringLiteral("oqMembers"));
    mMembers->setSql(M::sql());
    mMembers->paramByName(name(M::kLangParam)).setDataType(db::DataType::Integer);
    mMembers->paramByName(name(M::kGroupParam)).setDataType(db::DataType::Integer);
    mMembers->defineField(name(M::kNumber)).setVisible(false);
    mMembers->defineField(name(M::kName)).setVisible(false);
    reference::AddDecodedField(mMembers, name(M::kNameShown), name(M::kName), 60);

    mFreeQuery = new db::Query(this);
    mFreeQuery->setObjectName(QStringLiteral("oqFreeTypes"));
    mFreeQuery->setSql(ReferenceQueries::FreeTypes::sql());

    mTevUtils = new db::Package(this);
    mTevUtils->setObjectName(QStringLiteral("TEV_UTILS"));
    mTevUtils->setPackageName(QStringLiteral("tev.TEV_UTILS"));

    // The generated widgets go into the base form's client panel, not onto the form itself.
    ui->setupUi(ClientPanel());
    mActions.addTo(ui->tbGroups, {Cmd::acInsTrnTypeGroup, Cmd::acUpdTrnTypeGroup, Cmd::acDelTrnTypeGroup,
                                  Cmd::acEditTranslations});
    ui->DBNavigator1->setDataset(groupsQuery);
    mActions.addTo(ui->tbMembers, {Cmd::acUpdTrnTypeInGroup});
    const std::pair<DBGrid*, db::Dataset*> grids[] = {{ui->grdGroups, groupsQuery},
                                                      {ui->grdMembers, mMembers}};
    for (const auto& [grid, dataset] : grids) {
        grid->setOptions(DBGrid::readOnlyOptions() | GridOption::RowSelect);
        grid->setDataset(dataset);
        grid->horizontalHeader()->setStretchLastSection(true);
    }
    resize(640, 560);

    // Must be created after the members query exists, because `followGroup` reads it whenever the
    // current group changes.
    mLink = new MasterDetailLink(
        groupsQuery, name(G::kId), [this](const QVariant& id) { followGroup(id); }, this);
    // A double click goes through the action, the same path the toolbar button uses.
    connect(ui->grdGroups, &QAbstractItemView::doubleClicked, this,
            [this] { action(Cmd::acUpdTrnTypeGroup)->trigger(); });
    connect(ui->grdMembers, &QAbstractItemView::doubleClicked, this,
            [this] { action(Cmd::acUpdTrnTypeInGroup)->trigger(); });
}

TfmTransactionGroups::~TfmTransactionGroups() = default;

QCheckBox* TfmTransactionGroups::chkUseInWeb() const
{
    return ui->chkUseInWeb;
}

DBGrid* TfmTransactionGroups::grdGroups() const
{
    return ui->grdGroups;
}

DBGrid* TfmTransactionGroups::grdMembers() const
{
    return ui->grdMembers;
}

QLabel* TfmTransactionGroups::lblFreeTypes() const
{
    return ui->lblFreeTypes;
}

bool TfmTransactionGroups::useInWeb() const
{
    return ui->chkUseInWeb->isChecked();
}

void TfmTransactionGroups::setUseInWeb(bool on)
{
    ui->chkUseInWeb->setChecked(on);
}

QString TfmTransactionGroups::freeTypesText(int count)
{
    // A positive count is formatted into the message; zero or less gives the other text.
    if (count > 0)
        return lang::format(lang::tr(u"vrstrTrGrNotLinkedTrn"), {count});
    return lang::tr(u"vrstrTrGrAllTrnLinked");
}

QColor TfmTransactionGroups::freeTypesColour(int count)
{
    return count > 0 ? QColor(Qt::darkRed) : QColor(Qt::darkGreen);
}

void TfmTransactionGroups::FormShow()
{
    TMainBaseForm::FormShow();
    // An empty id leaves the cursor on the first group after the groups are opened.
    reopenGroups({});
}

void TfmTransactionGroups::SetupCaptions()
{
    TMainBaseForm::SetupCaptions();
    setWindowTitle(lang::tr(u"vrstrTransactionGroups"));
    mActions.applyTexts();
    const QString translations = lang::catalogueText(u"vrstrEditTranslation", 1);
    action(Cmd::acEditTranslations)->setText(translations);
    action(Cmd::acEditTranslations)->setToolTip(translations);
    OkBtn()->setText(lang::tr(u"rstrExitShort"));
    ui->chkUseInWeb->setText(lang::tr(u"vrstrTrGrUseInWeb"));
    OraQuery1()->defineField(name(G::kNameShown)).setDisplayLabel(lang::tr(u"vrstrTrGrName"));
    mMembers->defineField(name(M::kNameShown)).setDisplayLabel(lang::tr(u"vrstrTrGrTrnType"));
    ui->grdGroups->setHint(lang::tr(u"vrstrTransactionGroups"));
    ui->grdMembers->setHint(lang::tr(u"vrstrTrGrTrnType"));
    // The label is rebuilt from the stored count so that a language change keeps the last number.
    ui->lblFreeTypes->setText(freeTypesText(mFreeCount));
}

void TfmTransactionGroups::ActionsUpdate()
{
    TMainBaseForm::ActionsUpdate();
    // Everything except adding needs a current group.
    const bool rows = hasGroups();
    for (const char* cmd :
         {Cmd::acUpdTrnTypeGroup, Cmd::acDelTrnTypeGroup, Cmd::acEditTranslations, Cmd::acUpdTrnTypeInGroup})
        action(cmd)->setEnabled(rows);
}

bool TfmTransactionGroups::hasGroups() const
{
    return OraQuery1()->isOpen() && !OraQuery1()->isEmpty() && OraQuery1()->currentRow() >= 0;
}

int TfmTransactionGroups::currentGroupId() const
{
    // Only meaningful when `hasGroups()` is true; every handler checks that before calling.
    return int(OraQuery1()->asInteger(name(G::kId)));
}

void TfmTransactionGroups::followGroup(const QVariant& groupId)
{
    // The members are always closed, so an empty group selection (null id) leaves the members grid
    // empty.
    mMembers->close();
    if (!groupId.isNull()) {
        mMembers->setParam(name(M::kLangParam), mLanguageId);
        mMembers->setParam(name(M::kGroupParam), groupId);
        mMembers->open();
    }
    // Without a connected session, the free-type count and the label keep their previous values.
    if (!GetSession() || !GetSession()->connected())
        return;
    mFreeQuery->close();
    mFreeQuery->open();
    // The query returns a single count; it is read and then the query is closed straight away.
    mFreeCount = int(mFreeQuery->asInteger(name(ReferenceQueries::FreeTypes::kCount)));
    mFreeQuery->close();
    ui->lblFreeTypes->setText(freeTypesText(mFreeCount));
    QPalette palette = ui->lblFreeTypes->palette();
    palette.setColor(QPalette::WindowText, freeTypesColour(mFreeCount));
    ui->lblFreeTypes->setPalette(palette);
}

void TfmTransactionGroups::reopenGroups(const QVariant& groupId)
{
    db::Query* q = OraQuery1();
    q->close();
    q->setParam(name(G::kLangParam), mLanguageId);
    q->open();
    // With a null id the cursor stays where opening the query puts it.
    if (!groupId.isNull())
        q->locate(name(G::kId), groupId);
}

void TfmTransactionGroups::acInsTrnTypeGroupExecute()
{
    QString text;
    if (EditStringDialog(lang::tr(u"vrstrTrGrName"), kMaxNameLength, text, this) != lang::mrOk)
        return;
    QVariant id;
    // The new group's id is read from the package's p_group_id parameter inside the same
    // transaction. The id then moves the cursor to the new row.
    reference::InOneTransaction(*GetSession(), [&] {
        mTevUtils->execProc(QStringLiteral("ins_trntype_group"), {text, mLanguageId, QVariant()});
        id = mTevUtils->paramByName(QStringLiteral("p_group_id")).value();
    });
    reopenGroups(id);
}

void TfmTransactionGroups::acUpdTrnTypeGroupExecute()
{
    if (!hasGroups())
        return;
    // The id is taken before the dialog, because reopening the groups moves the cursor.
    const int id = currentGroupId();
    // The edit starts from the raw stored name, not the decoded display column.
    QString text = OraQuery1()->asString(name(G::kName));
    if (EditStringDialog(lang::tr(u"vrstrTrGrName"), kMaxNameLength, text, this) != lang::mrOk)
        return;
    reference::InOneTransaction(*GetSession(), [&] {
        mTevUtils->execProc(QStringLiteral("upd_trntype_group"), {id, text, mLanguageId});
    });
    reopenGroups(id);
    // After the rename, the translations editor opens for the same group.
    acEditTranslationsExecute();
}

void TfmTransactionGroups::acDelTrnTypeGroupExecute()
{
    if (!hasGroups())
        return;
    // Only an OK answer goes on to delete.
    if (lang::MessageDlgLang(lang::tr(u"vrstrTRGrConfirmDel"), lang::MsgDlgType::Confirmation,
                             lang::mbOK | lang::mbCancel) != lang::mrOk)
        return;
    const int id = currentGroupId();
    reference::InOneTransaction(*GetSession(),
                                [&] { mTevUtils->execProc(QStringLiteral("del_trntype_group"), {id}); });
    reopenGroups({});
}

void TfmTransactionGroups::acEditTranslationsExecute()
{
    if (!hasGroups())
        return;
    const int id = currentGroupId();
    ShowPhraseTranslation(this, GetSession(), GetShema(), ptTransactionGroup, id);
    // Reopened so that translated names show at once, then placed back on the same group.
    reopenGroups(id);
}

void TfmTransactionGroups::acUpdTrnTypeInGroupExecute()
{
    if (!hasGroups())
        return;
    const int id = currentGroupId();
    TfmUpdTrnTypeInGroup dialog(this, GetShema(), GetSession(), id, mLanguageId);
    // The dialog's widgets are created before `execModal` runs it.
    dialog.ensureCreated();
    if (framework::execModal(dialog) != QDialog::Accepted)
        return;
    const QList<int> chosen = dialog.chosenTypes();
    // Detaching and attaching again is one change: a failure in the middle leaves the group as it was.
    reference::InOneTransaction(*GetSession(), [&] {
        mTevUtils->execProc(QStringLiteral("del_trntype_in_group"), {id});
        for (int type : chosen)
            mTevUtils->execProc(QStringLiteral("ins_trntype_in_group"), {id, type});
    });
    // Runs `followGroup` again for the current group, so the members and the free-type count show
    // the new membership.
    mLink->refollow();
}
