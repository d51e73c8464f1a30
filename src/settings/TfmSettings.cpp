/*
 * Runs the portal settings dialog. It creates the shared key controls, the feedback types and four
 * pages, shows the pages as tabs, and routes switched boxes into page enabling and action updates.
 * Values are read when the dialog is built; on the first show the feedback types are reopened and
 * the template language lists are filled. Accepting validates every page's entries, then key
 * lengths, then page lengths, and shows and focuses the first failure. Otherwise every page hands
 * its values to one SettingsWriter, and the dialog closes only if that write succeeds.
 * ShowPortalSettings runs the dialog modally and then reopens the client list.
 */
#include "TfmSettings.h"

#include "Catalogue.h"
#include "ClientsQuery.h"
#include "ClientsWorkArea.h"
#include "FeedbackTypes.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "OraError.h"
#include "Query.h"
#include "Session.h"
#include "SettingsFeedbackPage.h"
#include "SettingsGeneralPage.h"
#include "SettingsKeyControls.h"
#include "SettingsRecoveryPage.h"
#include "SettingsSecurityPage.h"
#include "SettingsWriter.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "WebLanguages.h"
#include "ui_TfmSettings.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

using namespace PortalSettingsKeys;

namespace {

QString errorText(const std::exception& e)
{
    // Oracle errors give their own message, and any other exception falls back to what(), read in
    // the local 8-bit encoding.
    if (const auto* ora = dynamic_cast<const db::OraError*>(&e))
        return ora->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

const QList<framework::ActionRow<TfmSettings>>& TfmSettings::ActionRows()
{
    // The rows are built once on first call and shared by every dialog. Each row binds a command
    // to its caption key, icon name and handler.
    static const QList<framework::ActionRow<TfmSettings>> rows = {
        {Cmd::acAddFeedbackType,
         u"vrstrAddFeedbackType",
         {},
         "list-add",
         {},
         &TfmSettings::acAddFeedbackTypeExecute},
        {Cmd::acEditFeedbackType,
         u"vrstrEditFeedbackType",
         {},
         "document-edit",
         {},
         &TfmSettings::acEditFeedbackTypeExecute},
        {Cmd::acDeleteFeedbackType,
         u"vrstrDeleteFeedbackType",
         {},
         "list-remove",
         {},
         &TfmSettings::acDeleteFeedbackTypeExecute},
        // The key has two entries; this caption is the second (SetupCaptions).
        {Cmd::acEditTranslations,
         {},
         {},
         "preferences-desktop-locale",
         {},
         &TfmSettings::acEditTranslationsExecute},
    };
    return rows;
}

TfmSettings::TfmSettings(QWidget* owner, TdmMain& dm)
    : TDlgBaseForm(owner, dm.ActiveScheme(), dm.session()), ui(std::make_unique<Ui::TfmSettings>()), mDm(dm)
{
    setObjectName(QStringLiteral("fmSettings"));
    mActions.create(this, ActionRows());
    // The form is placed in the base's client panel, not on the dialog itself.
    ui->setupUi(ClientPanel());

    // The base's pair of buttons moves into the button box; its own panel stays hidden and empty,
    // zero wide so that the base never places the buttons by hand.
    ui->buttons->addButton(OkBtn(), QDialogButtonBox::AcceptRole);
    ui->buttons->addButton(CancelBtn(), QDialogButtonBox::RejectRole);
    for (QPushButton* b : {OkBtn(), CancelBtn()})
        b->setMinimumWidth(100);
    ui->buttons->layout()->setSpacing(ButtonsGap());
    BottomPanel()->removeEventFilter(this);
    BottomPanel()->setFixedWidth(0);
    BottomPanel()->hide();

    mKeys = new SettingsKeyControls(this);
    mTypes = new FeedbackTypes(dm, this);
    // The pages are created without a parent, and adding them to the tab widget or the scroll area
    // reparents them.
    mGeneral = new SettingsGeneralPage(*mKeys);
    mFeedback =
        new SettingsFeedbackPage(*mKeys, dm, *mTypes,
                                 {action(Cmd::acAddFeedbackType), action(Cmd::acEditFeedbackType),
                                  action(Cmd::acDeleteFeedbackType), action(Cmd::acEditTranslations)});
    mRecovery = new SettingsRecoveryPage(*mKeys, dm);
    // This list order is the tab order and the order of loading, validation, saving and tab
    // titles.
    mPageList = {mGeneral, mFeedback, mRecovery, new SettingsSecurityPage(*mKeys)};
    // Only the general page scrolls. The scroll area resizes the page to fit the tab.
    auto* general = new QScrollArea(ui->pcSettings);
    general->setWidgetResizable(true);
    general->setFrameShape(QFrame::NoFrame);
    general->setWidget(mGeneral);
    ui->pcSettings->addTab(general, QString());
    // mid(1) skips the general page, which was already added inside its scroll area.
    for (SettingsPage* page : mPageList.mid(1))
        ui->pcSettings->addTab(page, QString());
    resize(1180, 800);
    // readSettings marks the controls as loading, and enabling is then updated once after it.
    connect(mKeys, &SettingsKeyControls::switched, this, &TfmSettings::updateEnabling);
    connect(mTypes, &FeedbackTypes::reopened, this, &TfmSettings::requestActionsUpdate);

    readSettings();
    updateEnabling();
}

TfmSettings::~TfmSettings() = default;

QTabWidget* TfmSettings::pages() const
{
    return ui->pcSettings;
}

LetterTemplates& TfmSettings::templates(TemplateGroup group) const
{
    // Any group other than FeedbackTemplates yields the recovery templates.
    return group == FeedbackTemplates ? mFeedback->templates() : mRecovery->templates();
}

// ---------------------------------------------------------------------------------------------
// Keys and their controls

QWidget* TfmSettings::control(const QString& key) const
{
    return mKeys->control(key);
}

QAbstractButton* TfmSettings::choiceButton(const QString& key, int choice) const
{
    return mKeys->choiceButton(key, choice);
}

ControlState TfmSettings::state(const QString& key) const
{
    return mKeys->state(key);
}

void TfmSettings::setState(const QString& key, const ControlState& s)
{
    mKeys->setState(key, s);
}

int TfmSettings::sortChoice() const
{
    return mGeneral->sortChoice();
}

QAbstractButton* TfmSettings::sortButton(int choice) const
{
    return mGeneral->sortButton(choice);
}

void TfmSettings::readSettings()
{
    // Loading must be cleared again afterwards, or later switching would change no enabling.
    mKeys->setLoading(true);
    // Read afresh: the data module keeps the store from its last reading, and another
    // administrator may have changed it since.
    mDm.queries().oqTEVConfigs->close();
    for (SettingsPage* page : mPageList)
        page->load(mDm);
    mKeys->setLoading(false);
}

void TfmSettings::updateEnabling()
{
    for (SettingsPage* page : mPageList)
        page->updateEnabling();
    // The actions depend on USE_FEEDBACK as well, so they are updated after the pages.
    requestActionsUpdate();
}

// ---------------------------------------------------------------------------------------------
// Showing and captions

void TfmSettings::FormShow()
{
    TDlgBaseForm::FormShow();
    // The work runs only while the feedback template language list is empty, so once fill() has
    // given it entries, later shows skip it.
    if (!templateLanguages(FeedbackTemplates)->count()) {
        mTypes->reopen({});
        const QList<WebLanguage> languages =
            ReadWebLanguages(*mDm.session(), mDm.ActiveScheme(), mDm.LanguageId());
        // Both template groups are filled from the same language list, read once.
        for (TemplateGroup group : {FeedbackTemplates, RecoveryTemplates})
            templates(group).fill(languages);
        ui->pcSettings->setCurrentIndex(GeneralPage);
        // The key must be bound, because control() is used without a check.
        control(QStringLiteral("EMT_NAME"))->setFocus();
    }
    updateEnabling();
}

void TfmSettings::SetupCaptions()
{
    TDlgBaseForm::SetupCaptions();
    setWindowTitle(lang::tr(u"vrstrCommonSettings"));
    OkBtn()->setText(lang::tr(u"rstrApply"));
    CancelBtn()->setText(lang::tr(u"rstrCancel"));
    mActions.applyTexts();
    const QString translations = lang::catalogueText(u"vrstrEditTranslation", 1);
    action(Cmd::acEditTranslations)->setText(translations);
    action(Cmd::acEditTranslations)->setToolTip(translations);
    const QList<const char16_t*> pageTitles = {u"vrstrGeneralSettings", u"vrstrFeedbackSettings",
                                               u"vrstrPasswordRecovery", u"vrstrSecuritySettings"};
    // The tab titles are set by index and must follow the order of mPageList.
    for (int i = 0; i < pageTitles.size(); ++i)
        ui->pcSettings->setTabText(i, lang::tr(pageTitles[i]));
    for (SettingsPage* page : mPageList)
        page->retranslate();
}

void TfmSettings::ActionsUpdate()
{
    TDlgBaseForm::ActionsUpdate();
    // Adding needs only feedback switched on, while editing, deleting and translations also need
    // at least one type.
    const bool feedback = mKeys->isOn(QStringLiteral("USE_FEEDBACK"));
    action(Cmd::acAddFeedbackType)->setEnabled(feedback);
    for (const char* cmd : {Cmd::acEditFeedbackType, Cmd::acDeleteFeedbackType, Cmd::acEditTranslations})
        action(cmd)->setEnabled(feedback && mTypes->hasTypes());
}

// ---------------------------------------------------------------------------------------------
// Feedback types

DBGrid* TfmSettings::grdFeedbackTypes() const
{
    return mFeedback->grdFeedbackTypes();
}

db::Query* TfmSettings::feedbackTypes() const
{
    return mTypes->query();
}

RecordNavigator* TfmSettings::typesNavigator() const
{
    return mFeedback->typesNavigator();
}

void TfmSettings::acAddFeedbackTypeExecute()
{
    mTypes->add();
}

void TfmSettings::acEditFeedbackTypeExecute()
{
    // The action's own enabled state gates the edit.
    if (action(Cmd::acEditFeedbackType)->isEnabled())
        mTypes->edit();
}

void TfmSettings::acDeleteFeedbackTypeExecute()
{
    mTypes->remove();
}

void TfmSettings::acEditTranslationsExecute()
{
    mTypes->editTranslations();
}

// ---------------------------------------------------------------------------------------------
// Letter templates

QLineEdit* TfmSettings::templateHeader(int templateId) const
{
    // The template id is looked up in the feedback templates first. A null header there falls
    // through to the recovery templates, which may also return null.
    if (QLineEdit* header = mFeedback->templates().header(templateId))
        return header;
    return mRecovery->templates().header(templateId);
}

QPlainTextEdit* TfmSettings::templateMessage(int templateId) const
{
    if (QPlainTextEdit* message = mFeedback->templates().message(templateId))
        return message;
    return mRecovery->templates().message(templateId);
}

// ---------------------------------------------------------------------------------------------
// Accepting

std::optional<TfmSettings::Failure> TfmSettings::Validate() const
{
    // Every page's entries first, then what the store would not keep: keys, then the templates.
    for (SettingsPage* page : mPageList)
        if (auto f = page->validate(SettingsPage::Check::Entries))
            return f;
    // The key lengths are checked between the two page stages, so an entry problem on any page is
    // reported before a length problem.
    if (auto f = mKeys->storedLengthFailure())
        return f;
    for (SettingsPage* page : mPageList)
        if (auto f = page->validate(SettingsPage::Check::Lengths))
            return f;
    return std::nullopt;
}

bool TfmSettings::save()
{
    // Every page adds to one writer, so all pages are stored in one transaction or not at all.
    SettingsWriter writer(mDm);
    for (SettingsPage* page : mPageList)
        page->save(writer);
    try {
        writer.write();
    } catch (const std::exception& e) {
        // The query is closed on failure too, so the next reading reflects the store, which keeps
        // nothing of this attempt.
        mDm.queries().oqTEVConfigs->close();
        lang::ShowMsgBox(this, errorText(e), 1);
        // Returning false keeps the dialog open with the entered values.
        return false;
    }
    // The data module's copy of the store is read again when next asked.
    mDm.queries().oqTEVConfigs->close();
    return true;
}

void TfmSettings::accept()
{
    if (const std::optional<Failure> f = Validate()) {
        lang::ShowMsgBoxCaption(this, f->message, lang::tr(u"rstrError"), 1);
        // The failure's page is used directly as the tab index, so the Page values must follow the
        // tab order.
        ui->pcSettings->setCurrentIndex(f->page);
        // focus may be null, in which case only the tab switches.
        if (f->focus)
            f->focus->setFocus();
        return;
    }
    if (!save())
        return;
    TDlgBaseForm::accept();
}

// ---------------------------------------------------------------------------------------------

void ShowPortalSettings(QWidget* owner, TdmMain& dm, ClientsWorkArea* workArea)
{
    TfmSettings window(owner, dm);
    window.ensureCreated();
    // Nothing is refreshed when the dialog is cancelled or when there is no work area.
    if (framework::execModal(window) != QDialog::Accepted || !workArea)
        return;
    db::Query* clients = workArea->qryClients();
    const QString idField = QString::fromLatin1(ClientsQuery::kIdField);
    // The current client's id is taken before reopening so that the same record can be found
    // again. A closed or empty query leaves the id null, and then no locate is done.
    const QVariant client = clients->isOpen() && !clients->isEmpty() ? clients->value(idField) : QVariant();
    // Reopens the clients with the same emitent and the report-name switch as now stored.
    workArea->OpenEmitentData();
    if (!client.isNull())
        clients->locate(idField, client);
    workArea->actHideDetail()->trigger();
}
