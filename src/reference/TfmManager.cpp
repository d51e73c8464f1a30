/*
 * Shows the managers with the emitents given to the current one below, and lets the user add or
 * delete managers, change a password, and give or take emitents. The managers query is the master
 * and mEmitents the detail, refilled through MasterDetailLink from the manager id. Each change
 * runs in InOneTransaction, against the TEV_UTILS package or the data module's stored procedures.
 * Afterwards the affected list is reread and, where a key is known, the cursor is put back on it
 * or on a neighbour. ActionsUpdate enables the commands according to whether a manager and an
 * emitent are current.
 */
#include "TfmManager.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "FormEnvironment.h"
#include "ManagerQueries.h"
#include "MasterDetailLink.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "OraError.h"
#include "Package.h"
#include "PortalCodec.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "ReferenceSupport.h"
#include "Session.h"
#include "SharedQueries.h"
#include "StoredProc.h"
#include "TdmMain.h"
#include "TfmManagerEdit.h"
#include "TfmSelectEmForManager.h"
#include "ui_TfmManager.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <optional>

using M = ManagerQueries::Managers;
using E = ManagerQueries::Emitents;
using F = ManagerQueries::FreeEmitents;

namespace {

QString name(const char* constant)
{
    return QString::fromLatin1(constant);
}

// Error codes that acAddManagerExecute answers with a message; any other code shows nothing.
constexpr int kUniqueKey = 1;
constexpr int kMandatoryMissing = 1400;

} // namespace

// Five commands. Each row gives the command name, caption and hint keys, icon name and handler,
// and mActions.create turns them into QActions that action() looks up by name.
const QList<framework::ActionRow<TfmManager>>& TfmManager::ActionRows()
{
    static const QList<framework::ActionRow<TfmManager>> rows = {
        {Cmd::acAddManager,
         u"vrstrAddAdmin",
         u"vrstrAddAdmin",
         "list-add",
         {},
         &TfmManager::acAddManagerExecute},
        {Cmd::acDelManager,
         u"vrstrDeleteAdmin",
         u"vrstrDeleteAdmin",
         "list-remove",
         {},
         &TfmManager::acDelManagerExecute},
        {Cmd::acEditPassword,
         u"vrstrEditPassword",
         u"vrstrEditPassword",
         "dialog-password",
         {},
         &TfmManager::acEditPasswordExecute},
        {Cmd::acAddEmitent,
         u"vrstrAddEmitent",
         u"vrstrAddEmitent",
         "list-add",
         {},
         &TfmManager::acAddEmitentExecute},
        {Cmd::acDelEmitent,
         u"vrstrDeleteEmitent",
         u"vrstrDeleteEmitent",
         "list-remove",
         {},
         &TfmManager::acDelEmitentExecute},
    };
    return rows;
}

TfmManager::TfmManager(TdmMain& dm, QWidget* owner)
    : TMainBaseForm(owner, dm.ActiveScheme(), dm.session()), mDm(dm), ui(std::make_unique<Ui::TfmManager>())
{
    setObjectName(QStringLiteral("fmManager"));
    mActions.create(this, ActionRows());

    // The managers list is the master: its id and stored name stay hidden, and a decoded copy of
    // the name is shown instead.
    db::Query* managersQuery = OraQuery1();
    managersQuery->setSql(M::sql());
    managersQuery->setMacro(QStringLiteral("ORDER"), QStringLiteral("ORDER BY"));
    managersQuery->setMacro(QStringLiteral("FIELD"), name(M::kDefaultOrder));
    managersQuery->defineField(name(M::kId)).setVisible(false);
    managersQuery->defineField(name(M::kName)).setVisible(false);
    reference::AddDecodedField(managersQuery, name(M::kNameShown), name(M::kName), 40);

    // The emitents query is owned by the form and filtered by the manager parameter, which the
    // link set up at the end of the constructor fills.
    mEmitents = new db::Query(this);
    mEmitents->setObjectName(QStringLiteral("oqEmitents"));
    mEmitents->setSql(E::sql());
    mEmitents->setMacro(QStringLiteral("order"), QStringLiteral("order by"));
    mEmitents->setMacro(QStringLiteral("field"), name(E::kDefaultOrder));
    mEmitents->paramByName(name(E::kManagerParam)).setDataType(db::DataType::Integer);
    for (const char* hidden : {E::kManagerParam, E::kId, E::kName})
        mEmitents->defineField(name(hidden)).setVisible(false);
    mEmitents->defineField(name(E::kNumber)).setDisplayWidth(10);
    mEmitents->defineField(name(E::kFilial)).setDisplayWidth(10);
    reference::AddDecodedField(mEmitents, name(E::kNameShown), name(E::kName), 30);

    // Package used to create and delete managers, change passwords and remove emitents; adding
    // emitents goes through the data module's stored procedures instead.
    mTevUtils = new db::Package(this);
    mTevUtils->setObjectName(QStringLiteral("TEV_UTILS"));
    mTevUtils->setPackageName(QStringLiteral("tev.TEV_UTILS"));

    ui->setupUi(ClientPanel());
    const std::pair<DBGrid*, db::Dataset*> grids[] = {{ui->grdManagers, managersQuery},
                                                      {ui->grdEmitents, mEmitents}};
    for (const auto& [grid, dataset] : grids) {
        // Both grids are read-only with whole-row selection.
        grid->setOptions(DBGrid::readOnlyOptions() | GridOption::RowSelect);
        grid->setDataset(dataset);
        grid->horizontalHeader()->setStretchLastSection(true);
    }
    ui->navManagers->setDataset(managersQuery);
    ui->navEmitents->setDataset(mEmitents);
    // The action buttons above each list; plain buttons, not a tool bar, so that no caption ever
    // hides behind an overflow arrow.
    const std::pair<QToolButton*, const char*> buttons[] = {{ui->btnAddManager, Cmd::acAddManager},
                                                            {ui->btnDelManager, Cmd::acDelManager},
                                                            {ui->btnEditPassword, Cmd::acEditPassword},
                                                            {ui->btnAddEmitent, Cmd::acAddEmitent},
                                                            {ui->btnDelEmitent, Cmd::acDelEmitent}};
    for (const auto& [button, command] : buttons)
        button->setDefaultAction(action(command));
    resize(1040, 520);

    // The link is made last, once both queries and their grids exist; it ties mEmitents' manager
    // parameter to the manager id column.
    SetMasterDataset(mEmitents, managersQuery);
    mLink =
        MasterDetailLink::reopenQuery(managersQuery, name(M::kId), mEmitents, name(E::kManagerParam), this);
}

TfmManager::~TfmManager() = default;

DBGrid* TfmManager::grdManagers() const
{
    return ui->grdManagers;
}

DBGrid* TfmManager::grdEmitents() const
{
    return ui->grdEmitents;
}

RecordNavigator* TfmManager::navManagers() const
{
    return ui->navManagers;
}

RecordNavigator* TfmManager::navEmitents() const
{
    return ui->navEmitents;
}

// Runs on every show and rereads the managers without relocating the cursor.
void TfmManager::FormShow()
{
    TMainBaseForm::FormShow();
    reopenManagers({});
}

void TfmManager::SetupCaptions()
{
    TMainBaseForm::SetupCaptions();
    setWindowTitle(lang::tr(u"vrstrManager"));
    const std::pair<QAction*, const char16_t*> records[] = {
        {pFirst(), u"rstrFirstRec"}, {pPrev(), u"rstrPriorRec"},       {pNext(), u"rstrNextRec"},
        {pLast(), u"rstrLastRec"},   {pRefresh(), u"rstrRefreshData"}, {pFind(), u"rstrFind"},
        {pSort(), u"rstrSort"},      {pFilter(), u"rstrFilter"},       {pReport(), u"rstrReport"}};
    for (const auto& [action, key] : records) {
        action->setText(lang::tr(key));
        action->setToolTip(lang::tr(key));
    }
    mActions.applyTexts();
    OkBtn()->setText(lang::tr(u"rstrExitShort"));
    OraQuery1()->defineField(name(M::kNameShown)).setDisplayLabel(lang::tr(u"rstrLogin"));
    mEmitents->defineField(name(E::kNumber)).setDisplayLabel(lang::tr(u"rstrEmitent"));
    mEmitents->defineField(name(E::kFilial)).setDisplayLabel(lang::tr(u"rstrBranch"));
    mEmitents->defineField(name(E::kNameShown)).setDisplayLabel(lang::tr(u"rstrName"));
    ui->grdManagers->setHint(lang::tr(u"vrstrManager"));
    ui->grdEmitents->setHint(lang::tr(u"rstrEmitent"));
    for (DBGrid* grid : {ui->grdManagers, ui->grdEmitents})
        grid->horizontalHeader()->viewport()->update();
}

void TfmManager::SetupNavigatorHints(RecordNavigator* navigator)
{
    navigator->setHints({lang::tr(u"rstrFirstRec"), lang::tr(u"rstrPriorRec"), lang::tr(u"rstrNextRec"),
                         lang::tr(u"rstrLastRec"), QString(), QString(), QString(), QString(), QString(),
                         lang::tr(u"rstrRefreshData")});
    navigator->setShowHints(true);
}

// Adding a manager is always allowed. The other manager commands need a current manager, and
// deleting an emitent also needs a current emitent.
void TfmManager::ActionsUpdate()
{
    TMainBaseForm::ActionsUpdate();
    const bool manager = hasManager();
    action(Cmd::acAddManager)->setEnabled(true);
    for (const char* cmd : {Cmd::acDelManager, Cmd::acEditPassword, Cmd::acAddEmitent})
        action(cmd)->setEnabled(manager);
    action(Cmd::acDelEmitent)->setEnabled(manager && hasEmitent());
}

bool TfmManager::hasManager() const
{
    return !currentManagerId().isNull();
}

// Each condition guards the next: an open, non-empty set with a current row whose id is not null.
bool TfmManager::hasEmitent() const
{
    return mEmitents->isOpen() && !mEmitents->isEmpty() && mEmitents->currentRow() >= 0 &&
           !mEmitents->value(name(E::kId)).isNull();
}

// Returns a null QVariant when there is no current manager row; hasManager and the callers treat
// that as no manager.
QVariant TfmManager::currentManagerId() const
{
    db::Query* q = OraQuery1();
    if (!q->isOpen() || q->isEmpty() || q->currentRow() < 0)
        return {};
    return q->value(name(M::kId));
}

// Picks the row to land on after the current one is deleted: the next row if there is one, else
// the previous, else null. With five rows and row 4 current it returns row 3's key; with row 2
// current, row 3's; with one row, null.
QVariant TfmManager::neighbourKey(db::Dataset* dataset, const QString& keyField)
{
    const int row = dataset->currentRow();
    const int column = dataset->fieldIndex(keyField);
    if (row < 0 || column < 0)
        return {};
    if (row + 1 < dataset->recordCount())
        return dataset->value(row + 1, column);
    if (row > 0)
        return dataset->value(row - 1, column);
    return {};
}

// Close and open reread the list from the database; locate runs only when a non-null id is given.
void TfmManager::reopenManagers(const QVariant& managerId)
{
    db::Query* q = OraQuery1();
    q->close();
    q->open();
    if (!managerId.isNull())
        q->locate(name(M::kId), managerId);
}

void TfmManager::reopenEmitents(const QVariant& emitentId)
{
    // refollow rereads the emitents of the current manager through the link before the row is
    // looked up.
    mLink->refollow();
    if (!emitentId.isNull() && mEmitents->isOpen())
        mEmitents->locate(name(E::kId), emitentId);
}

void TfmManager::acAddManagerExecute()
{
    // Add mode; the name and password are read only after the dialog was accepted.
    TfmManagerEdit dialog(this, GetShema(), GetSession());
    dialog.ensureCreated();
    dialog.setWindowTitle(lang::tr(u"vrstrAddAdmin"));
    dialog.setChangePasswordMode(false);
    if (framework::execModal(dialog) != QDialog::Accepted)
        return;
    const QString typed = dialog.managerName();
    const QString password = dialog.password();
    QVariant newId;
    try {
        reference::InOneTransaction(*GetSession(), [&] {
            // The stored name is escape-encoded and then trimmed, the third argument is left null,
            // and the new id is read back from the kNewIdParam parameter inside the same
            // transaction.
            mTevUtils->execProc(name(ManagerQueries::kCreateManager),
                                {EncodeUnicodeEscapes(typed).trimmed(), password, QVariant()});
            newId = mTevUtils->paramByName(name(ManagerQueries::kNewIdParam)).value();
        });
    } catch (const db::OraError& e) {
        // On refusal the list is reread at the manager that was current before the call. The two
        // known codes get their own messages, others pass silently, and the message shows the name
        // as typed.
        reopenManagers(currentManagerId());
        if (e.code() == kUniqueKey)
            lang::MessageDlgLang(lang::format(lang::tr(u"vrstrLoginExists"), {typed}),
                                 lang::MsgDlgType::Error, lang::mbOK);
        else if (e.code() == kMandatoryMissing)
            lang::MessageDlgLang(lang::tr(u"vrstrLoginIsEmpty"), lang::MsgDlgType::Error, lang::mbOK);
        return;
    }
    // Success: reread the list and make the new manager current.
    reopenManagers(newId);
}

void TfmManager::acEditPasswordExecute()
{
    if (!hasManager())
        return;
    // The id is taken before the dialog runs, so the change goes to the manager that was current
    // when the command started.
    const QVariant id = currentManagerId();
    TfmManagerEdit dialog(this, GetShema(), GetSession());
    dialog.ensureCreated();
    dialog.setWindowTitle(lang::tr(u"vrstrEditPassword"));
    dialog.setChangePasswordMode(true);
    dialog.setManagerName(OraQuery1()->asString(name(M::kNameShown)));
    if (framework::execModal(dialog) != QDialog::Accepted)
        return;
    const QString password = dialog.password();
    try {
        reference::InOneTransaction(*GetSession(), [&] {
            mTevUtils->execProc(name(ManagerQueries::kUpdatePassword), {id, password});
        });
    } catch (const db::OraError&) {
        lang::MessageDlgLang(lang::tr(u"vrstrChangePasswordError"), lang::MsgDlgType::Error, lang::mbOK);
    }
}

void TfmManager::acDelManagerExecute()
{
    if (!hasManager())
        return;
    // The name as the list shows it, not its stored escapes.
    const QString shown = OraQuery1()->asString(name(M::kNameShown));
    if (lang::MessageDlgLang(lang::format(lang::tr(u"vrstrDeleteLogin"), {shown}), lang::MsgDlgType::Warning,
                             lang::mbOK | lang::mbCancel) != lang::mrOk)
        return;
    const QVariant id = currentManagerId();
    // The neighbour is taken before deleting, while the row is still in the list.
    const QVariant back = neighbourKey(OraQuery1(), name(M::kId));
    try {
        reference::InOneTransaction(*GetSession(),
                                    [&] { mTevUtils->execProc(name(ManagerQueries::kDeleteManager), {id}); });
    } catch (const db::OraError&) {
        // Silent: the list below shows what the portal holds.
    }
    // The list is reread at the neighbour whether or not the delete went through.
    reopenManagers(back);
}

// Base message alone for an empty reason; otherwise the base, a newline and the reason.
QString TfmManager::AddEmitentsErrorText(const QString& reason)
{
    QString text = lang::tr(u"tevstrErrorWhileAdding");
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

void TfmManager::acAddEmitentExecute()
{
    if (!hasManager())
        return;
    const QVariant managerId = currentManagerId();
    // The free-emitents procedure belongs to the data module and is shared, so it is closed on
    // every path out of this block, including a rethrown error.
    db::StoredProc* freeList = mDm.queries().ospGetFreeEmitent;
    QList<QVariant> chosen;
    bool accepted = false;
    // Closing the list and reading the manager's emitents again may fail themselves (a lost
    // connection), so they run here in the open, never while an error is on its way.
    try {
        freeList->close();
        freeList->setParam(name(F::kManagerParam), managerId);
        freeList->open();
        TfmSelectEmForManager choice(freeList, this);
        choice.ensureCreated();
        accepted = framework::execModal(choice) == QDialog::Accepted;
        if (accepted) {
            // Rows whose choice field holds 1 are collected; null or any other value means not
            // chosen. For example, marks 1, null, 0, 1 pick the first and fourth ids.
            const int tick = freeList->fieldIndex(name(F::kChoice));
            const int key = freeList->fieldIndex(name(F::kId));
            for (int row = 0; row < freeList->recordCount(); ++row) {
                const QVariant mark = freeList->value(row, tick);
                if (!mark.isNull() && mark.toInt() == 1)
                    chosen << freeList->value(row, key);
            }
        }
    } catch (...) {
        freeList->close();
        throw;
    }
    freeList->close();

    // Holds the refusal message when the database refused the add but the connection is still up.
    std::optional<QString> refusal;
    if (accepted) {
        db::StoredProc* give = mDm.queries().ospAddEmForManager;
        try {
            // All of them or none: a refusal in the middle takes back those given before it.
            reference::InOneTransaction(*GetSession(), [&] {
                // With nothing chosen, the loop makes no call.
                for (const QVariant& emitentId : chosen) {
                    give->setParam(name(F::kManagerParam), managerId);
                    give->setParam(name(F::kEmitentParam), emitentId);
                    give->execProc();
                }
            });
        } catch (const db::OraError& e) {
            // Without the connection nothing can be read again: the usual connection message.
            if (!GetSession()->connected())
                throw;
            refusal = e.message();
        }
    }
    // Whatever happened, the list shows what the portal holds (another console may have given some).
    reopenEmitents({});
    if (!refusal)
        return;
    // The refusal is shown through the message presenter with a single OK button.
    lang::MessageRequest box;
    box.text = AddEmitentsErrorText(*refusal);
    box.owner = this;
    box.buttons = {{lang::mrOk, lang::tr(u"rstrOk")}};
    lang::messagePresenter().show(box);
}

void TfmManager::acDelEmitentExecute()
{
    if (!hasManager() || !hasEmitent())
        return;
    const QVariant managerId = currentManagerId();
    const QVariant id = mEmitents->value(name(E::kId));
    // The neighbour is taken before deleting, so the reread list lands next to the removed
    // emitent; a failed delete is not reported.
    const QVariant back = neighbourKey(mEmitents, name(E::kId));
    try {
        reference::InOneTransaction(*GetSession(), [&] {
            mTevUtils->execProc(name(ManagerQueries::kDeleteEmitent), {managerId, id});
        });
    } catch (const db::OraError&) {
        // Silent: the list below shows what the portal holds.
    }
    reopenEmitents(back);
}

namespace reference {

// The window lives on the stack: it is built, created, run modally and destroyed on return.
void ShowManagers(QWidget* owner, TdmMain& dm)
{
    TfmManager window(dm, owner);
    window.ensureCreated();
    framework::execModal(window);
}

} // namespace reference
