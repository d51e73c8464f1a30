/*
 * A dialog that shows a given list of report titles in a plain-text memo. Its button box's OK
 * button is the default and accepts the dialog.
 */
#include "TfmTEVReportWithoutData.h"

#include "Catalogue.h"
#include "ui_TfmTEVReportWithoutData.h"

#include <QPushButton>

TfmTEVReportWithoutData::TfmTEVReportWithoutData(const QString& text, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfmTEVReportWithoutData>())
{
    ui->setupUi(this);
    setWindowTitle(lang::tr(u"rstrListRepWithoutData"));
    // Lines come with CR LF; the editor wants plain line breaks.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ui->memReports->setPlainText(shown);
    QPushButton* ok = okButton();
    ok->setText(lang::tr(u"rstrOk"));
    // As the default button, OK answers Enter.
    ok->setDefault(true);
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

TfmTEVReportWithoutData::~TfmTEVReportWithoutData() = default;

QPlainTextEdit* TfmTEVReportWithoutData::memo() const
{
    return ui->memReports;
}

QPushButton* TfmTEVReportWithoutData::okButton() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}
