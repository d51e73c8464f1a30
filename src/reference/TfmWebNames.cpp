/*
 * Lists the names a processing notion has for the web in one chosen web language, and renames them
 * one row at a time. The Kind passed in supplies everything that differs per notion: the SQL, the
 * key and name fields, the captions, the length limit and the procedure that stores a name. Every
 * reload goes through reopen, which sets both language parameters and returns to a row by its key.
 * Because of this, choosing a language in the combo box, calling selectWebLanguage and finishing
 * an edit all keep the same row current.
 */
#include "TfmWebNames.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "MessageDialogs.h"
#include "Package.h"
#include "PortalCodec.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "ReferenceQueries.h"
#include "ReferenceSupport.h"
#include "Session.h"
#include "TfmEditString.h"
#include "ui_TfmWebNames.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

TfmWebNames::TfmWebNames(QWidget* owner, const QString& shema, db::Session* session, int languageId,
                         Kind kind)
    : TMainBaseForm(owner, shema, session), mLanguageId(languageId), mKind(std::move(kind)),
      ui(std::make_unique<Ui::TfmWebNames>())
{
    setObjectName(QString::fromLatin1(mKind.objectName));

    db::Query* q = OraQuery1();
    q->setSql(mKind.sql);
    // Both language parameters are typed as integers here; reopen fills them before each open.
    for (const char* param : {ReferenceQueries::kInterfaceLangParam, ReferenceQueries::kWebLangParam})
        q->paramByName(QString::fromLatin1(param)).setDataType(db::DataType::Integer);
    for (const QString& key : mKind.keyFields)
        q->defineField(key).setVisible(false);
    // The raw key and name fields stay hidden. The grid shows the decoded copies, which are added
    // under the same names with the suffix _ANSI, the short name 40 wide and the name 50.
    q->defineField(mKind.shortNameField).setVisible(false);
    q->defineField(mKind.nameField).setVisible(false);
    reference::AddDecodedField(q, mKind.shortNameField + QStringLiteral("_ANSI"), mKind.shortNameField, 40);
    reference::AddDecodedField(q, mKind.nameField + QStringLiteral("_ANSI"), mKind.nameField, 50);

    mTevUtils = new db::Package(this);
    mTevUtils->setObjectName(QStringLiteral("TEV_UTILS"));
    mTevUtils->setPackageName(QStringLiteral("tev.TEV_UTILS"));

    // One row, named after the notion.
    mActions.create(this, QList<framework::ActionRow<TfmWebNames>>{{mKind.editAction,
                                                                    u"rstrChange",
                                                                    u"rstrChange",
                                                                    "document-edit",
                                                                    {},
                                                                    &TfmWebNames::acEditExecute}});

    ui->setupUi(ClientPanel());
    mActions.addTo(ui->tbNames, {mKind.editAction});
    ui->DBNavigator1->setDataset(q);
    ui->grdNames->setOptions(DBGrid::readOnlyOptions() | GridOption::RowSelect);
    ui->grdNames->setDataset(q);
    ui->grdNames->horizontalHeader()->setStretchLastSection(true);
    resize(640, 480);

    // A double click on a row runs the same edit action as the tool button.
    connect(ui->grdNames, &QAbstractItemView::doubleClicked, acEdit(), &QAction::trigger);
    connect(ui->cbWebLang, &QComboBox::activated, this, [this] { reopen(currentKey()); });
}

TfmWebNames::~TfmWebNames() = default;

QCheckBox* TfmWebNames::chkUseInWeb() const
{
    return ui->chkUseInWeb;
}

QComboBox* TfmWebNames::cbWebLang() const
{
    return ui->cbWebLang;
}

DBGrid* TfmWebNames::grid() const
{
    return ui->grdNames;
}

bool TfmWebNames::useInWeb() const
{
    return ui->chkUseInWeb->isChecked();
}

void TfmWebNames::setUseInWeb(bool on)
{
    ui->chkUseInWeb->setChecked(on);
}

int TfmWebNames::webLanguageId() const
{
    // When the combo box is empty or its current item has no data, this gives 0.
    return ui->cbWebLang->currentData().toInt();
}

void TfmWebNames::selectWebLanguage(int langId)
{
    const int index = ui->cbWebLang->findData(langId);
    // A language that is not in the combo box leaves both the choice and the list unchanged.
    if (index < 0)
        return;
    ui->cbWebLang->setCurrentIndex(index);
    reopen(currentKey());
}

void TfmWebNames::FormShow()
{
    TMainBaseForm::FormShow();
    reference::FillWebLanguageCombo(ui->cbWebLang, *GetSession(), GetShema(), mLanguageId);
    // The first open has no key to return to, so no row is located.
    reopen({});
}

void TfmWebNames::SetupCaptions()
{
    TMainBaseForm::SetupCaptions();
    setWindowTitle(lang::tr(mKind.captionKey));
    mActions.applyTexts();
    OkBtn()->setText(lang::tr(u"rstrExitShort"));
    ui->chkUseInWeb->setText(lang::tr(u"vrstrSFWUseInWeb"));
    ui->lblWebLang->setText(lang::tr(u"rstrWebLangs"));
    OraQuery1()
        ->defineField(mKind.shortNameField + QStringLiteral("_ANSI"))
        .setDisplayLabel(lang::tr(mKind.shortNameKey));
    OraQuery1()
        ->defineField(mKind.nameField + QStringLiteral("_ANSI"))
        .setDisplayLabel(lang::tr(u"vrstrSFWNameForWeb"));
    ui->grdNames->setHint(lang::tr(mKind.captionKey));
}

void TfmWebNames::ActionsUpdate()
{
    TMainBaseForm::ActionsUpdate();
    acEdit()->setEnabled(OraQuery1()->isOpen() && !OraQuery1()->isEmpty());
}

QVariantList TfmWebNames::currentKey() const
{
    db::Query* q = OraQuery1();
    // An empty key means there is no current row; with it, reopen locates nothing and
    // acEditExecute edits nothing.
    if (!q->isOpen() || q->isEmpty() || q->currentRow() < 0)
        return {};
    QVariantList key;
    for (const QString& field : mKind.keyFields)
        key << q->value(field);
    return key;
}

void TfmWebNames::reopen(const QVariantList& key)
{
    db::Query* q = OraQuery1();
    q->close();
    q->setParam(QString::fromLatin1(ReferenceQueries::kInterfaceLangParam), mLanguageId);
    q->setParam(QString::fromLatin1(ReferenceQueries::kWebLangParam), webLanguageId());
    q->open();
    // Several key fields are joined with ';' and matched against as many values, for example
    // fields A and B with [12, 3].
    if (!key.isEmpty())
        q->locate(mKind.keyFields.join(QLatin1Char(';')), key);
}

void TfmWebNames::acEditExecute()
{
    const QVariantList key = currentKey();
    if (key.isEmpty())
        return;
    // The edit starts from the raw name field, not from its decoded copy.
    QString text = OraQuery1()->asString(mKind.nameField);
    if (EditStringDialog(lang::tr(mKind.promptKey), mKind.maxLength, text, this) != lang::mrOk)
        return;
    QVariantList args = key;
    // The arguments follow the procedure's order: the key values, then the new name, then the web
    // language, for example [12, new name, 2].
    args << text << webLanguageId();
    reference::InOneTransaction(*GetSession(), [&] { mTevUtils->execProc(mKind.procedure, args); });
    reopen(key);
}
