/*
 * Finishes the set-up of a window's grids, navigators and read-only edits once creation completes.
 * SetupGrid is the main path: it hooks the mouse wheel and registers an adapter in mGridList. It
 * then adjusts options, font and the check column, installs any key, click and paint handler not
 * already set, and watches the dataset for record-count changes. For an SQL query the server
 * accepts, it also adds a TDBGridOfQuery filter indicator. Every connection made here is kept in
 * mConnections, and mCountWatched makes sure each dataset is connected once; a query that fails to
 * prepare is reported through reportPrepareError.
 */
#include "DBGrid.h"
#include "Dataset.h"
#include "DbHelpers.h"
#include "FieldMarking.h"
#include "FormEnvironment.h"
#include "FrameworkFiles.h"
#include "OraError.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "Session.h"
#include "SortOrderStore.h"
#include "TBaseForm.h"
#include "TBaseFormHelpers.h"
#include "TDBGridOfQuery.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWheelEvent>

// Set-up of the window's components as creation completes: grids (adapter, check column, wheel,
// filter indicator), navigators, read-only edits and queries.

using framework::baseform::kCrLf;

namespace {

// True when the text, after any leading white space, starts with the whole word begin or declare
// in any case: "  BEGIN null; END;" matches, "beginning" does not, since \b needs a word boundary
// after the keyword.
bool isPlSqlBlock(const QString& sql)
{
    static const QRegularExpression block(QStringLiteral("^\\s*(begin|declare)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return block.match(sql).hasMatch();
}

// What preparing the query on the server would tell: the text is parsed and its objects are
// looked up, no row is read. A query without a connected session is taken as it is.
bool prepareQuery(db::Query& query, QString& error)
{
    // Without a session, or with one not connected, there is nothing to ask, so the query counts
    // as prepared and the caller goes on.
    db::Session* session = query.session();
    if (!session || !session->connected())
        return true;
    db::Query probe(session);
    // Wrapping the text as a subquery with an always-false condition makes the server parse it and
    // resolve its objects while returning no row: "select a from t" becomes SELECT * FROM ( select
    // a from t ) tev_prepare WHERE 1 = 0.
    probe.setSql(QStringLiteral("SELECT * FROM (\n") + query.sql() +
                 QStringLiteral("\n) tev_prepare WHERE 1 = 0"));
    // Macro and parameter values are copied by name, and only onto those the probe itself has; a
    // name the probe does not find is skipped.
    for (int i = 0; i < query.macros().count(); ++i)
        if (db::Macro* m = probe.macros().find(query.macros().at(i).name()))
            *m = query.macros().at(i);
    for (int i = 0; i < query.params().count(); ++i)
        if (db::Param* p = probe.params().find(query.params().at(i).name()))
            *p = query.params().at(i);
    // Opening without an exception is success and the probe is closed at once; a server error
    // gives its message, another standard exception its what() text, and the function returns
    // false.
    try {
        probe.open();
        probe.close();
        return true;
    } catch (const db::OraError& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    return false;
}

} // namespace

// ---- set-up of components -----------------------------------------------------------------------

void TBaseForm::SetupQuery(db::Query* query)
{
    // Rows never leave a dataset through grids or navigators here: the dataset cannot delete, and
    // a navigator's delete button only asks the window, which does nothing unless it chooses to.
    Q_UNUSED(query);
}

// Gives disabled edits the active button colour as background, and makes enabled read-only edits
// beep on key presses.
void TBaseForm::SetupEdit(QLineEdit* edit)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Button));
    edit->setPalette(p);
    // Only an edit that is enabled and read-only at set-up time gets the filter; the filter checks
    // read-only again at each key press, so an edit made writable later stops beeping.
    if (edit->isEnabled() && edit->isReadOnly()) {
        // One filter object, owned by the window, is shared by all such edits and created on first
        // need.
        if (!mBeepFilter) {
            // A read-only box answers every key stroke with a beep.
            struct BeepFilter : QObject
            {
                using QObject::QObject;
                bool eventFilter(QObject* watched, QEvent* event) override
                {
                    if (event->type() == QEvent::KeyPress) {
                        auto* e = qobject_cast<QLineEdit*>(watched);
                        if (e && e->isReadOnly())
                            QApplication::beep();
                    }
                    // Returning false lets the key press go on to the edit; the filter only adds
                    // the sound.
                    return false;
                }
            };
            mBeepFilter = new BeepFilter(this);
        }
        edit->installEventFilter(mBeepFilter);
    }
}

void TBaseForm::SetupNavigator(RecordNavigator* navigator)
{
    // Hints come first; then the dataset's open, close and scroll signals ask for an idle action
    // update, and a navigator without a dataset only gets its hints.
    SetupNavigatorHints(navigator);
    if (navigator->dataset()) {
        for (auto signal : {&db::Dataset::afterOpen, &db::Dataset::afterClose, &db::Dataset::afterScroll})
            mConnections << connect(navigator->dataset(), signal, this, &TBaseForm::requestActionsUpdate);
    }
}

void TBaseForm::SetupNavigatorHints(RecordNavigator* navigator)
{
    navigator->setHints(RecordNavigator::standardHints());
    navigator->setShowHints(true);
}

GridIntClass TBaseForm::DynamicAssignGridIntClass(DBGrid* grid)
{
    // Standard-family grids get the TDBGridIntObj adapter and every other family TGridInterfaced,
    // which SetupGrid treats as having no adapter; an override can choose otherwise.
    return grid->family() == DBGrid::Family::Standard ? GridIntClass::TDBGridIntObj
                                                      : GridIntClass::TGridInterfaced;
}

void TBaseForm::SetupGrid(DBGrid* grid)
{
    // 1. The wheel moves the record of an open dataset.
    grid->setWheelHook([grid](QWheelEvent* event) {
        db::Dataset* ds = grid->dataset();
        if (ds && ds->isOpen()) {
            // A downward or zero vertical delta moves to the next record and an upward one to the
            // prior; the hook returns true in every case, also with a closed or missing dataset.
            if (event->angleDelta().y() <= 0)
                ds->next();
            else
                ds->prior();
        }
        return true;
    });

    // 2. The adapter.
    const GridIntClass adapterClass = DynamicAssignGridIntClass(grid);
    // With TGridInterfaced no adapter is made and set-up ends after the wheel hook; an Extended
    // grid reports the missing interface class in the interface language, other families end
    // silently.
    if (adapterClass == GridIntClass::TGridInterfaced) {
        if (grid->family() == DBGrid::Family::Extended) {
            const QString cls = grid->familyClassName();
            ReportFormError(LocaleText(
                QStringLiteral("TBaseForm.AssignInterfacedClass: Класс интерфейса для компонента \"") + cls +
                    QStringLiteral("\" не определен.") + kCrLf +
                    QStringLiteral("Переопределите процедуру TBaseForm.DynamicAssignGridIntClass"),
                QStringLiteral(
                    "TBaseForm.AssignInterfacedClass: The class of the interface for the component \"") +
                    cls + QStringLiteral("\" is not defined.") + kCrLf +
                    QStringLiteral("Reassign TBaseForm.DynamicAssignGridIntClass procedure!")));
        }
        return;
    }
    // A grid already in mGridList stops here, so a repeat call only sets the wheel hook again and
    // adds no second adapter or connection.
    if (mGridList.FindByGrid(grid))
        return;
    TGridInterfaced* adapter = mGridList.add(adapterClass, grid);
    if (!adapter)
        return;

    // 3. Options, check field, font, painter.
    GridOptions options = adapter->GetOptions();
    // The Editing and Tabs options are cleared and AlwaysShowSelection is set, whatever the grid
    // had before.
    options &= ~GridOptions(GridOption::Editing);
    options &= ~GridOptions(GridOption::Tabs);
    options |= GridOption::AlwaysShowSelection;
    adapter->SetOptions(options);
    adapter->SetCheckFieldName(mCheckFieldName);
    // Only the style flags are cleared; the font's family and size stay as the grid had them.
    QFont font = grid->font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    grid->setFont(font);
    // Each handler is installed only when none is set yet, so one assigned earlier is kept.
    if (!adapter->GetOnDrawCell())
        adapter->SetOnDrawCell(
            [this](IDBGrid& g, const DrawCellContext& cell) { return DrawCheckCell(g, cell); });

    // 4. The check column's keys and clicks; a column labelled "В отчет" is 7 characters wide.
    db::Dataset* ds = adapter->GetDataSet();
    if (ds) {
        // The width changes only when the check field exists, is visible and carries exactly the
        // label "В отчет"; any other label keeps its width.
        if (db::Field* check = ds->findField(mCheckFieldName);
            check && check->isVisible() && check->displayLabel() == QStringLiteral("В отчет"))
            check->setDisplayWidth(7);
    }
    if (!adapter->GetOnKeyDown())
        adapter->SetOnKeyDown([this](IDBGrid& g, QKeyEvent* e) { return GridKeyDown(g, e); });
    if (!adapter->GetOnCellClick())
        adapter->SetOnCellClick([this](IDBGrid& g, db::Field* f) { CheckCellClick(g, f); });

    // 5. Record-count notices and the idle update.
    if (ds)
        watchRecordCount(ds);
    // When the grid later gets another dataset, that one is watched too; watchRecordCount ignores
    // datasets it already knows.
    mConnections << connect(grid, &DBGrid::datasetChanged, this, &TBaseForm::watchRecordCount);

    // 6. The filter indicator of an SQL query that prepares.
    if (auto* query = qobject_cast<db::Query*>(ds)) {
        QString error;
        // A PL/SQL block cannot be wrapped as a subquery, so it skips the prepare and gets no
        // indicator; any other SQL is prepared, and a failure is reported while set-up continues.
        const bool plSql = isPlSqlBlock(query->sql());
        const bool prepared = plSql || prepareQuery(*query, error);
        if (!prepared)
            reportPrepareError(*query, error);
        // The indicator is made only for a prepared plain query and only while mFilterIndicatorsOn
        // is set; it gets the grid, the query and the window's filter action.
        if (prepared && !plSql && mFilterIndicatorsOn)
            mIndicators[grid] = std::make_unique<TDBGridOfQuery>(grid, query, pFilter());
    }

    // 7. Fields marked for the grid tools.
    if (ds && ds->isOpen())
        FieldMarking::markFields(*ds);
}

void TBaseForm::watchRecordCount(db::Dataset* dataset)
{
    // Null is ignored, and each dataset is connected once; mCountWatched is the list checked for
    // repeats.
    if (!dataset)
        return;
    for (const auto& known : mCountWatched)
        if (known == dataset)
            return;
    mCountWatched << dataset;
    auto notify = [this, dataset] {
        // mCurrentQuery is read when the signal arrives, not when connecting, so only the dataset
        // current at that moment reports its record count; every watched dataset asks for an
        // action update.
        if (dataset == mCurrentQuery)
            RecordCountChanged(dataset);
        requestActionsUpdate();
    };
    mConnections << connect(dataset, &db::Dataset::afterOpen, this, notify);
    mConnections << connect(dataset, &db::Dataset::afterScroll, this, notify);
    mConnections << connect(dataset, &db::Dataset::rowsReset, this, notify);
    // Closing only asks for the update, without a record-count notice.
    mConnections << connect(dataset, &db::Dataset::afterClose, this, &TBaseForm::requestActionsUpdate);
}

void TBaseForm::reportPrepareError(const db::Query& query, const QString& error)
{
    const QString name = query.objectName();
    QStringList parts;
    // The message is built line by line: the query's name in capitals, where the prepare ran, the
    // trimmed error text, then the likely causes; the lines are joined with CR LF.
    parts << QLatin1Char('"') + name.toUpper() + QLatin1Char('"') << QString()
          << LocaleText(QStringLiteral("TBaseForm.SettDBGrid: Ошибка исполнения: "),
                        QStringLiteral("TBaseForm.SettDBGrid: Error of  executing: ")) +
                 objectName() + QLatin1Char('.') + name + QStringLiteral(".Prepare:")
          << QString() << error.trimmed() << QString()
          << LocaleText(QStringLiteral("Возможные причины ошибки:"),
                        QStringLiteral("Possible reasons of error:"))
          << QStringLiteral("1 - ") +
                 LocaleText(QStringLiteral("Таблица или просмотр не существует;"),
                            QStringLiteral("Table or view does not exist; ")) +
                 LocaleText(QStringLiteral("Неверно выбрана база данных;"),
                            QStringLiteral("Data base is not correctly selected; "));
    // Further causes, plus a debug section with the component name, the SQL text and each macro as
    // name = value, are added only when CanShowGridDebug allows it.
    if (CanShowGridDebug()) {
        parts << LocaleText(
                     QStringLiteral("2 - Права пользователя на соответствующие таблицы или просмотры БД не "
                                    "определены;"),
                     QStringLiteral("2 - The user rights for DB tables or views is not defined;"))
              << LocaleText(QStringLiteral("3 - Ошибка в тексте запроса или в его макросах;"),
                            QStringLiteral("3 - Error in the text of the query or in its macros;"))
              << QString() << QStringLiteral("---debug") + QString(100, QLatin1Char('-')) << QString()
              << LocaleText(QStringLiteral("компонент: \""), QStringLiteral("component: \"")) + name +
                     QLatin1Char('"')
              << QString() << QStringLiteral("SQL:") << query.sql();
        auto& q = const_cast<db::Query&>(query);
        if (q.macros().count() > 0) {
            parts << LocaleText(QStringLiteral("макросы:"), QStringLiteral("macros:"));
            for (int i = 0; i < q.macros().count(); ++i)
                parts << q.macros().at(i).name() + QStringLiteral(" = ") + q.macros().at(i).value();
        }
    }
    ShowFormMessageKind(parts.join(kCrLf), 1);
}

// Gathers the object names of registered grids that have a control but an empty hint, and shows
// them one per line in a single message; with none found nothing is shown.
void TBaseForm::checkGridHints()
{
    QStringList names;
    for (int i = 0; i < mGridList.count(); ++i) {
        IDBGrid& grid = mGridList.GetItem(i);
        if (grid.GetHint().isEmpty() && grid.GetControl())
            names << grid.GetControl()->objectName();
    }
    if (names.isEmpty())
        return;
    ShowFormMessage(names.join(kCrLf),
                    objectName() + QLatin1Char(':') +
                        LocaleText(QStringLiteral("У компонента TGrid не назначено свойство \"Hint\""),
                                   QStringLiteral("For grid is not assigned property \"Hint\"")),
                    2);
}
