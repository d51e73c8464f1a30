/*
 * Builds the member-choice dialog for one group: a list of types with a check field, opened for
 * the group and interface language given at construction. The dialog keeps the choices itself, in
 * mTypes and mChoices. showChoices records each type as the list first brings it and writes stored
 * choices back after every open, while rememberChoice copies a row's check into the store whenever
 * the row changes. chosenTypes reads the store, not the grid, so rows hidden by a filter still
 * count.
 */
#include "TfmUpdTrnTypeInGroup.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "Query.h"
#include "ReferenceQueries.h"
#include "ReferenceSupport.h"
#include "ui_TfmUpdTrnTypeInGroup.h"

#include <QHeaderView>
#include <QPushButton>
#include <QToolBar>

using C = ReferenceQueries::MemberChoice;

namespace {

QString name(const char* field)
{
    return QString::fromLatin1(field);
}

} // namespace

const QList<framework::ActionRow<TfmUpdTrnTypeInGroup>>& TfmUpdTrnTypeInGroup::ActionRows()
{
    static const QList<framework::ActionRow<TfmUpdTrnTypeInGroup>> rows = {
        {Cmd::acCheckAll,
         u"rstrCheckAll",
         {},
         "edit-select-all",
         {},
         [](TfmUpdTrnTypeInGroup& w) { w.CheckAllRows(w.grid()); }},
        {Cmd::acUnCheckAll,
         u"rstrUnCheckAll",
         {},
         "edit-select-none",
         {},
         [](TfmUpdTrnTypeInGroup& w) { w.UncheckAllRows(w.grid()); }},
        {Cmd::acInvertCheck,
         u"rstrInvertCheck",
         {},
         "edit-select-invert",
         {},
         [](TfmUpdTrnTypeInGroup& w) { w.InvertCheckedRows(w.grid()); }},
    };
    return rows;
}

TfmUpdTrnTypeInGroup::TfmUpdTrnTypeInGroup(QWidget* owner, const QString& shema, db::Session* session,
                                           int groupId, int languageId)
    : TDlgBaseForm(owner, shema, session), mGroupId(groupId), mLanguageId(languageId),
      ui(std::make_unique<Ui::TfmUpdTrnTypeInGroup>())
{
    setObjectName(QStringLiteral("fmUpdTrnTypeInGroup"));
    mActions.create(this, ActionRows());

    db::Query* q = OraQuery1();
    q->setSql(C::sql());
    q->setMacro(QStringLiteral("ORDER"), QStringLiteral("ORDER BY"));
    q->setMacro(QStringLiteral("FIELD"), QStringLiteral("3"));
    // The list takes local edits so the check field can change without a database write. The type
    // number and raw name stay hidden behind the decoded name column.
    q->setTakesLocalEdits(true);
    q->paramByName(name(C::kGroupParam)).setDataType(db::DataType::Integer);
    q->paramByName(name(C::kLangParam)).setDataType(db::DataType::Integer);
    q->defineField(name(C::kNumber)).setVisible(false);
    q->defineField(name(C::kName)).setVisible(false);
    q->defineField(name(C::kChoice)).setDisplayWidth(6);
    reference::AddDecodedField(q, name(C::kNameShown), name(C::kName), 60);

    ui->setupUi(ClientPanel());
    mActions.addTo(ui->tbChoice, {Cmd::acCheckAll, Cmd::acUnCheckAll, Cmd::acInvertCheck});
    DBGrid* grid = ui->grdTrnTypes;
    grid->setCheckFieldName(name(C::kChoice));
    grid->setOptions(DBGrid::defaultOptions() & ~GridOptions(GridOption::Editing));
    grid->setDataset(q);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    mActions.addTo(grid, {Cmd::acCheckAll, Cmd::acUnCheckAll, Cmd::acInvertCheck});

    resize(520, 480);

    // rememberChoice follows every row change and showChoices every open, so each reopen by filter
    // or sort is brought back in line with the stored choices.
    connect(q, &db::Dataset::rowChanged, this, &TfmUpdTrnTypeInGroup::rememberChoice);
    connect(q, &db::Dataset::afterOpen, this, &TfmUpdTrnTypeInGroup::showChoices);
}

TfmUpdTrnTypeInGroup::~TfmUpdTrnTypeInGroup() = default;

DBGrid* TfmUpdTrnTypeInGroup::grid() const
{
    return ui->grdTrnTypes;
}

void TfmUpdTrnTypeInGroup::FormShow()
{
    TDlgBaseForm::FormShow();
    db::Query* q = OraQuery1();
    // Closing first lets the group and language parameters take effect on the reopen.
    q->close();
    q->setParam(name(C::kGroupParam), mGroupId);
    q->setParam(name(C::kLangParam), mLanguageId);
    q->open();
}

void TfmUpdTrnTypeInGroup::SetupCaptions()
{
    TDlgBaseForm::SetupCaptions();
    setWindowTitle(lang::tr(u"rstrTrnTypes"));
    mActions.applyTexts();
    OkBtn()->setText(lang::tr(u"rstrApply"));
    CancelBtn()->setText(lang::tr(u"rstrCanceling"));
    OraQuery1()->defineField(name(C::kChoice)).setDisplayLabel(lang::tr(u"vrstrChoose"));
    OraQuery1()->defineField(name(C::kNameShown)).setDisplayLabel(lang::tr(u"vrstrTrGrTrnType"));
    ui->grdTrnTypes->setHint(lang::tr(u"rstrTrnTypes"));
}

void TfmUpdTrnTypeInGroup::ActionsUpdate()
{
    TDlgBaseForm::ActionsUpdate();
    const bool rows = OraQuery1()->isOpen() && !OraQuery1()->isEmpty();
    for (QAction* a : mActions.actions())
        a->setEnabled(rows);
}

void TfmUpdTrnTypeInGroup::rememberChoice(int row)
{
    db::Query* q = OraQuery1();
    // Changes made while showChoices writes back are ignored, as are row numbers outside the list.
    if (mShowing || !q->isOpen() || row < 0 || row >= q->recordCount())
        return;
    const int number = q->value(row, q->fieldIndex(name(C::kNumber))).toInt();
    // Only types already recorded by showChoices are updated; a row with an unknown number adds
    // nothing, so mTypes and mChoices always hold the same types.
    if (mChoices.contains(number))
        mChoices[number] = q->value(row, q->fieldIndex(name(C::kChoice))).toString();
}

void TfmUpdTrnTypeInGroup::showChoices()
{
    // A type met for the first time brings the choice the database gives it; one met before shows
    // the choice made for it, whatever the reopened list says.
    db::Query* q = OraQuery1();
    const int choice = q->fieldIndex(name(C::kChoice));
    const int number = q->fieldIndex(name(C::kNumber));
    // Without either column there is nothing to match, and the store is left as it is.
    if (choice < 0 || number < 0)
        return;
    // The flag keeps rememberChoice from taking the write-back below as a choice made by the user.
    mShowing = true;
    for (int row = 0; row < q->recordCount(); ++row) {
        const int type = q->value(row, number).toInt();
        const QString shown = q->value(row, choice).toString();
        auto it = mChoices.constFind(type);
        if (it == mChoices.constEnd()) {
            mTypes << type;
            mChoices.insert(type, shown);
        } else if (*it != shown) {
            q->setValueAt(row, choice, *it);
        }
    }
    mShowing = false;
}

QList<int> TfmUpdTrnTypeInGroup::chosenTypes() const
{
    // Example: types 5, 7 and 9 came in that order, and 5 and 9 are marked "+". If a filter now
    // hides 5, the result is still [5, 9].
    QList<int> chosen;
    for (int type : mTypes)
        if (mChoices.value(type) == QLatin1String("+"))
            chosen << type;
    return chosen;
}
