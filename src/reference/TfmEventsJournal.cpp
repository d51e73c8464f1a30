/*
 * Lists journal entries for a chosen period in a grid, with the values before and after each
 * change decoded into two text panes below it. The constructor sets up the single query, with its
 * parameters, hidden and decoded fields and grid columns, but does not open it. The first FormShow
 * reads it, and after that only the filter action rereads it, using the selector's period and the
 * current language. Dataset signals drive showDetail, so the panes follow the current row.
 */
#include "TfmEventsJournal.h"

#include "Catalogue.h"
#include "Clock.h"
#include "DBGrid.h"
#include "DateRangeSelector.h"
#include "FormEnvironment.h"
#include "JournalColumns.h"
#include "JournalQueries.h"
#include "ModalRunner.h"
#include "PeriodTexts.h"
#include "PortalCodec.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "ui_TfmEventsJournal.h"

#include <QAction>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Turns the ASCII field-name constants into QStrings; fromLatin1 takes the bytes as they are.
QString name(const char* constant)
{
    return QString::fromLatin1(constant);
}

// The period is moved with the selector; the list is read only on "Задать фильтр".
constexpr int kDefaultDays = 30;

} // namespace

// One row per command: command name, caption key, icon name and handler. mActions.create builds
// the QAction from it, and acSetFilter() fetches it by the Cmd name. The static list is built once
// and shared by every instance.
const QList<framework::ActionRow<TfmEventsJournal>>& TfmEventsJournal::ActionRows()
{
    static const QList<framework::ActionRow<TfmEventsJournal>> rows = {
        {Cmd::acSetFilter,
         u"vrstrEvJrnSetFilter",
         {},
         "view-filter",
         {},
         &TfmEventsJournal::acSetFilterExecute},
    };
    return rows;
}

TfmEventsJournal::TfmEventsJournal(QWidget* owner, const QString& shema, db::Session* session)
    : TMainBaseForm(owner, shema, session), ui(std::make_unique<Ui::TfmEventsJournal>())
{
    setObjectName(QStringLiteral("fmEventsJournal"));
    // The designer widgets go into the base form's client panel, so the ui members below exist
    // only after this call.
    ui->setupUi(ClientPanel());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1000, 620);
    mActions.create(this, ActionRows());
    ui->btnSetFilter->setDefaultAction(acSetFilter());

    // The query is configured here but not opened; FormShow opens it the first time the window
    // appears.
    db::Query* query = OraQuery1();
    query->setSql(JournalQueries::EventsSql());
    query->setMacro(QStringLiteral("ORDER"), QStringLiteral("ORDER BY"));
    query->setMacro(QStringLiteral("FIELD"), QStringLiteral("journal_date"));
    query->paramByName(QStringLiteral("pLangId")).setDataType(db::DataType::Integer);
    query->paramByName(QStringLiteral("pDateBegin")).setDataType(db::DataType::DateTime);
    query->paramByName(QStringLiteral("pDateEnd")).setDataType(db::DataType::DateTime);
    // Keys, type codes and the raw before/after values are kept out of the grid, but showDetail
    // still reads the raw values.
    for (const char* hidden :
         {"JOURNAL_ID", "EVENT_TYPE_ID", "CLN_TYPE", "CLN_TYPE_STR", kValueBefore, kValueAfter})
        query->defineField(name(hidden)).setVisible(false);
    // The returned names are used as grid columns below, so the grid shows the added decoded
    // fields instead of the stored ones.
    const QString eventType = JournalColumns::addDecoded(*query, QStringLiteral("EVENT_TYPE_NAME"), 40);
    const QString param = JournalColumns::addDecoded(*query, QStringLiteral("PARAM_NAME"), 40);
    const QString ownerName = JournalColumns::addDecoded(*query, QStringLiteral("OWNER_NAME"), 40);
    const std::pair<const char*, int> widths[] = {
        {kJournalDate, 18}, {"USER_NAME", 10}, {"OBJECT_NAME", 10}, {"EMITENT_ID", 10}, {"FILIAL_ID", 10}};
    for (const auto& [field, width] : widths)
        query->defineField(name(field)).setDisplayWidth(width);

    DBGrid* grid = ui->dbgJournal;
    grid->setFamily(DBGrid::Family::Unicode);
    grid->setDataset(query);
    grid->setColumns({{eventType, {}, 0, true},
                      {name(kJournalDate), {}, 0, true},
                      {QStringLiteral("USER_NAME"), {}, 0, true},
                      {QStringLiteral("EMITENT_ID"), {}, 0, true},
                      {QStringLiteral("FILIAL_ID"), {}, 0, true},
                      {ownerName, {}, 0, true},
                      {QStringLiteral("OBJECT_NAME"), {}, 0, true},
                      {param, {}, 0, true}});
    ui->DBNavigator1->setDataset(query);
    // A row change shows the new row's values, and an open, close or reset of the rows refreshes
    // or clears the panes.
    connect(query, &db::Dataset::afterScroll, this, &TfmEventsJournal::showDetail);
    connect(query, &db::Dataset::afterOpen, this, &TfmEventsJournal::showDetail);
    connect(query, &db::Dataset::afterClose, this, &TfmEventsJournal::showDetail);
    connect(query, &db::Dataset::rowsReset, this, &TfmEventsJournal::showDetail);

    // Default period is the 30 days up to now: opened at noon, it starts at noon 30 days earlier.
    const QDateTime now = framework::now();
    ui->drsPeriod->setPeriod(now.addDays(-kDefaultDays), now);
}

TfmEventsJournal::~TfmEventsJournal() = default;

DateRangeSelector* TfmEventsJournal::Period() const
{
    return ui->drsPeriod;
}

DBGrid* TfmEventsJournal::dbgJournal() const
{
    return ui->dbgJournal;
}

RecordNavigator* TfmEventsJournal::DBNavigator1() const
{
    return ui->DBNavigator1;
}

QPlainTextEdit* TfmEventsJournal::BeforeValue() const
{
    return ui->edBefore;
}

QPlainTextEdit* TfmEventsJournal::AfterValue() const
{
    return ui->edAfter;
}

// FormShow may run on every show; mShown limits the first read and the title setup to the first
// one, so showing the window again keeps the user's last result.
void TfmEventsJournal::FormShow()
{
    TMainBaseForm::FormShow();
    if (mShown)
        return;
    mShown = true;
    acSetFilterExecute();
    setColumnTitles();
    ApplyPeriodTexts(*this);
}

void TfmEventsJournal::acSetFilterExecute()
{
    db::Query* query = OraQuery1();
    // Painting is held off while the query closes and reopens. The Resume guard turns it back on
    // when the method leaves, also when open throws.
    ui->dbgJournal->setUpdatesEnabled(false);
    struct Resume
    {
        QWidget* grid;
        ~Resume() { grid->setUpdatesEnabled(true); }
    } resume{ui->dbgJournal};
    // Closing first lets the new language and period parameters take effect when the query opens.
    query->close();
    query->setParam(QStringLiteral("pLangId"), framework::currentLanguageId());
    query->setParam(QStringLiteral("pDateBegin"), ui->drsPeriod->begin());
    query->setParam(QStringLiteral("pDateEnd"), ui->drsPeriod->end());
    query->open();
}

void TfmEventsJournal::showDetail()
{
    db::Query* query = OraQuery1();
    // With no current row (query closed or empty), both panes are cleared; otherwise each stored
    // value goes through DecodeUnicodeEscapes before display.
    const bool row = query->isOpen() && !query->isEmpty();
    ui->edBefore->setPlainText(row ? DecodeUnicodeEscapes(query->asString(name(kValueBefore))) : QString());
    ui->edAfter->setPlainText(row ? DecodeUnicodeEscapes(query->asString(name(kValueAfter))) : QString());
}

// Labels are set on the fields themselves, and the header viewport is repainted so the grid shows
// them at once.
void TfmEventsJournal::setColumnTitles()
{
    db::Query* query = OraQuery1();
    const std::pair<const char*, QString> titles[] = {{"EVENT_TYPE_NAME_ANSI", lang::tr(u"vrstrEvJrnType")},
                                                      {kJournalDate, lang::tr(u"rstrDateTime")},
                                                      {"USER_NAME", lang::tr(u"vrstrEvJrnUser")},
                                                      {"PARAM_NAME_ANSI", lang::tr(u"vrstrEvJrnParam")},
                                                      {"OBJECT_NAME", lang::tr(u"vrstrEvJrnObject")},
                                                      {"EMITENT_ID", lang::tr(u"rstrEmitent")},
                                                      {"FILIAL_ID", lang::tr(u"rstrBranch")},
                                                      {"OWNER_NAME_ANSI", lang::tr(u"vrstrEvJrnOwner")}};
    for (const auto& [field, title] : titles)
        query->defineField(name(field)).setDisplayLabel(title);
    ui->dbgJournal->horizontalHeader()->viewport()->update();
}

void TfmEventsJournal::SetupCaptions()
{
    TMainBaseForm::SetupCaptions();
    const QString caption = lang::tr(u"vrstrEventsJrn");
    setWindowTitle(caption);
    ui->dbgJournal->setHint(caption);
    const std::pair<QAction*, const char16_t*> actions[] = {
        {pFirst(), u"rstrFirstRec"}, {pPrev(), u"rstrPriorRec"},       {pNext(), u"rstrNextRec"},
        {pLast(), u"rstrLastRec"},   {pRefresh(), u"rstrRefreshData"}, {pFind(), u"rstrFind"},
        {pSort(), u"rstrSort"},      {pFilter(), u"rstrFilter"},       {pReport(), u"rstrReport"}};
    for (const auto& [action, key] : actions) {
        action->setText(lang::tr(key));
        action->setToolTip(lang::tr(key));
    }
    mActions.applyTexts();
    ui->gbDetail->setTitle(lang::tr(u"vrstrEvJrnDetail"));
    ui->lblBefore->setText(lang::tr(u"vrstrEvJrnBeforeVal"));
    ui->lblAfter->setText(lang::tr(u"vrstrEvJrnAfterVal"));
    OkBtn()->setText(lang::tr(u"rstrExitShort"));
}

void TfmEventsJournal::SetupNavigatorHints(RecordNavigator* navigator)
{
    // The hint list is positional: entries five to nine are empty, so only the first four buttons
    // and the tenth get hints.
    navigator->setHints({lang::tr(u"rstrFirstRec"), lang::tr(u"rstrPriorRec"), lang::tr(u"rstrNextRec"),
                         lang::tr(u"rstrLastRec"), QString(), QString(), QString(), QString(), QString(),
                         lang::tr(u"rstrRefreshData")});
    navigator->setShowHints(true);
}

void ShowEventsJournal(QWidget* owner, db::Session* session, const QString& shema)
{
    // The window lives on the stack and is destroyed when the modal run returns; ensureCreated
    // runs before it is shown.
    TfmEventsJournal window(owner, shema, session);
    window.ensureCreated();
    framework::execModal(window);
}
