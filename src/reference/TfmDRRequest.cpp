/*
 * Implements the requests viewer, a TMainBaseForm whose query, set up by DRRequestQuery, lists one
 * emitent's requests with names decoded into _ANSI columns. The constructor hides the code
 * columns, sizes the shown ones in characters, installs a hook that fills each row in its kind's
 * colour, and wires three radio groups to the query's filter. FormShow opens the query with the
 * interface language and the emitent id, then sets the two-line column titles. SetupCaptions gives
 * every text in the interface language, and ShowDRRequests runs the window modally on the stack.
 */
#include "TfmDRRequest.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "FormEnvironment.h"
#include "GridCellPainting.h"
#include "IDBGrid.h"
#include "JournalColumns.h"
#include "ModalRunner.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "ui_TfmDRRequest.h"

#include <QAction>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Q = DRRequestQuery;

QString name(const char* constant)
{
    return QString::fromLatin1(constant);
}

// A title over two lines: broken at the blank nearest its middle.
QString twoLines(const QString& title)
{
    // Keeps a title that already has a line break as it is; this is how the period titles keep
    // their own break.
    if (title.contains(QLatin1Char('\n')))
        return title;
    // Example: "Date of creation" has 16 characters and middle 8, with blanks at 4 and 7. Blank 7
    // is nearer, so the result is "Date of" over "creation". On a tie the earlier blank stays,
    // because only a strictly nearer one replaces it.
    int best = -1;
    for (int i = 0; i < title.size(); ++i)
        if (title[i] == QLatin1Char(' ') &&
            (best < 0 || qAbs(i - title.size() / 2) < qAbs(best - title.size() / 2)))
            best = i;
    // A title with no blank stays on one line.
    if (best < 0)
        return title;
    QString broken = title;
    broken[best] = QLatin1Char('\n');
    return broken;
}

template <class E> E itemOf(const QList<QRadioButton*>& items)
{
    // The checked button's position becomes the enum value, so the order of each item list decides
    // which kind, client type or state a button means.
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return E(i);
    // With no button checked, the last item is taken, the same one the constructor checks at
    // start.
    return E(items.size() - 1);
}

} // namespace

TfmDRRequest::TfmDRRequest(QWidget* owner, const QString& shema, db::Session* session, int emitentId)
    : TMainBaseForm(owner, shema, session), ui(std::make_unique<Ui::TfmDRRequest>()), mEmitentId(emitentId)
{
    setObjectName(QStringLiteral("fmDRRequest"));
    ui->setupUi(ClientPanel());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1100, 600);

    db::Query* query = OraQuery1();
    Q::Setup(*query);
    // These code fields stay in the query but get no column. kChangeType is the one
    // DrawRequestCell reads for the row colour.
    for (const char* hidden : {Q::kChangeType, Q::kPetrolType, Q::kStateId, Q::kSendOc})
        query->defineField(name(hidden)).setVisible(false);
    // Sets these display widths on the query's fields; the grid columns below get their pixel
    // widths separately.
    const std::pair<const char*, int> widths[] = {
        {Q::kChangeTypeStr, 3}, {Q::kRequestId, 5},  {Q::kDateOf, 18}, {Q::kCardNumber, 10},
        {Q::kAmount, 5},        {Q::kDateBegin, 10}, {Q::kDateEnd, 10}};
    for (const auto& [field, width] : widths)
        query->defineField(name(field)).setDisplayWidth(width);
    // Each decoded field gets a companion named with "_ANSI", and the grid shows those companions.
    JournalColumns::addDecoded(*query, name(Q::kClientName), 40);
    JournalColumns::addDecoded(*query, name(Q::kServiceName), 15);
    JournalColumns::addDecoded(*query, name(Q::kStateName), 15);
    JournalColumns::addDecoded(*query, name(Q::kCancelCause), 30);
    query->defineField(name(Q::kDateBegin)).setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    query->defineField(name(Q::kDateEnd)).setDisplayFormat(QStringLiteral("dd.MM.yyyy"));

    DBGrid* grid = ui->dbgRequests;
    grid->setFamily(DBGrid::Family::Unicode);
    grid->setDataset(query);
    // Shown columns in their order, widths in characters.
    const QString ansi = QStringLiteral("_ANSI");
    // The four text columns use the _ANSI fields made by addDecoded; the rest are shown as stored.
    const std::pair<QString, int> shown[] = {{name(Q::kChangeTypeStr), 3},
                                             {name(Q::kRequestId), 5},
                                             {name(Q::kDateOf), 18},
                                             {name(Q::kClientName) + ansi, 40},
                                             {name(Q::kCardNumber), 10},
                                             {name(Q::kServiceName) + ansi, 15},
                                             {name(Q::kAmount), 5},
                                             {name(Q::kDateBegin), 10},
                                             {name(Q::kDateEnd), 10},
                                             {name(Q::kStateName) + ansi, 15},
                                             {name(Q::kCancelCause) + ansi, 30}};
    // A column is its character count times the width of '0', plus 12 pixels: 40 characters at 7
    // pixels a digit give 292.
    const int charWidth = grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QList<DBGrid::Column> columns;
    for (const auto& [field, chars] : shown)
        columns.append({field, {}, chars * charWidth + 12, true});
    grid->setColumns(columns);
    // Titles take two lines.
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Allows two text lines plus 8 pixels, so the two-line titles from setColumnTitles fit.
    grid->horizontalHeader()->setMinimumHeight(2 * grid->fontMetrics().height() + 8);
    // The window paints its rows in their kind's colour; this hook stays in charge of the grid.
    grid->setDrawCellHook([this](const DrawCellContext& cell) { return DrawRequestCell(cell); });

    ui->DBNavigator1->setDataset(query);

    // The legend shows the colours KindColor gives for kinds 0 to 3, set as each label's Window
    // colour.
    const QColor legend[] = {*Q::KindColor(0), *Q::KindColor(1), *Q::KindColor(2), *Q::KindColor(3)};
    QLabel* squares[] = {ui->lblKindColor0, ui->lblKindColor1, ui->lblKindColor2, ui->lblKindColor3};
    for (int i = 0; i < 4; ++i) {
        QPalette p = squares[i]->palette();
        p.setColor(QPalette::Window, legend[i]);
        squares[i]->setPalette(p);
    }

    // A Maximum vertical policy keeps the boxes at their natural height instead of stretching with
    // the window.
    for (QWidget* box : {static_cast<QWidget*>(ui->rgRequestType), static_cast<QWidget*>(ui->rgClientsType),
                         static_cast<QWidget*>(ui->rgReqStatus), static_cast<QWidget*>(ui->gbLegend)})
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    // Every group starts at "Все".
    for (const auto& items : {KindItems(), ClientTypeItems(), StateItems()}) {
        // setChecked emits no clicked signal, so no filter is set at start; the first click on any
        // item sets one.
        items.last()->setChecked(true);
        for (QRadioButton* item : items)
            connect(item, &QAbstractButton::clicked, this, &TfmDRRequest::ApplyFilter);
    }
}

TfmDRRequest::~TfmDRRequest() = default;

DBGrid* TfmDRRequest::dbgRequests() const
{
    return ui->dbgRequests;
}

RecordNavigator* TfmDRRequest::DBNavigator1() const
{
    return ui->DBNavigator1;
}

QList<QRadioButton*> TfmDRRequest::KindItems() const
{
    return {ui->rbRequestType4, ui->rbRequestType2, ui->rbRequestType5, ui->rbRequestType3};
}

QList<QRadioButton*> TfmDRRequest::ClientTypeItems() const
{
    return {ui->rbClientsType0, ui->rbClientsType1, ui->rbClientsType2};
}

QList<QRadioButton*> TfmDRRequest::StateItems() const
{
    return {ui->rbReqStatus0, ui->rbReqStatus1, ui->rbReqStatus2, ui->rbReqStatus3, ui->rbReqStatus4};
}

// Each group's choice becomes its enum by position and is passed to FilterText.
QString TfmDRRequest::CurrentFilter() const
{
    return Q::FilterText(itemOf<Q::Kind>(KindItems()), itemOf<Q::ClientType>(ClientTypeItems()),
                         itemOf<Q::State>(StateItems()));
}

void TfmDRRequest::FormShow()
{
    TMainBaseForm::FormShow();
    db::Query* query = OraQuery1();
    // Closes and reopens the query at every show, so the parameters take the current language and
    // emitent.
    query->close();
    query->setParam(name(Q::kLangParam), framework::currentLanguageId());
    query->setParam(name(Q::kEmitentParam), mEmitentId);
    query->open();
    // Sets the titles after the open, so the width pass in setColumnTitles runs over the columns
    // of the opened query.
    setColumnTitles();
}

void TfmDRRequest::ApplyFilter()
{
    db::Query* query = OraQuery1();
    // Changes only the filter of the query; its parameters are not reset and the query is not
    // reopened here.
    query->setFilter(CurrentFilter());
    query->setFiltered(true);
}

void TfmDRRequest::setColumnTitles()
{
    db::Query* query = OraQuery1();
    const QString period = lang::tr(u"vrstrDRPeriodOfValidity");
    const std::pair<QString, QString> titles[] = {
        {name(Q::kRequestId), lang::tr(u"rstrNumber")},
        {name(Q::kChangeTypeStr), lang::tr(u"rstrType")},
        {name(Q::kClientName) + QStringLiteral("_ANSI"), lang::tr(u"vrstrClientName")},
        {name(Q::kCardNumber), lang::tr(u"vrstrCrdNumber")},
        {name(Q::kServiceName) + QStringLiteral("_ANSI"), lang::tr(u"vrstrNumberService")},
        {name(Q::kAmount), lang::tr(u"vrstrAmount")},
        {name(Q::kDateOf), lang::tr(u"vrstrDateOfCreateDR")},
        {name(Q::kStateName) + QStringLiteral("_ANSI"), lang::tr(u"rstrState")},
        {name(Q::kCancelCause) + QStringLiteral("_ANSI"), lang::tr(u"vrstrCanselCause")},
        // The common heading of the period stands above both of its columns.
        {name(Q::kDateBegin), period + QLatin1Char('\n') + lang::tr(u"vrstrDRFrom")},
        {name(Q::kDateEnd), period + QLatin1Char('\n') + lang::tr(u"vrstrDRTo")}};
    // twoLines breaks single-line titles at their middle blank; the period titles already carry
    // their break.
    for (const auto& [field, title] : titles)
        query->defineField(field).setDisplayLabel(twoLines(title));
    // A column is at least as wide as the longer line of its title.
    DBGrid* grid = ui->dbgRequests;
    const QFontMetrics metrics = grid->horizontalHeader()->fontMetrics();
    // Only ever widens a column. Lines of 80 and 120 pixels need 136, so a 100-pixel column widens
    // to 136 and a 150-pixel one stays.
    for (int column = 0; column < grid->gridColumnCount(); ++column) {
        const db::Field* field = grid->columnField(column);
        // Skips columns that have no field behind them.
        if (!field)
            continue;
        int needed = 0;
        for (const QString& line : field->displayLabel().split(QLatin1Char('\n')))
            needed = qMax(needed, metrics.horizontalAdvance(line) + 16);
        if (grid->columnWidth(column) < needed)
            grid->setColumnWidth(column, needed);
    }
    // Repaints the header so the new labels show at once.
    grid->horizontalHeader()->viewport()->update();
}

void TfmDRRequest::SetupCaptions()
{
    // Sets the base captions first, then this window's title, actions and labels.
    TMainBaseForm::SetupCaptions();
    const QString caption = lang::tr(u"vrstrRequestsViewer");
    setWindowTitle(caption);
    ui->dbgRequests->setHint(caption);
    const std::pair<QAction*, const char16_t*> actions[] = {
        {pFirst(), u"rstrFirstRec"}, {pPrev(), u"rstrPriorRec"},       {pNext(), u"rstrNextRec"},
        {pLast(), u"rstrLastRec"},   {pRefresh(), u"rstrRefreshData"}, {pFind(), u"rstrFind"},
        {pSort(), u"rstrSort"},      {pFilter(), u"rstrFilter"},       {pReport(), u"rstrReport"}};
    // Each navigation action gets the same catalogue text as its text and its tooltip.
    for (const auto& [action, key] : actions) {
        action->setText(lang::tr(key));
        action->setToolTip(lang::tr(key));
    }
    const std::pair<QWidget*, const char16_t*> texts[] = {
        {ui->rgRequestType, u"vrstrrgRequestType"},   {ui->rbRequestType4, u"vrstrrgRequestType4"},
        {ui->rbRequestType2, u"vrstrrgRequestType2"}, {ui->rbRequestType5, u"vrstrrgRequestType5"},
        {ui->rbRequestType3, u"vrstrrgRequestType3"}, {ui->rgClientsType, u"vrstrrgClientsType"},
        {ui->rbClientsType0, u"vrstrrgClientsType0"}, {ui->rbClientsType1, u"vrstrrgClientsType1"},
        {ui->rbClientsType2, u"vrstrrgClientsType2"}, {ui->rgReqStatus, u"vrstrDRreqStatus"},
        {ui->rbReqStatus0, u"vrstrDRreqStatus0"},     {ui->rbReqStatus1, u"vrstrDRreqStatus1"},
        {ui->rbReqStatus2, u"vrstrDRreqStatus2"},     {ui->rbReqStatus3, u"vrstrDRreqStatus3"},
        {ui->rbReqStatus4, u"vrstrDRreqStatus4"},     {ui->gbLegend, u"rstrLegend"},
        {ui->lblKind0, u"vrstrrgRequestType0"},       {ui->lblKind1, u"vrstrrgRequestType1"},
        {ui->lblKind2, u"vrstrrgRequestType2"},       {ui->lblKind3, u"vrstrrgRequestType5"}};
    for (const auto& [widget, key] : texts) {
        // Tests for group boxes first; they take their title trimmed, while buttons and labels
        // take the text as it is.
        if (auto* box = qobject_cast<QGroupBox*>(widget))
            box->setTitle(lang::tr(key).trimmed());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(lang::tr(key));
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(lang::tr(key));
    }
    OkBtn()->setText(lang::tr(u"rstrExitShort"));
    // Sets the query's text macros last, once the window's language texts are in place.
    Q::SetTextMacros(*OraQuery1());
}

void TfmDRRequest::SetupNavigatorHints(RecordNavigator* navigator)
{
    // Gives ten hint slots by button position; the empty strings leave those buttons without a
    // hint.
    navigator->setHints({lang::tr(u"rstrFirstRec"), lang::tr(u"rstrPriorRec"), lang::tr(u"rstrNextRec"),
                         lang::tr(u"rstrLastRec"), QString(), QString(), QString(), QString(), QString(),
                         lang::tr(u"rstrRefreshData")});
    navigator->setShowHints(true);
}

bool TfmDRRequest::DrawRequestCell(const DrawCellContext& cell)
{
    db::Query* query = OraQuery1();
    // Returns false without painting when the query is closed or the row lies outside it.
    if (!query->isOpen() || cell.row < 0 || cell.row >= query->recordCount())
        return false;
    const int kindColumn = query->fieldIndex(name(Q::kChangeType));
    // Takes the colour from the row's hidden change type. A kind with no colour is left unpainted
    // by this hook.
    const std::optional<QColor> colour = Q::KindColor(query->value(cell.row, kindColumn));
    if (!colour)
        return false;
    QPainter* p = cell.painter;
    p->save();
    p->fillRect(cell.rect, *colour);
    // Takes the text from the grid's model for this cell, then cuts it with an ellipsis to the
    // cell width less 3 pixels on each side.
    const QModelIndex index = ui->dbgRequests->model()->index(cell.row, cell.column);
    // The kinds' colours are light whatever the palette: their text is dark.
    p->setPen(GridCellPainting::textOn(*colour));
    const QRect text = cell.rect.adjusted(3, 0, -3, 0);
    p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    if (cell.state & QStyle::State_Selected) {
        // The current row keeps its colour; a frame shows where it is.
        p->setPen(QPen(ui->dbgRequests->palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p->drawRect(cell.rect.adjusted(0, 0, -1, -1));
    }
    p->restore();
    return true;
}

void ShowDRRequests(QWidget* owner, db::Session* session, const QString& shema, int emitentId)
{
    TfmDRRequest window(owner, shema, session, emitentId);
    // Calls ensureCreated before the modal loop starts. The window lives on the stack and is
    // destroyed when execModal returns.
    window.ensureCreated();
    framework::execModal(window);
}
