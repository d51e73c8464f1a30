#pragma once

#include <QDialog>
#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace Ui {
class TfmTEVReportWithoutData;
}

// The reports of the last run that found no rows, read-only, closed with OK.
class TfmTEVReportWithoutData : public QDialog
{
    Q_OBJECT

public:
    explicit TfmTEVReportWithoutData(const QString& text, QWidget* parent = nullptr);
    ~TfmTEVReportWithoutData() override;

    QPlainTextEdit* memo() const;
    QPushButton* okButton() const;

private:
    std::unique_ptr<Ui::TfmTEVReportWithoutData> ui;
};
