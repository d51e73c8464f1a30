/*
 * Builds a data window around a session and schema, binds each data-access component it owns to
 * them, and runs its creation in a fixed order inside DoCreate. Set-up works through a registry of
 * component groups: handlers are registered per QMetaObject class, each component the window owns
 * is sorted into every group whose class it inherits, each group's handlers run over their group,
 * and then the handlers are dropped. mReady is set when DoCreate ends by any path, and closing
 * waits for it. mSaved means the queries' sort orders are saved at most once, by done() or by the
 * destructor.
 */
#include "TBaseForm.h"

#include "Component.h"
#include "DBGrid.h"
#include "Dataset.h"
#include "DbError.h"
#include "DbHelpers.h"
#include "FormEnvironment.h"
#include "FrameworkFiles.h"
#include "IdleActionUpdate.h"
#include "IniFile.h"
#include "MessageDialogs.h"
#include "OraError.h"
#include "Package.h"
#include "Query.h"
#include "QuickSearch.h"
#include "RecordNavigator.h"
#include "Script.h"
#include "Session.h"
#include "SortOrderStore.h"
#include "StoredProc.h"
#include "TBaseFormHelpers.h"
#include "TDBGridOfQuery.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <stdexcept>

// The window's life: creation and binding to a session and schema, the set-up pipeline that runs
// the handlers registered per component class, messages, closing and placement. The rest of the
// class is defined in TBaseFormActions.cpp (shared actions and the grids' menu),
// TBaseFormComponentSetup.cpp (set-up of grids, navigators, edits and queries) and
// TBaseFormCheckColumn.cpp (the check column and mass selection).

using framework::baseform::kCrLf;

namespace {

// Category property given to the five record-move and refresh actions in the constructor.
const char kRecordCategory[] = "popup menu на ведущий набор";

// True for datasets, packages, stored procedures and scripts, the components that take a session
// and schema.
bool isDataAccessComponent(const QObject* o)
{
    return qobject_cast<const db::Dataset*>(o) || qobject_cast<const db::Package*>(o) ||
           qobject_cast<const db::StoredProc*>(o) || qobject_cast<const db::Script*>(o);
}

// Session of a query, package, stored procedure or script. It is null for anything else, including
// a Dataset that is not a Query.
db::Session* sessionOf(const QObject* o)
{
    if (auto* q = qobject_cast<const db::Query*>(o))
        return q->session();
    if (auto* p = qobject_cast<const db::Package*>(o))
        return p->session();
    if (auto* sp = qobject_cast<const db::StoredProc*>(o))
        return sp->session();
    if (auto* s = qobject_cast<const db::Script*>(o))
        return s->session();
    return nullptr;
}

// Hands the session to whichever of the four data-access kinds the object is; other objects are
// left alone.
void giveSession(QObject* o, db::Session* session)
{
    if (auto* q = qobject_cast<db::Query*>(o))
        q->setSession(session);
    else if (auto* p = qobject_cast<db::Package*>(o))
        p->setSession(session);
    else if (auto* sp = qobject_cast<db::StoredProc*>(o))
        sp->setSession(session);
    else if (auto* s = qobject_cast<db::Script*>(o))
        s->setSession(session);
}

} // namespace

// Components of one class with their set-up handlers.
struct TBaseForm::ComponentGroup
{
    // The group's class. Membership goes by inheritance through QMetaObject::cast, so subclasses
    // join too.
    const QMetaObject* componentClass = nullptr;
    // Guarded pointers: a component destroyed by an earlier handler is skipped when its turn
    // comes.
    QList<QPointer<QObject>> components;
    // Filled only between RegisterSetupHandlers and UnregisterSetupHandlers in DoCreate.
    QList<SetupHandler> handlers;
};

TBaseForm::TBaseForm(QWidget* owner, const QString& shema, db::Session* session) : TComBaseForm(owner)
{
    // 1. Not ready until creation completes.
    mBusyText = LocaleText(QStringLiteral("TBaseForm.Create: Приложение занято"),
                           QStringLiteral("TBaseForm.Create: The application occupied"));
    // 2. Session and schema.
    mSession = session;
    // A blank schema falls back to the session's user name: shema "  " with a session whose
    // username() is "APP" gives "APP". Without a session it stays empty.
    mShema = (shema.trimmed().isEmpty() && session ? session->username() : shema).trimmed();
    // Bound only when there is both a session and a schema; only then do components get them.
    mBound = session && !mShema.isEmpty();

    // 3. The window's own components.
    mMainSession = new db::Session(this);
    mMainSession->setObjectName(QStringLiteral("MainSession"));
    // Each connect through this session runs the hook, and the hook's message lists the datasets
    // that sit on this session.
    mMainSession->setBeforeConnectHook(
        [this](db::Session&) { ShowFormMessageKind(SuperfluousConnectText(), 0); });

    mOraQuery1 = new db::Query(mMainSession, this);
    mOraQuery1->setObjectName(QStringLiteral("OraQuery1"));
    mOraQuery1->setSql(QStringLiteral("SELECT * FROM &shema\r\n&ORDER &FIELD"));
    mOraQuery1->setMacro(QStringLiteral("shema"), QStringLiteral("xxx"));
    mOraQuery1->setMacro(QStringLiteral("ORDER"), QStringLiteral("ORDER BY"));
    mOraQuery1->setMacro(QStringLiteral("FIELD"), QStringLiteral("ID"));
    mOraQuery1->setRefreshSql(QStringLiteral("WHERE\r\n  ID = :ID"));
    // Updates stay in memory.
    mOraQuery1->setTakesLocalEdits(true);

    // The actions are built from the shared static table; their texts are applied later by
    // SetupCaptions.
    mActions.create(this, ActionRows());
    for (const char* name : {Cmd::pFirst, Cmd::pPrev, Cmd::pNext, Cmd::pLast, Cmd::pRefresh})
        mActions.action(name).setProperty("category", QString::fromUtf8(kRecordCategory));

    mPopupMenu1 = new QMenu(this);
    mPopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The popup lists find, sort, report and filter, then a separator, then the record moves and
    // refresh. UpdateGridActions hides find and report when the focused grid has no rows.
    mActions.addTo(mPopupMenu1, {Cmd::pFind, Cmd::pSort, Cmd::pReport, Cmd::pFilter});
    QAction* n1 = mPopupMenu1->addSeparator();
    n1->setObjectName(QStringLiteral("N1"));
    mActions.addTo(mPopupMenu1, {Cmd::pFirst, Cmd::pPrev, Cmd::pNext, Cmd::pLast, Cmd::pRefresh});

    // Hidden until a search is asked for.
    mQSearch = new QuickSearch(this);
    mQSearch->setObjectName(QStringLiteral("FrmQSearch1"));
    mQSearch->hide();

    // ActionsUpdate runs through this object: requestActionsUpdate calls request() and
    // updateActionsNow calls runNow().
    mIdleUpdate = new IdleActionUpdate(this, [this] { ActionsUpdate(); });

    // 4. Initialisation: the registry starts with its group for SQL queries.
    auto queries = std::make_unique<ComponentGroup>();
    // Made here so this group stays first in mRegistry. applySetupHandlers walks the groups in
    // order, so query set-up runs before the grid, toolbar and other groups that
    // RegisterSetupHandlers adds, even though the query handler is registered last.
    queries->componentClass = &db::Query::staticMetaObject;
    mRegistry.push_back(std::move(queries));
    SetCurrentQuery(mOraQuery1);
    // Only the base's own components exist at this point; DoCreate binds what the derived
    // constructor adds.
    if (mBound)
        bindNewComponents();
}

TBaseForm::~TBaseForm()
{
    // Saves only if done() has not already done so. Errors are swallowed so that nothing is thrown
    // out of the destructor.
    if (isCreated() && !mSaved) {
        try {
            SaveSettings();
        } catch (const std::exception&) {
            // The window is going away; the sort orders are only a convenience.
        }
    }
    // Adapters and filter indicators are dropped before QObject destroys the grids they are tied
    // to.
    mIndicators.clear();
    mGridList.clear();
    // Nothing may call into the window while its widgets are being destroyed.
    mIdleUpdate->stop();
    // The lambdas from SetMasterDataset and DoFind capture this; cutting them stops a dataset
    // destroyed later from calling into a dead window.
    for (const auto& c : mConnections)
        disconnect(c);
}

// ---- session and schema -------------------------------------------------------------------------

db::Session* TBaseForm::GetSession()
{
    // Reports a session that is not set, but still returns null, so callers must check.
    if (!mSession)
        ReportFormError(LocaleText(QStringLiteral("TBaseForm.GetSession: Сессия не определена!"),
                                   QStringLiteral("TBaseForm.GetSession: Session is not defined!")));
    return mSession;
}

QString TBaseForm::GetShema()
{
    // Same for the schema: after the message the empty string is returned.
    if (mShema.isEmpty())
        ReportFormError(LocaleText(QStringLiteral("TBaseForm.GetShema: Схема не определена!"),
                                   QStringLiteral("TBaseForm.GetShema: Scheme is not defined!")));
    return mShema;
}

void TBaseForm::SetShema(const QString& shema)
{
    // Unlike the constructor, an empty schema is not replaced by the session's user; it only
    // unbinds the window.
    mShema = shema.trimmed();
    mBound = mSession && !mShema.isEmpty();
    // mBound is recomputed before fSetShema runs, so it sees the new state.
    fSetShema(this, mShema);
}

void TBaseForm::SetSession(db::Session* session)
{
    mSession = session;
    mBound = mSession && !mShema.isEmpty();
    fSetSession(this, session);
}

void TBaseForm::bindComponent(QObject* component)
{
    // Recorded before the mBound check, so bindNewComponents passes it over later even if it never
    // got a session.
    mBoundComponents << component;
    if (!mBound)
        return;
    giveSession(component, mSession);
    try {
        fSetShemaForComponent(component, mShema);
    } catch (const db::OraError& e) {
        // An OraError is rethrown as an OraError, with the component's name put in front of its
        // message. Any other std::exception becomes a runtime_error with the same prefix, so the
        // caller learns which component failed.
        db::OraError prefixed(e);
        prefixed.setMessage(component->objectName() + QStringLiteral(": ") + e.message());
        throw prefixed;
    } catch (const std::exception& e) {
        throw std::runtime_error((component->objectName() + QStringLiteral(": ")).toStdString() + e.what());
    }
}

void TBaseForm::bindNewComponents()
{
    // Direct children only; components nested under other objects are not bound here.
    for (QObject* child : children()) {
        if (!isDataAccessComponent(child))
            continue;
        // Linear search over everything recorded so far, so each component is bound at most once.
        bool known = false;
        for (const auto& b : mBoundComponents)
            known = known || b == child;
        if (!known)
            bindComponent(child);
    }
}

QString TBaseForm::SuperfluousConnectText() const
{
    // Lists only the datasets on mMainSession; after DoCreate these are the ones created without a
    // session.
    QStringList datasets;
    for (QObject* child : children())
        if (qobject_cast<db::Dataset*>(child) && sessionOf(child) == mMainSession)
            datasets << child->objectName();
    const QString name = objectName();
    const QString session = mMainSession->objectName();
    const QString server = mMainSession->server();
    // Message in both languages, followed by the dataset names, one per line, after a CR LF.
    return LocaleText(QStringLiteral("ВНИМАНИЕ: ") + name +
                          QStringLiteral(". Прошел лишний коннект (TOraSession = ") + session +
                          QStringLiteral(", Server = ") + server + QStringLiteral("),") + kCrLf +
                          QStringLiteral("для наборов данных: "),
                      QStringLiteral("ATTENTION: ") + name +
                          QStringLiteral(". Superfluous connection (TOraSession = ") + session +
                          QStringLiteral(", Server = ") + server + QStringLiteral("),") + kCrLf +
                          QStringLiteral("for data sets: ")) +
           kCrLf + datasets.join(kCrLf);
}

// ---- messages -----------------------------------------------------------------------------------

void TBaseForm::ShowFormMessage(const QString& text, const QString& caption, int kind)
{
    lang::ShowMsgBoxCaption(this, text, caption, kind);
}

void TBaseForm::ShowFormMessageKind(const QString& text, int kind)
{
    lang::ShowMsgBox(this, text, kind);
}

void TBaseForm::ReportFormError(const QString& text)
{
    // Always uses the caption "Отчеты" and kind 1, the same kind done() uses to show an IniError.
    ShowFormMessage(text, QStringLiteral("Отчеты"), 1);
}

void TBaseForm::AbortOperation()
{
    // Throws db::Abort, so the current operation is abandoned as the stack unwinds.
    throw db::Abort();
}

// ---- creation -----------------------------------------------------------------------------------

void TBaseForm::DoCreate()
{
    // A window whose creation failed must still be able to close.
    struct Ready
    {
        // The guard sets mReady on every exit, even when a step below throws, so done() never
        // refuses to close a window whose creation failed.
        TBaseForm* form;
        ~Ready() { form->mReady = true; }
    } ready{this};

    if (objectName().isEmpty()) {
        // As the form's name would be: the class name without its leading "T".
        QString name = QString::fromLatin1(metaObject()->className());
        // "TOrderForm" gives "OrderForm"; a class name without a leading T is used unchanged.
        if (name.startsWith(QLatin1Char('T')))
            name.remove(0, 1);
        setObjectName(name);
    }
    // What the derived constructor made is bound now, as the base's own components were.
    bindNewComponents();
    // Datasets bound to nothing stay on the window's own session, whose guard reports them.
    for (QObject* child : children())
        if (isDataAccessComponent(child) && !sessionOf(child))
            giveSession(child, mMainSession);

    // 5. Creation event, base first.
    applyLocaleFormats();
    bindTextSources();
    mFilterIndicatorsOn = true;
    // FormCreate runs after binding, so components made by the derived constructor already carry
    // the session and schema.
    FormCreate();
    // 6. Images and captions.
    SetupImages();
    SetupCaptions();
    // 7. After-load.
    AfterComponentsLoaded();
    // Binds anything created by FormCreate, SetupImages, SetupCaptions or AfterComponentsLoaded.
    bindNewComponents();
    // 8. Per-query and per-component set-up.
    for (db::Query* query : registryQueries())
        for (int i = 0; i < query->macros().count(); ++i)
            PrepareQueryMacros(query, query->macros().at(i));
    // The handlers live only for this pass: they are registered, applied once, then cleared.
    RegisterSetupHandlers();
    {
        // Every query restores its order here: the sort-order file is written once for all.
        lang::IniFile::Batch orders(FrameworkFiles::sortOrderFile());
        // Runs every group's handlers. With order saving on, each query restores its order inside
        // the batch opened above.
        applySetupHandlers();
        // Reached only when no handler throws.
        orders.finish();
    }
    UnregisterSetupHandlers();
    // The hint check looks at the adapters, which the grid set-up has just made.
    if (IsDebugMode())
        checkGridHints();
}

void TBaseForm::SetupCaptions()
{
    // Base captions first, then the action texts from ActionRows.
    TComBaseForm::SetupCaptions();
    mActions.applyTexts();
}

QList<QObject*> TBaseForm::components() const
{
    // Controls at any depth of this window (not of windows opened from it), data-access
    // components owned by the window itself.
    QList<QObject*> result;
    // findChildren searches at any depth. The window() test leaves out widgets in separate
    // top-level windows parented below this one; non-widgets count only as direct children.
    for (QObject* o : findChildren<QObject*>()) {
        if (auto* w = qobject_cast<QWidget*>(o)) {
            if (w->window() == this)
                result << o;
        } else if (o->parent() == this) {
            result << o;
        }
    }
    return result;
}

QList<db::Query*> TBaseForm::registryQueries() const
{
    QList<db::Query*> result;
    for (QObject* o : components())
        if (auto* q = qobject_cast<db::Query*>(o))
            result << q;
    return result;
}

void TBaseForm::RegisterSetupHandler(const QMetaObject& componentClass, SetupHandler handler)
{
    // A class that is already registered gets the new handler appended, so it runs after that
    // class's earlier handlers.
    for (auto& group : mRegistry)
        if (group->componentClass == &componentClass) {
            group->handlers << std::move(handler);
            return;
        }
    auto group = std::make_unique<ComponentGroup>();
    group->componentClass = &componentClass;
    group->handlers << std::move(handler);
    mRegistry.push_back(std::move(group));
}

void TBaseForm::RegisterSetupHandlers()
{
    // Each lambda casts statically; this holds because applySetupHandlers only passes components
    // that the group class's cast accepted.
    RegisterSetupHandler(DBGrid::staticMetaObject,
                         [this](QObject* o) { SetupGrid(static_cast<DBGrid*>(o)); });
    RegisterSetupHandler(QToolBar::staticMetaObject,
                         [this](QObject* o) { SetupToolBar(static_cast<QToolBar*>(o)); });
    RegisterSetupHandler(RecordNavigator::staticMetaObject,
                         [this](QObject* o) { SetupNavigator(static_cast<RecordNavigator*>(o)); });
    RegisterSetupHandler(QLabel::staticMetaObject,
                         [this](QObject* o) { SetupLabel(static_cast<QLabel*>(o)); });
    RegisterSetupHandler(QLineEdit::staticMetaObject,
                         [this](QObject* o) { SetupEdit(static_cast<QLineEdit*>(o)); });
    RegisterSetupHandler(db::Query::staticMetaObject, [this](QObject* o) {
        auto* query = static_cast<db::Query*>(o);
        SetupQuery(query);
        // mShema is read when the handler runs, not when it is registered.
        if (IsOrderBySaveOn(mShema))
            RestoreQueryOrder(mShema, *query);
    });
}

void TBaseForm::UnregisterSetupHandlers()
{
    // The groups and their classes stay; only the handlers go, so another applySetupHandlers would
    // run nothing until handlers are registered again.
    for (auto& group : mRegistry)
        group->handlers.clear();
}

void TBaseForm::applySetupHandlers()
{
    // Membership is worked out for every group before any handler runs, so components made by a
    // handler are not set up in this pass.
    const QList<QObject*> all = components();
    for (auto& group : mRegistry) {
        group->components.clear();
        for (QObject* o : all)
            if (group->componentClass->cast(o))
                group->components << o;
    }
    for (auto& group : mRegistry) {
        // Copies, so that handlers which change this group's lists do not disturb the loop.
        const auto handlers = group->handlers;
        const auto members = group->components;
        // Goes handler by handler: a group's first handler runs over all its members before the
        // second starts. A component that belongs to several groups gets each group's handlers.
        for (const SetupHandler& handler : handlers)
            for (const auto& component : members)
                if (component)
                    handler(component);
    }
}

void TBaseForm::SetCurrentQuery(db::Query* query)
{
    // Stored before the notification so that CurrentQueryChanged sees the new query.
    mCurrentQuery = query;
    CurrentQueryChanged(query);
}

// ---- sort orders and closing --------------------------------------------------------------------

void TBaseForm::SaveSettings()
{
    // mSaved is set before anything is written, so the destructor does not retry a write that
    // failed.
    if (mSaved)
        return;
    mSaved = true;
    // With order saving off, nothing is written and BeforeSaveSettings is not called.
    if (!IsOrderBySaveOn(mShema))
        return;
    lang::IniFile::Batch orders(FrameworkFiles::sortOrderFile());
    for (db::Query* query : registryQueries())
        SaveQueryOrder(mShema, *query);
    orders.finish();
    // Runs only after all orders were written.
    BeforeSaveSettings();
}

void TBaseForm::done(int result)
{
    // Until DoCreate finishes, the window refuses to close and shows mBusyText instead.
    if (!mReady) {
        ShowFormMessage(mBusyText,
                        LocaleText(QStringLiteral("Закрытие окна"), QStringLiteral("Closing of the window")),
                        0);
        return;
    }
    // The Reset guard clears the closing flag on every exit, including when the base's done()
    // throws.
    setClosing(true);
    struct Reset
    {
        TBaseForm* form;
        ~Reset() { form->setClosing(false); }
    } reset{this};
    if (isCreated() && !mSaved) {
        try {
            // Only IniError is caught. Any other exception leaves done() without closing the
            // window.
            SaveSettings();
        } catch (const lang::IniError& e) {
            // A sort-order store that cannot be written must not keep the window open.
            ShowFormMessageKind(QString::fromUtf8(e.what()), 1);
        }
    }
    TComBaseForm::done(result);
}

void TBaseForm::showEvent(QShowEvent* event)
{
    TComBaseForm::showEvent(event);
    // The grid of the current query takes the focus.
    if (mCurrentQuery)
        for (int i = 0; i < mGridList.count(); ++i) {
            // Focus goes to the first listed grid that shows the current query and can take focus.
            // If no grid qualifies, focus stays where the base put it.
            auto* grid = qobject_cast<DBGrid*>(mGridList.GetItem(i).GetControl());
            if (grid && grid->dataset() == mCurrentQuery.data() && grid->isEnabled() &&
                grid->isVisibleTo(this) && grid->focusPolicy() != Qt::NoFocus) {
                grid->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    requestActionsUpdate();
}

QRect TBaseForm::MaximizedGeometry(const QRect& workArea, const QWidget* mainWindow)
{
    // Without a visible main window the rectangle has a fixed top and height; it takes only the
    // work area's left edge and width.
    if (!mainWindow)
        return QRect(workArea.left(), 500, workArea.width(), 600);
    const QRect main = mainWindow->frameGeometry();
    // Fills the space below the main window down to the work area's bottom. A work area
    // (0,0,1920,1040) and a main frame with top 0 and height 120 give (0,120,1920,920).
    const int top = main.top() + main.height();
    return QRect(workArea.left(), top, workArea.width(), workArea.height() - top);
}

void TBaseForm::changeEvent(QEvent* event)
{
    TComBaseForm::changeEvent(event);
    // mPlacing ignores the state change that this handler itself causes when it drops the
    // maximized state.
    if (event->type() != QEvent::WindowStateChange || mPlacing || !isMaximized())
        return;
    QWidget* main = framework::applicationMainWindow();
    // The main window keeps the platform's own maximize.
    if (main == this)
        return;
    const QRect work = screen() ? screen()->availableGeometry() : QRect();
    const QRect target = MaximizedGeometry(work, main && main->isVisible() ? main : nullptr);
    // A main window that leaves no room below it: the platform's maximized window serves better.
    if (target.height() < 100)
        return;
    mPlacing = true;
    // The maximized state is dropped so the window keeps the geometry set next.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    setGeometry(target);
    mPlacing = false;
}
