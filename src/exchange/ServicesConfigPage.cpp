/*
 * Builds the services page: for the import and the export service it points a pair of tool buttons
 * at the given start and stop actions and creates a TSvcControler that drives the state label,
 * start-type list and those actions. Both controllers are created for every kind; only the group
 * boxes are hidden.
 */
#include "ServicesConfigPage.h"

#include "Catalogue.h"
#include "TSvcActionSet.h"
#include "TSvcControler.h"
#include "TfmConfig.h"
#include "ui_ServicesConfigPage.h"

ServicesConfigPage::ServicesConfigPage(int kind, const Actions& actions, QWidget* parent)
    : ConfigPage(kind, parent), ui(std::make_unique<Ui::ServicesConfigPage>())
{
    ui->setupUi(this);
    struct Row
    {
        QToolButton* start;
        QToolButton* stop;
        QAction* startAction;
        QAction* stopAction;
        QLabel* state;
        QComboBox* runType;
        // A reference, so assigning through a const Row still sets mSvcIn or mSvcOut.
        TSvcControler*& controler;
        const char* service;
    };
    const Row rows[] = {{ui->tbStartIn, ui->tbStopIn, actions.startIn, actions.stopIn, ui->lblStateIn,
                         ui->cbRunTypeIn, mSvcIn, TfmConfig::kImportService},
                        {ui->tbStartOut, ui->tbStopOut, actions.startOut, actions.stopOut, ui->lblStateOut,
                         ui->cbRunTypeOut, mSvcOut, TfmConfig::kExportService}};
    for (const Row& r : rows) {
        r.start->setDefaultAction(r.startAction);
        r.stop->setDefaultAction(r.stopAction);
        // Parented to the page, which deletes it; so is the action set below.
        r.controler = new TSvcControler(this);
        auto* set = new TSvcActionSet(this);
        set->SetStart(r.startAction);
        set->SetStop(r.stopAction);
        r.controler->SetServiceLabel(r.state);
        r.controler->SetComboRunType(r.runType);
        r.controler->SetActions(set);
    }
    ui->gbServiceIn->setVisible(importKind(kind));
    ui->gbServiceOut->setVisible(exportKind(kind));

    // The services, with English texts.
    for (const Row& r : rows)
        r.controler->SetLabelSet(slsEnglish);
    for (const Row& r : rows)
        r.controler->SetServiceName(QString::fromLatin1(r.service));
}

ServicesConfigPage::~ServicesConfigPage() = default;

void ServicesConfigPage::retranslate()
{
    ui->lblServiceIn->setText(lang::tr(u"vrstrReceivingDataFromOC"));
    ui->lblServiceOut->setText(lang::tr(u"vrstrTransferDataToOC"));
}
