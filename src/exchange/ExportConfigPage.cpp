/*
 * Shows the export page, holding the export session interval and the export working folder. The
 * folder is registered as a folder row, so the window does its choosing and default, and as a text
 * field, so its length is checked.
 */
#include "ExportConfigPage.h"

#include "Catalogue.h"
#include "ui_ExportConfigPage.h"

ExportConfigPage::ExportConfigPage(int kind, QWidget* parent)
    : ConfigPage(kind, parent), ui(std::make_unique<Ui::ExportConfigPage>())
{
    ui->setupUi(this);
    // The row hands the window the edit, the choose and default buttons, and the label.
    addFolder({ExchangeFolders::Field::ExportWork, ui->edtFolderWebExport, ui->tbChooseFolderWebExport,
               ui->tbDefaultFolderWebExport, ui->lblWorkDir});
}

ExportConfigPage::~ExportConfigPage() = default;

QList<ConfigPage::TextField> ExportConfigPage::textFields() const
{
    // The caption pair names the field as the page title then the label in a too-long message.
    return {{"FolderWebExport", u"vrstrExport", u"vrstrWorkDir", ui->edtFolderWebExport}};
}

void ExportConfigPage::load(const ExchangeParams& p)
{
    // showStored widens the box to the stored interval, so an untouched value is written back
    // unchanged.
    showStored(ui->seIntervalWeb, p.IntervalWeb);
    ui->edtFolderWebExport->setText(p.FolderWebExport);
}

void ExportConfigPage::save(ExchangeParams& p) const
{
    p.IntervalWeb = ui->seIntervalWeb->value();
    p.FolderWebExport = ui->edtFolderWebExport->text();
}

void ExportConfigPage::retranslate()
{
    ui->lblSessionsInterval->setText(lang::tr(u"vrstrSessionsInterval"));
    ui->lblSeconds->setText(lang::tr(u"vrstrSeconds"));
    ui->lblWorkDir->setText(lang::tr(u"vrstrWorkDir"));
}
