/*
 * Shows the general page: the database connection fields, the extended log flag, the retry timeout
 * and count, and the journal folders of both services. The generate-connection-file button runs an
 * action the window supplies. Each journal folder row is visible only when this computer runs that
 * service, as kind says. All four text fields take part in the length check.
 */
#include "GeneralConfigPage.h"

#include "Catalogue.h"
#include "ui_GeneralConfigPage.h"

GeneralConfigPage::GeneralConfigPage(int kind, QAction* generateConnectionFile, QWidget* parent)
    : ConfigPage(kind, parent), ui(std::make_unique<Ui::GeneralConfigPage>())
{
    ui->setupUi(this);
    // The button takes the action's text and trigger, so the page never generates the file itself.
    ui->btnGenerateConnectionFile->setDefaultAction(generateConnectionFile);
    // The count box stops at the same bound Read() clamps to, so a stored count fits its maximum.
    ui->seTimeOutCountWeb->setMaximum(ExchangeParams::kMaxTimeOutCount);
    addFolder({ExchangeFolders::Field::ImportLog, ui->edtFolderWebInSrvc, ui->tbChooseFolderWebInSrvc,
               ui->tbDefaultFolderWebInSrvc, ui->lblImportJournal});
    addFolder({ExchangeFolders::Field::ExportLog, ui->edtFolderOutWeb, ui->tbChooseFolderOutWeb,
               ui->tbDefaultFolderOutWeb, ui->lblExportJournal});
    // Each service's journal only where this computer runs it.
    for (const FolderRow& row : folders()) {
        // ImportLog follows importKind and the only other row, ExportLog, follows exportKind; with
        // kind 2 the import journal row is hidden.
        const bool shown =
            row.field == ExchangeFolders::Field::ImportLog ? importKind(kind) : exportKind(kind);
        // The edit, both buttons and the label are shown or hidden together.
        for (QWidget* w : {static_cast<QWidget*>(row.edit), static_cast<QWidget*>(row.choose),
                           static_cast<QWidget*>(row.byDefault), static_cast<QWidget*>(row.label)})
            w->setVisible(shown);
    }
}

GeneralConfigPage::~GeneralConfigPage() = default;

QList<ConfigPage::TextField> GeneralConfigPage::textFields() const
{
    return {
        {"ServerNameWeb", u"vrstrCommonSettings", u"vrstrDBServer", ui->edtServerNameWeb},
        {"ShemaWeb", u"vrstrCommonSettings", u"vrstrConnectionScheme", ui->edtShemaWeb},
        {"FolderOutWeb", u"vrstrJournalsDirs", u"vrstrExportJourmal", ui->edtFolderOutWeb},
        {"FolderWebInSrvc", u"vrstrJournalsDirs", u"vrstrImportJournal", ui->edtFolderWebInSrvc},
    };
}

void GeneralConfigPage::load(const ExchangeParams& p)
{
    ui->edtServerNameWeb->setText(p.ServerNameWeb);
    ui->edtShemaWeb->setText(p.ShemaWeb);
    // OraHome is edited as text; save() turns it back with toInt().
    ui->edtOraHomeWeb->setText(QString::number(p.OraHomeWeb));
    ui->cbWebExtendedLogs->setChecked(p.WebExtendedLogs);
    // The timeout is widened to fit, while the count needs no widening because Read() already
    // clamps it to the box's maximum.
    showStored(ui->seTimeOutIntervalWeb, p.TimeOutIntervalWeb);
    ui->seTimeOutCountWeb->setValue(p.TimeOutCountWeb);
    ui->edtFolderWebInSrvc->setText(p.FolderWebInSrvc);
    ui->edtFolderOutWeb->setText(p.FolderOutWeb);
}

void GeneralConfigPage::save(ExchangeParams& p) const
{
    p.ServerNameWeb = ui->edtServerNameWeb->text();
    p.ShemaWeb = ui->edtShemaWeb->text();
    // Text that is not a number becomes 0.
    p.OraHomeWeb = ui->edtOraHomeWeb->text().toInt();
    p.WebExtendedLogs = ui->cbWebExtendedLogs->isChecked();
    p.TimeOutIntervalWeb = ui->seTimeOutIntervalWeb->value();
    p.TimeOutCountWeb = ui->seTimeOutCountWeb->value();
    p.FolderWebInSrvc = ui->edtFolderWebInSrvc->text();
    p.FolderOutWeb = ui->edtFolderOutWeb->text();
}

// The label keys match those in textFields(), so a message names a field by the caption shown on
// the page.
void GeneralConfigPage::retranslate()
{
    ui->gbDBConnection->setTitle(lang::tr(u"vrstrDBConnectionParams"));
    ui->lblDBServer->setText(lang::tr(u"vrstrDBServer"));
    ui->lblConnectionScheme->setText(lang::tr(u"vrstrConnectionScheme"));
    ui->gbJournals->setTitle(lang::tr(u"vrstrJournalsDirs"));
    ui->lblImportJournal->setText(lang::tr(u"vrstrImportJournal"));
    ui->lblExportJournal->setText(lang::tr(u"vrstrExportJourmal"));
    ui->cbWebExtendedLogs->setText(lang::tr(u"vrstrExtendedJoutnals"));
    ui->lblWhenErrorRepeat->setText(lang::tr(u"vrstrWhenErrorRepeat"));
    ui->lblSecNotMore->setText(lang::tr(u"vrstrSecNotMore"));
    ui->lblTimes->setText(lang::tr(u"vrstrTimes"));
}
