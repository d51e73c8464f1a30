/*
 * The report window. One checkable list entry exists per report, and moving the selection switches
 * the parameter page and shows or hides the period box. The show action builds every ticked report
 * in order: those without rows are collected for one closing summary dialog, and each written file
 * is recorded and handed to the desktop to open. The checked state of the list items is the only
 * record of which reports are ticked.
 */
#include "TfmTEVWebReports.h"

#include "Catalogue.h"
#include "Clock.h"
#include "DateRangeSelector.h"
#include "FileOpener.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "ReportCatalogue.h"
#include "ReportRules.h"
#include "TEXLTEVBaseReport.h"
#include "TfmTEVReportWithoutData.h"
#include "ui_TfmTEVWebReports.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

const QList<framework::ActionRow<TfmTEVWebReports>>& TfmTEVWebReports::ActionRows()
{
    // Each row pairs a command with its text key, a keyboard shortcut and its handler. None of the
    // rows has an icon.
    static const QList<framework::ActionRow<TfmTEVWebReports>> rows = {
        {Cmd::actShowReport,
         u"rstrViewReport",
         {},
         {},
         QKeySequence(Qt::CTRL | Qt::Key_V),
         &TfmTEVWebReports::actShowReportExecute},
        {Cmd::actCheckAll,
         u"rstrCheckAll",
         {},
         {},
         QKeySequence(Qt::CTRL | Qt::Key_C),
         &TfmTEVWebReports::checkAll},
        {Cmd::actUncheckAll,
         u"rstrUnCheckAll",
         {},
         {},
         QKeySequence(Qt::CTRL | Qt::Key_U),
         &TfmTEVWebReports::uncheckAll},
        {Cmd::actRevertAll,
         u"rstrInvertCheck",
         {},
         {},
         QKeySequence(Qt::CTRL | Qt::Key_I),
         &TfmTEVWebReports::revertAll},
        {Cmd::actClose,
         u"rstrClose",
         {},
         {},
         QKeySequence(Qt::ALT | Qt::Key_F4),
         &TfmTEVWebReports::closeWindow},
    };
    return rows;
}

TfmTEVWebReports::TfmTEVWebReports(QWidget* owner, const QString& shema, db::Session* session)
    : TComBaseForm(owner), ui(std::make_unique<Ui::TfmTEVWebReports>()), mShema(shema), mSession(session)
{
    setObjectName(QStringLiteral("TfmTEVWebReports"));
    // The toolbar and the body both belong to the client panel, which stacks them vertically
    // further down.
    mToolBar = new QToolBar(ClientPanel());
    mBody = new QWidget(ClientPanel());
    mToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    mActions.create(this, ActionRows());
    mActions.addTo(mToolBar, {Cmd::actShowReport, Cmd::actCheckAll, Cmd::actUncheckAll, Cmd::actRevertAll,
                              Cmd::actClose});

    // The designer form is set up on the body widget, not on the window, so it sits below the
    // toolbar.
    ui->setupUi(mBody);
    mList = ui->lbReports;
    mPages = ui->pcParams;
    // The list order must match the report numbers, because SetupCaptions titles the box at index
    // n with report n.
    mPageBoxes = {ui->gbCountVisits, ui->gbCountClients, ui->gbLogins};
    mStates = {ui->rbAll, ui->rbSubscribe, ui->rbInvited};
    mStateBox = ui->rgState;
    mGroup = ui->cbGroupByClient;
    mPeriodGroup = ui->gbPeriod;
    mPeriod = ui->frPeriod;
    mList->viewport()->installEventFilter(this);
    // One unchecked, checkable entry per report. The texts are filled in later by SetupCaptions.
    for (int n = 0; n < reports::kReportCount; ++n) {
        auto* item = new QListWidgetItem(mList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const auto [begin, end] = reports::defaultPeriod(framework::today());
    mPeriod->setPeriod(begin, end);

    auto* layout = new QVBoxLayout(ClientPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mToolBar);
    layout->addWidget(mBody);

    // Connecting before setCurrentRow(0) makes the move from -1 to 0 run selectReport for the
    // first report.
    connect(mList, &QListWidget::currentRowChanged, this, &TfmTEVWebReports::selectReport);
    mList->setCurrentRow(0);
    resize(720, 360);
}

TfmTEVWebReports::~TfmTEVWebReports() = default;

void TfmTEVWebReports::Execute(QWidget* owner, const QString& shema, db::Session* session)
{
    TfmTEVWebReports window(owner, shema, session);
    framework::execModal(window);
}

void TfmTEVWebReports::FormCreate()
{
    selectReport(mList->currentRow());
}

void TfmTEVWebReports::SetupCaptions()
{
    setWindowTitle(lang::tr(u"rstrReports"));
    ui->lbReports->setAccessibleName(lang::tr(u"rstrReports"));
    mActions.applyTexts();
    for (int n = 0; n < reports::kReportCount; ++n) {
        mList->item(n)->setText(reports::reportTitle(n));
        mPageBoxes[n]->setTitle(QLatin1Char(' ') + reports::reportTitle(n) + QLatin1Char(' '));
    }
    ui->lblNoParams0->setText(lang::tr(u"rstrNoParams"));
    ui->lblNoParams1->setText(lang::tr(u"rstrNoParams"));
    mStateBox->setTitle(lang::tr(u"rstrState"));
    mStates[0]->setText(lang::tr(u"rstrAll"));
    mStates[1]->setText(lang::tr(u"rstrSubscribe"));
    mStates[2]->setText(lang::tr(u"rstrInvited"));
    mGroup->setText(lang::tr(u"vrstrGroupByClient"));
    mPeriodGroup->setTitle(lang::tr(u"rstrPeriod"));
    // The period selector takes its step names from these text-source entries.
    textSources().setText(TextSources::Day, lang::tr(u"vrstrDay"));
    textSources().setText(TextSources::Month, lang::tr(u"vrstrMonth"));
    textSources().setText(TextSources::Quarter, lang::tr(u"vrstrQuarter"));
    textSources().setText(TextSources::Year, lang::tr(u"vrstrYear"));
    TComBaseForm::SetupCaptions();
}

bool TfmTEVWebReports::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel moves the selection one entry per notch and stops at the ends.
    if (watched == mList->viewport() && event->type() == QEvent::Wheel) {
        // One notch is 120 units: a delta of 240 moves the selection two entries up, and -120
        // moves it one down. Deltas below 120 give zero steps. The event is consumed in every
        // case, so the list never scrolls by itself.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        const int steps = delta / 120;
        if (steps != 0)
            mList->setCurrentRow(qBound(0, mList->currentRow() - steps, mList->count() - 1));
        return true;
    }
    return TComBaseForm::eventFilter(watched, event);
}

bool TfmTEVWebReports::isChecked(int number) const
{
    return mList->item(number)->checkState() == Qt::Checked;
}

void TfmTEVWebReports::setChecked(int number, bool on)
{
    mList->item(number)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TfmTEVWebReports::selectReport(int number)
{
    // -1 arrives when the list has no current row, and nothing changes then.
    if (number < 0)
        return;
    mPages->setCurrentIndex(number);
    // The period box appears only for reports whose catalogue entry has a period.
    mPeriodGroup->setVisible(reports::reportEntry(number).hasPeriod);
}

void TfmTEVWebReports::checkAll()
{
    for (int n = 0; n < mList->count(); ++n)
        setChecked(n, true);
}

void TfmTEVWebReports::uncheckAll()
{
    for (int n = 0; n < mList->count(); ++n)
        setChecked(n, false);
}

void TfmTEVWebReports::revertAll()
{
    for (int n = 0; n < mList->count(); ++n)
        setChecked(n, !isChecked(n));
}

void TfmTEVWebReports::closeWindow()
{
    reject();
}

void TfmTEVWebReports::actShowReportExecute()
{
    const QDateTime begin = mPeriod->begin();
    const QDateTime end = mPeriod->end();
    // Both checks run before anything is built, so an invalid run leaves the results of the last
    // run intact.
    if (begin > end) {
        lang::ShowMsgBox(this, lang::tr(u"rstrBeginGreaterThanEnd"), 2);
        return;
    }
    bool any = false;
    for (int n = 0; n < mList->count(); ++n)
        any = any || isChecked(n);
    if (!any) {
        lang::ShowMsgBox(this, lang::tr(u"rstrNoCheckedReports"), 2);
        return;
    }

    // The results of the previous run are cleared only once a run actually starts.
    mWithoutData.clear();
    mFiles.clear();
    for (int n = 0; n < mList->count(); ++n) {
        if (!isChecked(n))
            continue;
        reports::ReportRequest request;
        request.number = n;
        if (reports::reportEntry(n).hasPeriod) {
            // The period is set only on period reports. Other reports keep the request's defaults.
            request.begin = begin;
            request.end = end;
        }
        // The state of the checked radio button is set on every request. If none is checked, the
        // request's default is kept.
        for (int c = 0; c < mStates.size(); ++c)
            if (mStates[c]->isChecked())
                request.clientState = reports::loginStateFilter(c);
        request.groupByClient = mGroup->isChecked();
        // Errors pass on to the application's error display and stop the run at this report.
        std::unique_ptr<TEXLTEVBaseReport> report = reports::createReport(request, mShema, mSession);
        // A report that finds no rows writes no file. Its caption goes to the summary and the loop
        // moves on.
        if (!report->build()) {
            mWithoutData.append(report->caption());
            continue;
        }
        mFiles.append(report->outputFile());
        // A file that no program opens is still kept in mFiles. The user is only told where it is.
        if (!framework::openWithDesktop(report->outputFile()))
            lang::ShowMsgBox(this, reports::notOpenedText(report->outputFile()), 2);
    }
    showWithoutData();
}

void TfmTEVWebReports::showWithoutData()
{
    // When every built report had rows, no summary dialog is shown.
    if (mWithoutData.isEmpty())
        return;
    TfmTEVReportWithoutData list(reports::noDataText(mWithoutData), this);
    framework::execModal(list);
}
