/*
 * Builds the feedback page. It binds the mail-server boxes and edits to their portal keys through
 * the shared SettingsKeyControls. It puts the window's type commands and a record navigator into
 * the tool bars, shows the feedback types query in a read-only grid and attaches a letter template
 * editor. When the window applies, validate sends the lengths check to the templates alone; any
 * other check runs only while feedback is switched on. save writes the bound keys and then the
 * templates, and retranslate and updateEnabling refresh captions and enabled states from the
 * current boxes.
 */
#include "SettingsFeedbackPage.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "FeedbackTypes.h"
#include "LetterTemplates.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "SettingsKeyControls.h"
#include "ui_SettingsFeedbackPage.h"

#include <QAction>
#include <QHeaderView>
#include <tuple>

using namespace PortalSettingsKeys;

SettingsFeedbackPage::SettingsFeedbackPage(SettingsKeyControls& keys, TdmMain& dm, FeedbackTypes& types,
                                           const TypeCommands& commands, QWidget* parent)
    : SettingsPage(FeedbackPage, keys, parent), ui(std::make_unique<Ui::SettingsFeedbackPage>()),
      mTypes(types)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("tsFeedback"));

    // Each row ties a key to its check box and the catalogue id of the box's own caption, so
    // adding a switch needs only a new row here.
    const QList<std::tuple<const char*, QCheckBox*, const char16_t*>> boxes = {
        {"USE_FEEDBACK", ui->chkUSE_FEEDBACK, u"vrstrUseFeedbackFunction"},
        {"FB_USE_AUTH", ui->chkFB_USE_AUTH, u"rstrAuth"},
        {"FB_SMTP_USE_SSL", ui->chkFB_SMTP_USE_SSL, u"vrstrUseEncription"},
        {"FB_SEND_TO_MANAGER", ui->chkFB_SEND_TO_MANAGER, u"vrstrSendToManager"},
    };
    for (const auto& [key, box, text] : boxes) {
        keys.bindBox(key, box);
        caption(box, text);
    }
    // Unlike the boxes, an edit has no caption of its own, so the catalogue text goes on the label
    // beside it.
    const QList<std::tuple<const char*, QLineEdit*, QLabel*, const char16_t*>> edits = {
        {"FB_SMTP_SERVER", ui->edtFB_SMTP_SERVER, ui->lblFB_SMTP_SERVER, u"rstrSMTPServer"},
        {"FB_SMTP_PORT", ui->edtFB_SMTP_PORT, ui->lblFB_SMTP_PORT, u"rstrPort"},
        {"FB_SMTP_LOGIN", ui->edtFB_SMTP_LOGIN, ui->lblFB_SMTP_LOGIN, u"rstrUser"},
        {"FB_SMTP_PASSWORD", ui->edtFB_SMTP_PASSWORD, ui->lblFB_SMTP_PASSWORD, u"rstrPass"},
        {"FB_SENDER_EMAIL", ui->edtFB_SENDER_EMAIL, ui->lblFB_SENDER_EMAIL, u"vrstrSenderAddress"},
        {"FB_SENDER_NAME", ui->edtFB_SENDER_NAME, ui->lblFB_SENDER_NAME, u"vrstrSenderName"},
        {"FB_RECEIVER_EMAIL", ui->edtFB_RECEIVER_EMAIL, ui->lblFB_RECEIVER_EMAIL, u"vrstrAdminAddress"},
    };
    for (const auto& [key, edit, label, text] : edits) {
        keys.bindEdit(key, edit);
        caption(label, text);
    }

    // Two rows: the captions are long, and a hidden overflow menu would hide commands.
    ui->tbFeedbackTypes->addActions({commands.add, commands.edit, commands.remove});
    ui->tbTranslations->addAction(commands.translations);
    // The navigator sits in the tool bar, after the translations.
    mNavigator = new RecordNavigator(ui->feedbackBody);
    mNavigator->setObjectName(QStringLiteral("nvFeedbackTypes"));
    // The navigator and the grid get the same query object from types, and validate later looks at
    // that same query for rows.
    mNavigator->setDataset(types.query());
    ui->tbTranslations->addSeparator();
    ui->tbTranslations->addWidget(mNavigator);
    DBGrid* grid = ui->grdFeedbackTypes;
    // The grid only shows and selects whole rows; changes to the types go through the add, edit
    // and remove actions.
    grid->setOptions(DBGrid::readOnlyOptions() | GridOption::RowSelect);
    grid->setDataset(types.query());
    grid->horizontalHeader()->setStretchLastSection(true);
    // A double-click on a row runs the same edit action as the tool bar button, so both paths
    // share one handler.
    connect(grid, &QAbstractItemView::doubleClicked, commands.edit, &QAction::trigger);

    // The templates object has this page as its parent and works on template 1 through one header
    // edit and one message memo, with the language combo passed alongside; validate and save hand
    // their template work to it.
    mTemplates = new LetterTemplates(dm, FeedbackPage, false, ui->cbFeedbackLang,
                                     {{1, ui->edtTemplateHeader1, ui->memTemplateMessage1}}, this);
    caption(ui->grpFeedbackTemplate, u"vrstrLetterTemplate");
    caption(ui->lblFeedbackLang, u"vrstrLanguage");
    caption(ui->lblTemplateHeader1, u"vrstrTemplateHeader");
    caption(ui->lblTemplateMessage1, u"vrstrTemplateMessage");
    // The legend table is only prepared here; retranslate fills in its placeholder rows in the
    // current language.
    prepareLegend(ui->tblFeedbackLegend);
}

SettingsFeedbackPage::~SettingsFeedbackPage() = default;

DBGrid* SettingsFeedbackPage::grdFeedbackTypes() const
{
    return ui->grdFeedbackTypes;
}

// Returns the first failure in a fixed order: the required fields, the login, unusableMail, then
// the types. For example, with feedback on and an empty server, the server failure comes back
// before the port is looked at.
std::optional<SettingsFailure> SettingsFeedbackPage::validate(Check check) const
{
    // For the lengths check only the templates count here, and an unchanged template is not
    // measured at all.
    if (check == Check::Lengths)
        return mTemplates->changed() ? mTemplates->lengthFailure() : std::nullopt;
    // With feedback off, blank or odd values in the disabled fields do not block apply.
    if (!keys().isOn(QStringLiteral("USE_FEEDBACK")))
        return std::nullopt;
    for (const auto& [key, text] :
         QList<std::pair<const char*, const char16_t*>>{{"FB_SMTP_SERVER", u"rstrSMTPServer"},
                                                        {"FB_SMTP_PORT", u"rstrPort"},
                                                        {"FB_SENDER_EMAIL", u"vrstrSenderAddress"},
                                                        {"FB_RECEIVER_EMAIL", u"vrstrAdminAddress"}})
        if (auto f = missing(key, text))
            return f;
    // The login is required only while the auth box is set; the password is never required.
    if (keys().isOn(QStringLiteral("FB_USE_AUTH")))
        if (auto f = missing("FB_SMTP_LOGIN", u"rstrUser"))
            return f;
    // This runs only after the port and both addresses passed the presence checks above; any
    // failure it gives is returned as it is.
    if (auto f = unusableMail("FB_SMTP_PORT", "FB_SENDER_EMAIL", "FB_RECEIVER_EMAIL"))
        return f;
    // The types query must be open and hold at least one row; the failure puts focus on this
    // page's grid.
    db::Query* types = mTypes.query();
    if (!types->isOpen() || types->isEmpty())
        return SettingsFailure{lang::tr(u"vrstrFeedbackTypesNotFiiled"), FeedbackPage, ui->grdFeedbackTypes};
    return std::nullopt;
}

void SettingsFeedbackPage::save(SettingsWriter& writer) const
{
    // The bound keys are written first, then the templates.
    SettingsPage::save(writer);
    mTemplates->save(writer);
}

void SettingsFeedbackPage::retranslate()
{
    SettingsPage::retranslate();
    // Hints go by button position: first, prior, next and last, then five empty slots that leave
    // those buttons without a hint, then refresh as the tenth.
    mNavigator->setHints({lang::tr(u"rstrFirstRec"), lang::tr(u"rstrPriorRec"), lang::tr(u"rstrNextRec"),
                          lang::tr(u"rstrLastRec"), QString(), QString(), QString(), QString(), QString(),
                          lang::tr(u"rstrRefreshData")});
    // The label is set on the query's field, so it becomes the grid's column caption in the
    // current language.
    mTypes.query()
        ->defineField(QStringLiteral("TYPE_NAME_ANSI"))
        .setDisplayLabel(lang::tr(u"vrstrFeedbackType"));
    // Each placeholder from %1$s to %6$s is paired with what it stands for in a letter template,
    // in the current language.
    showLegend(ui->tblFeedbackLegend, {
                                          {QStringLiteral("%1$s"), lang::tr(u"vrstrFeedbackNumber")},
                                          {QStringLiteral("%2$s"), lang::tr(u"rstrClient")},
                                          {QStringLiteral("%3$s"), lang::tr(u"vrstrAdmninEmail")},
                                          {QStringLiteral("%4$s"), lang::tr(u"vrstrFeedbackText")},
                                          {QStringLiteral("%5$s"), lang::tr(u"vrstrFeedbackType")},
                                          {QStringLiteral("%6$s"), lang::tr(u"rstrLogin")},
                                      });
}

void SettingsFeedbackPage::updateEnabling()
{
    // The whole body follows USE_FEEDBACK, so turning feedback off greys out the server fields,
    // the types and the template together.
    ui->feedbackBody->setEnabled(keys().isOn(QStringLiteral("USE_FEEDBACK")));
    const bool auth = keys().isOn(QStringLiteral("FB_USE_AUTH"));
    // Inside the body, the login, the password and the SSL box follow FB_USE_AUTH.
    for (QWidget* w : QList<QWidget*>{ui->lblFB_SMTP_LOGIN, ui->edtFB_SMTP_LOGIN, ui->lblFB_SMTP_PASSWORD,
                                      ui->edtFB_SMTP_PASSWORD, ui->chkFB_SMTP_USE_SSL})
        w->setEnabled(auth);
}
