/*
 * Builds the general page and binds its edits, boxes, combos, spin box and radio groups to portal
 * keys through the shared SettingsKeyControls. The send-mode and blocking boxes are wired so that
 * a user click also sets or clears their choice buttons. The order of service points is not a key:
 * it lives in a separate button group, is read from the portal in load and is written through
 * setPosSort in save. updateEnabling greys out the choice buttons and the warning controls while
 * their boxes are clear.
 */
#include "SettingsGeneralPage.h"

#include "Catalogue.h"
#include "Package.h"
#include "SettingsKeyControls.h"
#include "SettingsWriter.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "ui_SettingsGeneralPage.h"

#include <QButtonGroup>
#include <tuple>

using namespace PortalSettingsKeys;

SettingsGeneralPage::SettingsGeneralPage(SettingsKeyControls& keys, QWidget* parent)
    : SettingsPage(GeneralPage, keys, parent), ui(std::make_unique<Ui::SettingsGeneralPage>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("tsGeneral"));

    keys.bindEdit("EMT_NAME", ui->edtEMT_NAME);
    keys.bindLines("EMT_CONTACTS", ui->memEMT_CONTACTS);
    keys.bindEdit("APP_TITLE", ui->edtAPP_TITLE);
    caption(ui->lblEMT_NAME, u"rstrWEBOwner");
    caption(ui->lblEMT_CONTACTS, u"rstrWEBContacts");
    caption(ui->lblAPP_TITLE, u"rstrWEBHeader");
    // CAN_SEND_OC_IMM and TYPE_BLOCK_DESCRIBE are bound here as boxes and again below as choices;
    // both controls sit under the same key, so that key's state is read from the box and the group
    // together.
    const QList<std::tuple<const char*, QCheckBox*, const char16_t*>> boxes = {
        {"CAN_DR_ON_WEB", ui->chkCAN_DR_ON_WEB, u"rstrWEBDREnabled"},
        {"CAN_DD_ON_WEB", ui->chkCAN_DD_ON_WEB, u"vrstrWEBDDEnabled"},
        {"CAN_OIL_ON_WEB", ui->chkCAN_OIL_ON_WEB, u"rstrWEBOILEnabled"},
        {"CAN_CHANGE_HOLDER", ui->chkCAN_CHANGE_HOLDER, u"vrstrChangeHolderEnabled"},
        {"CAN_LOST_CARD", ui->chkCAN_LOST_CARD, u"vrstrLostCardEnabled"},
        {"ALLOW_UNBLOCK_CARD", ui->chkALLOW_UNBLOCK_CARD, u"vrstrAllowUnblockCard"},
        {"CAN_CH_ONL_PARAMS", ui->chkCAN_CH_ONL_PARAMS, u"vrstrWEBChOnlParamsEnabled"},
        {"CAN_SEND_OC_IMM", ui->chkCAN_SEND_OC_IMM, u"vrstrSendtoOCImmediateEnabled"},
        {"SHOW_REPORT_NAME", ui->chkSHOW_REPORT_NAME, u"rstrShowReport"},
        {"SHOW_MAX_CONSUMPTION", ui->chkSHOW_MAX_CONSUMPTION, u"vrstrShowMacConsumption"},
        {"SHOW_PETROLTANK", ui->chkSHOW_PETROLTANK, u"vrstrShowPetrolTank"},
        {"SHOW_ODOMETR", ui->chkSHOW_ODOMETR, u"vrstrShowOdometr"},
        {"SHOW_INVSBL_POS_TRN", ui->chkSHOW_INVSBL_POS_TRN, u"vrstrShowInvisiblePosTrn"},
        {"DONT_SHOW_LNR_HOLDER", ui->chkDONT_SHOW_LNR_HOLDER, u"vrstrDontShowLnrHolder"},
        {"POPUP_CARD_SELECTION", ui->chkPOPUP_CARD_SELECTION, u"rstrShowPopupSelectCard"},
        {"HIDE_LOCATOR", ui->chkHIDE_LOCATOR, u"vrstrHideLocator"},
        {"ALLOW_API", ui->chkALLOW_API, u"vrstrAllowUseAPI"},
        {"TYPE_BLOCK_DESCRIBE", ui->chkTYPE_BLOCK_DESCRIBE, u"rstrUseBlockClient"},
        {"USE_BLOCK_WARNING", ui->chkUSE_BLOCK_WARNING, u"vrstrUseClientBlock"},
        {"HIDE_TIME", ui->chkHIDE_TIME, u"vrstrHideTime"},
        {"CH_HOLDER_AFTER_SEND", ui->chkCH_HOLDER_AFTER_SEND, u"vrstrChangeHolderImmediately"},
    };
    for (const auto& [key, box, text] : boxes) {
        keys.bindBox(key, box);
        caption(box, text);
    }

    const QList<std::tuple<const char*, QComboBox*, QLabel*, const char16_t*>> decimals = {
        {"AMOUNT_DECIMAL_COUNT", ui->cbAMOUNT_DECIMAL_COUNT, ui->lblAMOUNT_DECIMAL_COUNT,
         u"vrstrDecimalCountForAmount"},
        {"COST_DECIMAL_COUNT", ui->cbCOST_DECIMAL_COUNT, ui->lblCOST_DECIMAL_COUNT,
         u"vrstrDecimalCountForCost"},
        {"CURR_DECIMAL_COUNT", ui->cbCURR_DECIMAL_COUNT, ui->lblCURR_DECIMAL_COUNT,
         u"vrstrDecimalCountForPrice"},
    };
    for (const auto& [key, combo, label, text] : decimals) {
        // The combo items come from the key's own choice list, so a combo index is a choice
        // number. Key throws std::out_of_range for a key outside the table.
        combo->addItems(Key(QString::fromLatin1(key)).choices);
        keys.bindCombo(key, combo);
        caption(label, text);
    }
    caption(ui->grpPrecision, u"vrstrNumbersDecimalCount");

    // bindSpin takes the spin box's range from the key's min and max.
    keys.bindSpin("BLOCK_WARNING_DAYS", ui->sedBLOCK_WARNING_DAYS);
    // Changed with the spin buttons only.
    ui->sedBLOCK_WARNING_DAYS->findChild<QLineEdit*>()->setReadOnly(true);
    caption(ui->grpBlocking, u"vrstrClientBlock");

    // A button's position in its list becomes its id in the group, which is its choice number.
    // Each text list must be at least as long as its button list, because the loop below indexes
    // it by button.
    const QList<std::tuple<const char*, QList<QAbstractButton*>, QList<const char16_t*>>> choices = {
        {"CAN_SEND_OC_IMM",
         {ui->rbCAN_SEND_OC_IMM_0, ui->rbCAN_SEND_OC_IMM_1},
         {u"vrstrSendChecksAfter", u"vrstrSendWithoutChecking"}},
        {"TYPE_BLOCK_DESCRIBE",
         {ui->rbTYPE_BLOCK_DESCRIBE_0, ui->rbTYPE_BLOCK_DESCRIBE_1},
         {u"rstrMonthBegin", u"rstrSpecDate"}},
        {"REPORT_ORDER_BY",
         {ui->rbREPORT_ORDER_BY_0, ui->rbREPORT_ORDER_BY_1},
         {u"vrstrReportOrderBy0", u"vrstrReportOrderBy1"}},
        {"DR_ORDER_BY",
         {ui->rbDR_ORDER_BY_0, ui->rbDR_ORDER_BY_1, ui->rbDR_ORDER_BY_2},
         {u"vrstrDROrderBy0", u"vrstrDROrderBy1", u"vrstrDROrderBy2"}},
        {"USE_EMITENT_PATH",
         {ui->rbUSE_EMITENT_PATH_0, ui->rbUSE_EMITENT_PATH_1},
         {u"vrstrWebIDPath", u"vrstrPetrolIDPath"}},
    };
    for (const auto& [key, buttons, texts] : choices) {
        keys.bindChoices(key, buttons);
        for (int i = 0; i < buttons.size(); ++i)
            caption(buttons[i], texts[i]);
    }
    // clicked comes only from the user, not from setChecked, so loading does not fire this.
    // Setting the box selects the first mode, so the box is never stored set without a choice;
    // clearing it leaves the buttons alone, because a clear box reads as no choice anyway.
    connect(ui->chkCAN_SEND_OC_IMM, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            SettingsKeyControls::checkChoice(this->keys().choices(QStringLiteral("CAN_SEND_OC_IMM")), 0);
    });
    // For blocking, setting the box picks the first button and clearing it unchecks all of them.
    connect(ui->chkTYPE_BLOCK_DESCRIBE, &QCheckBox::clicked, this, [this](bool on) {
        SettingsKeyControls::checkChoice(this->keys().choices(QStringLiteral("TYPE_BLOCK_DESCRIBE")),
                                         on ? 0 : -1);
    });
    caption(ui->grpReports, u"vrstrRepAndDRSettings");
    caption(ui->lblReportOrderBy, u"vrstrReportOrderBy");
    caption(ui->lblDROrderBy, u"vrstrDROrderBy");
    caption(ui->grpHolders, u"vrstrChangeHolderRequests");
    caption(ui->grpDocuments, u"vrstrDocuments");
    caption(ui->lblEmitentPath, u"vrstrIsEmitentPath");

    // The order of service points is the portal's own setting, not a key.
    mSort = new QButtonGroup(ui->grpPoses);
    // The ids 0 and 1 are the values sortChoice returns and save passes on.
    mSort->addButton(ui->rb_0, 0);
    mSort->addButton(ui->rb_1, 1);
    caption(ui->grpPoses, u"rstrPOSes");
    caption(ui->lblSort, u"rstrSortWebInterface");
    caption(ui->rb_0, u"rstrByNumber");
    caption(ui->rb_1, u"rstrByName");
}

SettingsGeneralPage::~SettingsGeneralPage() = default;

int SettingsGeneralPage::sortChoice() const
{
    // Returns -1 while neither button is checked.
    return mSort->checkedId();
}

QAbstractButton* SettingsGeneralPage::sortButton(int choice) const
{
    // Returns nullptr for an id other than 0 or 1.
    return mSort->button(choice);
}

void SettingsGeneralPage::load(TdmMain& dm)
{
    // The keys are loaded first, then the portal's sort order.
    SettingsPage::load(dm);
    readSortChoice(dm);
}

void SettingsGeneralPage::readSortChoice(TdmMain& dm)
{
    // 0, "by number", is kept when the call throws. Any answer other than 1 also gives 0, so an
    // answer of 2 shows "by number".
    int sort = 0;
    try {
        sort = dm.queries().TEV_UTILS->execFunc(QStringLiteral("get_current_type_sort")).toInt();
    } catch (const std::exception&) {
        // The portal's answer only preselects a choice; "по №" stands in for it.
    }
    // checkChoice changes the buttons without a click, so no handler runs.
    SettingsKeyControls::checkChoice(mSort, sort == 1 ? 1 : 0);
}

void SettingsGeneralPage::save(SettingsWriter& writer) const
{
    SettingsPage::save(writer);
    const int sort = sortChoice();
    // With no button checked, -1 is written as 0.
    writer.setPosSort(sort < 0 ? 0 : sort);
}

void SettingsGeneralPage::retranslate()
{
    SettingsPage::retranslate();
    // The days label has no caption call in the constructor, so its text is set here.
    ui->lblDays->setText(lang::tr(u"tevstrDays"));
}

void SettingsGeneralPage::updateEnabling()
{
    // The blocking choice buttons, the warning box, the days spin and its label all follow the
    // blocking box.
    const bool blocking = keys().isOn(QStringLiteral("TYPE_BLOCK_DESCRIBE"));
    for (QAbstractButton* b : keys().choiceButtons(QStringLiteral("TYPE_BLOCK_DESCRIBE")))
        b->setEnabled(blocking);
    ui->chkUSE_BLOCK_WARNING->setEnabled(blocking);
    ui->sedBLOCK_WARNING_DAYS->setEnabled(blocking);
    ui->lblDays->setEnabled(blocking);
    // The send-mode buttons follow their box, which matches the -1 choice state() reports while
    // the box is clear.
    const bool sendNow = keys().isOn(QStringLiteral("CAN_SEND_OC_IMM"));
    for (QAbstractButton* b : keys().choiceButtons(QStringLiteral("CAN_SEND_OC_IMM")))
        b->setEnabled(sendNow);
}
