/*
 * Lists the portal's feedback messages for a period and a message type, with the selected
 * message's full text in a box below the grid. The constructor sets up the list query, a type
 * query and the grid, and ties the text box to the list's cursor and the type combo to a reload.
 * FormShow runs its first-time setup only once: captions, the type list, a default period and a
 * first read. acSetFilterExecute is the only place the list is read, so the period, type and
 * language parameters always come from the controls at that moment.
 */
#include "TfrmFeedbackMessages.h"

#include "Catalogue.h"
#include "Clock.h"
#include "DBGrid.h"
#include "DateRangeSelector.h"
#include "DbHelpers.h"
#include "FormEnvironment.h"
#include "JournalColumns.h"
#include "JournalQueries.h"
#include "ModalRunner.h"
#include "PeriodTexts.h"
#include "PortalCodec.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "ui_TfrmFeedbackMessages.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Turns the ASCII field-name constants into QString for the query and grid calls.
QString name(const char* constant)
{
    return QString::fromLatin1(constant);
}

// Sets the length of the default period that FormShow shows.
constexpr int kDefaultDays = 30;
// Sent as pTypeID when the combo has no current item, which leaves the list unfiltered by type.
constexpr int kAllTypes = -1;

} // namespace

const QList<framework::ActionRow<TfrmFeedbackMessages>>& TfrmFeedbackMessages::ActionRows()
{
    static const QList<framework::ActionRow<TfrmFeedbackMessages>> rows = {
        {Cmd::acSetFilter,
         u"vrstrEvJrnSetFilter",
         {},
         "view-filter",
         {},
         &TfrmFeedbackMessages::acSetFilterExecute},
    };
    return rows;
}

// The grid's columns rely on the decoded field names that addDecoded returns, so those fields must
// exist before setColumns runs. Connecting showText to scroll, open, close and reset means the
// text box is refreshed or cleared on every cursor change.
TfrmFeedbackMessages::TfrmFeedbackMessages(QWidget* owner, const QString& shema, db::Session* session)
    : TMainBaseForm(owner, shema, session), ui(std::make_unique<Ui::TfrmFeedbackMessages>())
{
    setObjectName(QStringLiteral("frmFeedbackMessages"));
    ui->setupUi(ClientPanel());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1000, 620);
    mActions.create(this, ActionRows());
    ui->btnSetFilter->setDefaultAction(acSetFilter());

    db::Query* query = OraQuery1();
    query->setSql(JournalQueries::FeedbackMessagesSql());
    // The ORDER and FIELD macros are substituted into the SQL text, so the list is sorted by
    // message_num.
    query->setMacro(QStringLiteral("ORDER"), QStringLiteral("ORDER BY"));
    query->setMacro(QStringLiteral("FIELD"), QStringLiteral("message_num"));
    query->paramByName(QStringLiteral("pLangID")).setDataType(db::DataType::Integer);
    query->paramByName(QStringLiteral("pTypeID")).setDataType(db::DataType::Integer);
    query->paramByName(QStringLiteral("pDateStart")).setDataType(db::DataType::DateTime);
    query->paramByName(QStringLiteral("pDateEnd")).setDataType(db::DataType::DateTime);
    // TEXT_MSG is still fetched so that showText can read it, but it does not get its own grid
    // column.
    query->defineField(name(kTextMsg)).setVisible(false);
    // The type name and the client name are added as decoded columns, and their returned names
    // replace the raw fields in setColumns below.
    const QString typeName = JournalColumns::addDecoded(*query, name(kTypeName), 33);
    const QString client = JournalColumns::addDecoded(*query, QStringLiteral("NAME_CLIENT"), 37);
    const std::pair<const char*, int> widths[] = {{kMessageNum, 19},   {"MESSAGE_DATE", 25},
                                                  {"LOGIN_NAME", 33},  {"EMAIL_CLIENT", 36},
                                                  {"EMAIL_ADMIN", 40}, {"IP_CLIENT", 27}};
    for (const auto& [field, width] : widths)
        query->defineField(name(field)).setDisplayWidth(width);

    // The type choice: created here, so the base binds it to the session and schema with the list.
    mTypes = new db::Query(this);
    mTypes->setObjectName(QStringLiteral("qryTypes"));
    mTypes->setSql(JournalQueries::FeedbackTypesSql());
    mTypes->setMacro(QStringLiteral("ORDER"), QStringLiteral("ORDER BY"));
    mTypes->setMacro(QStringLiteral("FIELD"), QStringLiteral("type_id"));
    mTypes->paramByName(QStringLiteral("pLang")).setDataType(db::DataType::Integer);

    DBGrid* grid = ui->dbgMessages;
    grid->setFamily(DBGrid::Family::Unicode);
    grid->setDataset(query);
    grid->setColumns({{name(kMessageNum), {}, 0, true},
                      {QStringLiteral("MESSAGE_DATE"), {}, 0, true},
                      {typeName, {}, 0, true},
                      {QStringLiteral("LOGIN_NAME"), {}, 0, true},
                      {client, {}, 0, true},
                      {QStringLiteral("EMAIL_CLIENT"), {}, 0, true},
                      {QStringLiteral("EMAIL_ADMIN"), {}, 0, true},
                      {QStringLiteral("IP_CLIENT"), {}, 0, true}});
    ui->DBNavigator1->setDataset(query);
    // Once the query closes or is emptied, showText clears the box instead of leaving the old
    // message in it.
    for (auto signal : {&db::Dataset::afterScroll, &db::Dataset::afterOpen, &db::Dataset::afterClose,
                        &db::Dataset::rowsReset})
        connect(query, signal, this, &TfrmFeedbackMessages::showText);
    // Choosing another type reads the list at once.
    connect(ui->cbType, &QComboBox::activated, this, &TfrmFeedbackMessages::acSetFilterExecute);
}

TfrmFeedbackMessages::~TfrmFeedbackMessages() = default;

DateRangeSelector* TfrmFeedbackMessages::Period() const
{
    return ui->drsPeriod;
}

QComboBox* TfrmFeedbackMessages::TypeChoice() const
{
    return ui->cbType;
}

DBGrid* TfrmFeedbackMessages::dbgMessages() const
{
    return ui->dbgMessages;
}

RecordNavigator* TfrmFeedbackMessages::DBNavigator1() const
{
    return ui->DBNavigator1;
}

QPlainTextEdit* TfrmFeedbackMessages::MessageText() const
{
    return ui->edText;
}

// The base runs first on every show, and the guard below keeps the type list, the period and the
// first read from being reset when the window is shown again.
void TfrmFeedbackMessages::FormShow()
{
    TMainBaseForm::FormShow();
    if (mShown)
        return;
    mShown = true;
    ApplyPeriodTexts(*this);
    setColumnTitles();
    // resAll is put into the type SQL as a quoted string literal, with quotes in the translated
    // text escaped by QuoteSqlText, so the translated word can appear as a row of the type list.
    mTypes->setMacro(QStringLiteral("resAll"),
                     QLatin1Char('\'') + QuoteSqlText(lang::tr(u"rstrAll")) + QLatin1Char('\''));
    fillTypes();
    // The whole of the current day, back 30 days from its end.
    const QDateTime end(framework::today(), QTime(23, 59, 59, 999));
    // The start falls at 23:59:59.999 of the day 30 days back. For example, if today is the 31st,
    // the period runs from 23:59:59.999 on the 1st to the end of the 31st.
    ui->drsPeriod->setPeriod(end.addDays(-kDefaultDays), end);
    acSetFilterExecute();
}

// The combo keeps its own copies of the items, so the query is closed again once they are read.
// Column 1 holds the escaped name and column 0 the type id, which becomes the item data.
void TfrmFeedbackMessages::fillTypes()
{
    mTypes->close();
    mTypes->setParam(QStringLiteral("pLang"), framework::currentLanguageId());
    mTypes->open();
    ui->cbType->clear();
    for (int row = 0; row < mTypes->recordCount(); ++row)
        ui->cbType->addItem(DecodeUnicodeEscapes(mTypes->value(row, 1).toString()), mTypes->value(row, 0));
    mTypes->close();
    // If no rows came back the combo stays empty, its current data is invalid and
    // acSetFilterExecute falls back to kAllTypes.
    ui->cbType->setCurrentIndex(0);
}

void TfrmFeedbackMessages::acSetFilterExecute()
{
    db::Query* query = OraQuery1();
    // The grid's repaint is held off while the query reopens. The local guard's destructor turns
    // it back on on every way out, including an exception thrown by open().
    ui->dbgMessages->setUpdatesEnabled(false);
    struct Resume
    {
        QWidget* grid;
        ~Resume() { grid->setUpdatesEnabled(true); }
    } resume{ui->dbgMessages};
    const QVariant type = ui->cbType->currentData();
    // Parameters are only set after close, so the next open() reads with all four new values.
    query->close();
    query->setParam(QStringLiteral("pDateStart"), ui->drsPeriod->begin());
    query->setParam(QStringLiteral("pDateEnd"), ui->drsPeriod->end());
    query->setParam(QStringLiteral("pTypeID"), type.isValid() ? type.toInt() : kAllTypes);
    query->setParam(QStringLiteral("pLangID"), framework::currentLanguageId());
    query->open();
}

void TfrmFeedbackMessages::showText()
{
    db::Query* query = OraQuery1();
    const bool row = query->isOpen() && !query->isEmpty();
    ui->edText->setPlainText(row ? query->asString(name(kTextMsg)) : QString());
}

// Field labels are set by field name. Repainting the header viewport makes titles changed after
// the grid was built show up straight away.
void TfrmFeedbackMessages::setColumnTitles()
{
    db::Query* query = OraQuery1();
    const std::pair<const char*, const char16_t*> titles[] = {
        {kMessageNum, u"vrstrFeedbackNumber"},     {"MESSAGE_DATE", u"vrstrFeedbackDate"},
        {"TYPE_NAME_ANSI", u"vrstrFeedbackType"},  {"LOGIN_NAME", u"rstrLogin"},
        {"NAME_CLIENT_ANSI", u"rstrNameOfClient"}, {"EMAIL_CLIENT", u"vrstrClientEmail"},
        {"EMAIL_ADMIN", u"vrstrAdmninEmail"},      {"IP_CLIENT", u"vrstrSenderIP"}};
    for (const auto& [field, key] : titles)
        query->defineField(name(field)).setDisplayLabel(lang::tr(key));
    ui->dbgMessages->horizontalHeader()->viewport()->update();
}

// The base captions go first so the texts set here override them. Each listed action gets the same
// text as both label and tooltip.
void TfrmFeedbackMessages::SetupCaptions()
{
    TMainBaseForm::SetupCaptions();
    const QString caption = lang::tr(u"vrstrUserMessages");
    setWindowTitle(caption);
    ui->dbgMessages->setHint(caption);
    const std::pair<QAction*, const char16_t*> actions[] = {
        {pFirst(), u"rstrFirstRec"}, {pPrev(), u"rstrPriorRec"},       {pNext(), u"rstrNextRec"},
        {pLast(), u"rstrLastRec"},   {pRefresh(), u"rstrRefreshData"}, {pFind(), u"rstrFind"},
        {pSort(), u"rstrSort"},      {pFilter(), u"rstrFilter"},       {pReport(), u"rstrReport"}};
    for (const auto& [action, key] : actions) {
        action->setText(lang::tr(key));
        action->setToolTip(lang::tr(key));
    }
    mActions.applyTexts();
    ui->lblType->setText(lang::tr(u"vrstrFeedbackType") + QLatin1Char(':'));
    ui->gbText->setTitle(lang::tr(u"vrstrFeedbackText"));
    OkBtn()->setText(lang::tr(u"rstrExitShort"));
}

// Slots follow the navigator's button order: the four move buttons, five without a hint, then
// refresh.
void TfrmFeedbackMessages::SetupNavigatorHints(RecordNavigator* navigator)
{
    navigator->setHints({lang::tr(u"rstrFirstRec"), lang::tr(u"rstrPriorRec"), lang::tr(u"rstrNextRec"),
                         lang::tr(u"rstrLastRec"), QString(), QString(), QString(), QString(), QString(),
                         lang::tr(u"rstrRefreshData")});
    navigator->setShowHints(true);
}

void ShowFeedbackMessages(QWidget* owner, db::Session* session, const QString& shema)
{
    // The window lives on the stack, so it is destroyed when the modal run returns. ensureCreated
    // must come before execModal.
    TfrmFeedbackMessages window(owner, shema, session);
    window.ensureCreated();
    framework::execModal(window);
}
