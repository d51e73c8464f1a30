/*
 * Shows one phrase of one type, translated into every portal language, and lets the user edit the
 * translation for the selected language. The base form's main query lists the languages
 * outer-joined to the phrase; the stored columns are hidden and decoded calculated columns are
 * shown instead. FormShow reopens the query with the type and phrase ids. The edit action writes
 * one translation through the TEV_UTILS package inside a transaction, then re-reads the list and
 * returns to the same language.
 */
#include "TfrmPhraseTranslate.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "Package.h"
#include "PortalCodec.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "Session.h"
#include "TfmEditString.h"
#include "Transaction.h"
#include "ui_TfrmPhraseTranslate.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

namespace {

// The portal's phrase column holds up to 4000 characters; the window edits short names only.
constexpr int kMaxTranslationLength = 100;

const QString kLngId = QStringLiteral("LNG_ID");
const QString kPhrase = QStringLiteral("PHRASE");

// Adds a string column computed row by row from the stored column source, with its Unicode escapes
// decoded. A null stored value stays null instead of becoming an empty string. The source is
// registered as the field's dependency.
void addDecoded(db::Query* query, const QString& name, const QString& source, int width)
{
    query->addCalculatedField(name, db::DataType::String,
                              [source](const db::Dataset& d, int row) -> QVariant {
                                  const QVariant stored = d.physicalValue(row, d.fieldIndex(source));
                                  if (stored.isNull())
                                      return {};
                                  return DecodeUnicodeEscapes(stored.toString());
                              },
                              0, {source});
    query->defineField(name).setDisplayWidth(width);
}

} // namespace

QString TfrmPhraseTranslate::PhrasesSql()
{
    // Each line ends in CRLF. The (+) outer joins keep every language from v_tev_langs in the
    // list, with a null phrase where no translation exists for that type and id. &shema, &ORDER
    // and &FIELD are macros that are filled in before the query runs.
    QString text;
    for (const char* line :
         {"SELECT l.lng_id,", "       l.lng_lang_name_trans,", "       p.phrase",
          "FROM   &shema.v_tev_phrases p,", "       &shema.v_tev_langs   l", "WHERE  p.lang_id(+) = l.lng_id",
          "AND    p.type_id(+) = :pTypeId", "AND    p.id(+) = :pPhraseId", "&ORDER &FIELD"})
        text += QString::fromLatin1(line) + QLatin1String("\r\n");
    return text;
}

TfrmPhraseTranslate::TfrmPhraseTranslate(QWidget* owner, const QString& shema, db::Session* session,
                                         int phraseTypeId, int phraseId)
    : TMainBaseForm(owner, shema, session), ui(std::make_unique<Ui::TfrmPhraseTranslate>()),
      mTypeId(phraseTypeId), mPhraseId(phraseId)
{
    setObjectName(QStringLiteral("frmPhraseTranslate"));
    ui->setupUi(ClientPanel());
    resize(520, 340);

    mTevUtils = new db::Package(this);
    mTevUtils->setObjectName(QStringLiteral("TEV_UTILS"));
    mTevUtils->setPackageName(QStringLiteral("tev.TEV_UTILS"));

    // The base's main query carries this window's list.
    db::Query* query = OraQuery1();
    query->setSql(PhrasesSql());
    // With these macro values the last line becomes ORDER BY lng_id, so the languages come in id
    // order.
    query->setMacro(QStringLiteral("ORDER"), QStringLiteral("ORDER BY"));
    query->setMacro(QStringLiteral("FIELD"), QStringLiteral("lng_id"));
    query->paramByName(QStringLiteral("pTypeId")).setDataType(db::DataType::Integer);
    query->paramByName(QStringLiteral("pPhraseId")).setDataType(db::DataType::Integer);
    // The stored columns stay hidden; the grid shows only the decoded copies added below.
    for (const char* stored : {"LNG_ID", "LNG_LANG_NAME_TRANS", "PHRASE"})
        query->defineField(QString::fromLatin1(stored)).setVisible(false);
    addDecoded(query, QStringLiteral("LANG_NAME_ANSI"), QStringLiteral("LNG_LANG_NAME_TRANS"), 18);
    addDecoded(query, QStringLiteral("PHRASE_ANSI"), kPhrase, 33);

    ui->dbgPhrases->setFamily(DBGrid::Family::Unicode);
    ui->dbgPhrases->setDataset(query);
    ui->DBNavigator1->setDataset(query);

    mActions.create(this, ActionRows());
    ui->btnEditPhrase->setDefaultAction(acEditPhrase());
    // A double click anywhere in the grid triggers the same action as the button.
    connect(ui->dbgPhrases, &QAbstractItemView::doubleClicked, acEditPhrase(), &QAction::trigger);
}

const QList<framework::ActionRow<TfrmPhraseTranslate>>& TfrmPhraseTranslate::ActionRows()
{
    // vrstrEditTranslation has two entries; the key alone reads the first, this window's.
    static const QList<framework::ActionRow<TfrmPhraseTranslate>> rows = {
        {Cmd::acEditPhrase,
         u"vrstrEditTranslation",
         {},
         "document-edit",
         {},
         &TfrmPhraseTranslate::acEditPhraseExecute},
    };
    return rows;
}

QAction* TfrmPhraseTranslate::acEditPhrase() const
{
    return &mActions.action(Cmd::acEditPhrase);
}

TfrmPhraseTranslate::~TfrmPhraseTranslate() = default;

DBGrid* TfrmPhraseTranslate::dbgPhrases() const
{
    return ui->dbgPhrases;
}

RecordNavigator* TfrmPhraseTranslate::DBNavigator1() const
{
    return ui->DBNavigator1;
}

void TfrmPhraseTranslate::FormShow()
{
    // The base form's handler runs first. The query is then closed and reopened, so each showing
    // reads the current translations for this window's ids.
    TMainBaseForm::FormShow();
    db::Query* query = OraQuery1();
    query->close();
    query->setParam(QStringLiteral("pTypeId"), mTypeId);
    query->setParam(QStringLiteral("pPhraseId"), mPhraseId);
    query->open();
}

void TfrmPhraseTranslate::SetupCaptions()
{
    TMainBaseForm::SetupCaptions();
    setWindowTitle(lang::tr(u"vrstrWebPhraseTranslation"));
    // Each navigation and tool action from the base form gets the same text for its caption and
    // its tooltip.
    const std::pair<QAction*, const char16_t*> captions[] = {
        {pFirst(), u"rstrFirstRec"}, {pPrev(), u"rstrPriorRec"},       {pNext(), u"rstrNextRec"},
        {pLast(), u"rstrLastRec"},   {pRefresh(), u"rstrRefreshData"}, {pFind(), u"rstrFind"},
        {pSort(), u"rstrSort"},      {pFilter(), u"rstrFilter"},       {pReport(), u"rstrReport"}};
    for (const auto& [action, key] : captions) {
        action->setText(lang::tr(key));
        action->setToolTip(lang::tr(key));
    }
    OkBtn()->setText(lang::tr(u"rstrExitShort"));
    mActions.applyTexts();
    OraQuery1()->defineField(QStringLiteral("LANG_NAME_ANSI")).setDisplayLabel(lang::tr(u"vrstrLanguage"));
    OraQuery1()->defineField(QStringLiteral("PHRASE_ANSI")).setDisplayLabel(lang::tr(u"vrstrTranslation"));
    ui->dbgPhrases->setHint(lang::tr(u"vrstrWebPhraseTranslation"));
}

void TfrmPhraseTranslate::SetupNavigatorHints(RecordNavigator* navigator)
{
    // Ten hints, one per navigator button. Only first, prior, next, last and refresh get text; the
    // five in between stay empty.
    navigator->setHints({lang::tr(u"rstrFirstRec"), lang::tr(u"rstrPriorRec"), lang::tr(u"rstrNextRec"),
                         lang::tr(u"rstrLastRec"), QString(), QString(), QString(), QString(), QString(),
                         lang::tr(u"rstrRefreshData")});
    navigator->setShowHints(true);
}

GridIntClass TfrmPhraseTranslate::DynamicAssignGridIntClass(DBGrid* grid)
{
    // Only this window's phrase grid gets TTntDBGridIntObj; any other grid gets whatever the base
    // form chooses.
    if (grid == ui->dbgPhrases)
        return GridIntClass::TTntDBGridIntObj;
    return TMainBaseForm::DynamicAssignGridIntClass(grid);
}

void TfrmPhraseTranslate::acEditPhraseExecute()
{
    db::Query* query = OraQuery1();
    // With no current language row there is nothing to edit.
    if (!query->isOpen() || query->isEmpty())
        return;
    // The edit starts from the stored PHRASE value, not the decoded PHRASE_ANSI shown in the grid.
    // The dialog is given kMaxTranslationLength as its limit, and any result other than mrOk
    // writes nothing.
    QString text = query->asString(kPhrase);
    if (EditStringDialog(lang::tr(u"vrstrTranslation"), kMaxTranslationLength, text, this) != lang::mrOk)
        return;
    // Read before the refresh, which can move the cursor, so the same language can be found again
    // afterwards.
    const int langId = int(query->asInteger(kLngId));
    db::inTransaction(*GetSession(), [&] {
        // The arguments go in this order: phrase id, language id, type id, new text.
        mTevUtils->execProc(QStringLiteral("upd_phrase_translation"), {mPhraseId, langId, mTypeId, text});
    });

    // Re-read without the grid following every intermediate row, then back to the language.
    ui->dbgPhrases->setUpdatesEnabled(false);
    // Re-enables painting when the function leaves, including when refresh or locate throws, so
    // the grid is never left frozen.
    struct Resume
    {
        QWidget* grid;
        ~Resume() { grid->setUpdatesEnabled(true); }
    } resume{ui->dbgPhrases};
    query->refresh();
    query->locate(kLngId, langId);
}

void ShowPhraseTranslation(QWidget* owner, db::Session* session, const QString& shema, int phraseTypeId,
                           int phraseId)
{
    TfrmPhraseTranslate window(owner, shema, session, phraseTypeId, phraseId);
    window.ensureCreated();
    framework::execModal(window);
}
