#pragma once

#include "ActionTable.h"
#include "Session.h"
#include "TComBaseForm.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

class DateRangeSelector;
class QAction;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class QToolBar;
namespace Ui {
class TfmTEVWebReports;
}

// The administrator reports: tick reports, set their parameters and build them; each workbook is
// written to a new file of the reports folder and opened with the desktop's spreadsheet program.
// Not on TfmMainTEV: the period selector takes its step names from the window's text-source
// table, which only this base keeps, and the window has no grid for the grid tools to work on.
class TfmTEVWebReports : public TComBaseForm
{
    Q_OBJECT

public:
    struct Cmd
    {
        static constexpr char actShowReport[] = "actShowReport";
        static constexpr char actCheckAll[] = "actCheckAll";
        static constexpr char actUncheckAll[] = "actUncheckAll";
        static constexpr char actRevertAll[] = "actRevertAll";
        static constexpr char actClose[] = "actClose";
    };

    TfmTEVWebReports(QWidget* owner, const QString& shema, db::Session* session);
    ~TfmTEVWebReports() override;

    // Opens the window modally through the modal seam.
    static void Execute(QWidget* owner, const QString& shema, db::Session* session);

    QAction* action(std::string_view name) const { return &mActions.action(name); }
    QListWidget* reportList() const { return mList; }
    QStackedWidget* pages() const { return mPages; }
    QGroupBox* pageBox(int number) const { return mPageBoxes.at(number); }
    QGroupBox* periodGroup() const { return mPeriodGroup; }
    DateRangeSelector* periodSelector() const { return mPeriod; }
    QRadioButton* stateButton(int choice) const { return mStates.at(choice); }
    QCheckBox* groupByClient() const { return mGroup; }

    bool isChecked(int number) const;
    void setChecked(int number, bool on);
    // Titles of the reports of the last run that found no rows, and the files the run wrote.
    const QStringList& reportsWithoutData() const { return mWithoutData; }
    const QStringList& producedFiles() const { return mFiles; }

    void actShowReportExecute();

protected:
    void FormCreate() override;
    void SetupCaptions() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static const QList<framework::ActionRow<TfmTEVWebReports>>& ActionRows();

    void selectReport(int number);
    void checkAll();
    void uncheckAll();
    void revertAll();
    void closeWindow();
    void showWithoutData();

    std::unique_ptr<Ui::TfmTEVWebReports> ui;
    framework::ActionTable mActions;
    QString mShema;
    QPointer<db::Session> mSession;
    QToolBar* mToolBar = nullptr;
    QWidget* mBody = nullptr;
    QListWidget* mList = nullptr;
    QStackedWidget* mPages = nullptr;
    QList<QGroupBox*> mPageBoxes;
    QList<QRadioButton*> mStates;
    QGroupBox* mStateBox = nullptr;
    QCheckBox* mGroup = nullptr;
    QGroupBox* mPeriodGroup = nullptr;
    DateRangeSelector* mPeriod = nullptr;
    QStringList mWithoutData;
    QStringList mFiles;
};
