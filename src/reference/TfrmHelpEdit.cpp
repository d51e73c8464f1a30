/*
 * Edits the portal's web help items for the web language chosen in a combo. The items come from a
 * query that TdmMain shares with others, and it is reopened with the language as a SQL macro.
 * Every add, edit or delete runs one stored routine of TEV_UTILS inside a single transaction and
 * then reopens the list. Names and descriptions are stored with Unicode escapes: they are decoded
 * for display and for the edit dialog, and encoded again on the way back. A MasterDetailLink keeps
 * the description box in step with the current row, and ActionsUpdate enables the commands from
 * the list's state and whether the item is built in.
 */
#include "TfrmHelpEdit.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "MasterDetailLink.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "Package.h"
#include "PortalCodec.h"
#include "Query.h"
#include "RecordNavigator.h"
#include "ReferenceQueries.h"
#include "ReferenceRules.h"
#include "ReferenceSupport.h"
#include "Session.h"
#include "SharedQueries.h"
#include "TdmMain.h"
#include "TfrmHelpTypeEdit.h"
#include "ui_TfrmHelpEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>

using H = ReferenceQueries::Help;

namespace {

QString name(const char* field)
{
    return QString::fromLatin1(field);
}

} // namespace

const QList<framework::ActionRow<TfrmHelpEdit>>& TfrmHelpEdit::ActionRows()
{
    static const QList<framework::ActionRow<TfrmHelpEdit>> rows = {
        {Cmd::acAddTrnType, u"rstrAddHelpType", {}, "list-add", {}, &TfrmHelpEdit::acAddTrnTypeExecute},
        {Cmd::acEditTrnType,
         u"rstrEditHelpType",
         {},
         "document-edit",
         {},
         &TfrmHelpEdit::acEditTrnTypeExecute},
        {Cmd::acDelTrnType, u"rstrDeleteHelpType", {}, "list-remove", {}, &TfrmHelpEdit::acDelTrnTypeExecute},
    };
    return rows;
}

// The commands go both to the toolbar and to the grid's context menu, where a separator divides
// them from the grid's find, sort and filter actions. The splitter gives the grid three parts of
// the height and the description one.
TfrmHelpEdit::TfrmHelpEdit(TdmMain& dm, QWidget* owner)
    : TfmMainTEV(owner), mDm(dm), ui(std::make_unique<Ui::TfrmHelpEdit>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmHelpEdit"));
    mActions.create(this, ActionRows());

    mActions.addTo(ui->tbHelp, {Cmd::acAddTrnType, Cmd::acEditTrnType, Cmd::acDelTrnType});
    ui->DBNavigator1->setDataset(list());

    DBGrid* grid = ui->grdHelp;
    grid->setOptions(DBGrid::readOnlyOptions() | GridOption::RowSelect);
    grid->setDataset(list());
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    mActions.addTo(
        grid, {Cmd::acAddTrnType, Cmd::acEditTrnType, Cmd::acDelTrnType, framework::ActionTable::kSeparator});
    gridActions().addTo(grid, {TfmMainTEV::Cmd::acFind, TfmMainTEV::Cmd::acSort, TfmMainTEV::Cmd::acFilter});
    ui->splDesc->setStretchFactor(0, 3);
    ui->splDesc->setStretchFactor(1, 1);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // The description box follows the current item.
    mDescLink = new MasterDetailLink(
        list(), name(H::kId),
        [this](const QVariant& id) {
            // A null id means there is no current row, so the box is emptied rather than left with
            // the previous description.
            ui->memDesc->setPlainText(id.isNull() ? QString()
                                                  : DecodeUnicodeEscapes(list()->asString(name(H::kDesc))));
        },
        this);
    // A double click goes through the edit action, so it does what the menu entry does, including
    // that entry's enabled state.
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { action(Cmd::acEditTrnType)->trigger(); });
    connect(ui->cbWebLang, &QComboBox::activated, this, [this] { reopen({}); });
    ensureCreated();
}

TfrmHelpEdit::~TfrmHelpEdit() = default;

DBGrid* TfrmHelpEdit::grid() const
{
    return ui->grdHelp;
}

QComboBox* TfrmHelpEdit::cbWebLang() const
{
    return ui->cbWebLang;
}

QPlainTextEdit* TfrmHelpEdit::memDesc() const
{
    return ui->memDesc;
}

// This is not owned by the window: the query belongs to TdmMain's query set, and the close and
// open calls here change its state for every other user of it.
db::Query* TfrmHelpEdit::list() const
{
    return mDm.queries().oqHelpType;
}

// Returns 0 when the combo has no current item.
int TfrmHelpEdit::webLanguageId() const
{
    return ui->cbWebLang->currentData().toInt();
}

// A language missing from the combo is ignored, with no reopen.
void TfrmHelpEdit::selectWebLanguage(int langId)
{
    const int index = ui->cbWebLang->findData(langId);
    if (index < 0)
        return;
    ui->cbWebLang->setCurrentIndex(index);
    reopen({});
}

void TfrmHelpEdit::SetupCaptions()
{
    TfmMainTEV::SetupCaptions();
    setWindowTitle(lang::tr(u"rstrWebHelpSystem"));
    mActions.applyTexts();
    ui->lblWebLang->setText(lang::tr(u"rstrWebLangs"));
    ui->btnClose->setText(lang::tr(u"rstrClose"));
    ui->grdHelp->setHint(lang::tr(u"rstrWebHelpSystem"));
    ui->memDesc->setAccessibleName(lang::tr(u"rstrDescription"));
}

// The combo is filled first because reopen reads the language from it.
void TfrmHelpEdit::FormShow()
{
    reference::FillWebLanguageCombo(ui->cbWebLang, *mDm.session(), mDm.ActiveScheme(), mDm.LanguageId());
    reopen({});
    ui->grdHelp->setFocus();
}

// Delete is also refused for built-in items. acDelTrnTypeExecute checks this again, since it can
// be called directly.
void TfrmHelpEdit::ActionsUpdate()
{
    const bool rows = hasItems();
    action(Cmd::acAddTrnType)->setEnabled(list()->isOpen());
    action(Cmd::acEditTrnType)->setEnabled(rows);
    action(Cmd::acDelTrnType)
        ->setEnabled(rows && !reference::IsBuiltInHelpItem(int(list()->asInteger(name(H::kId)))));
}

bool TfrmHelpEdit::hasItems() const
{
    return list()->isOpen() && !list()->isEmpty() && list()->currentRow() >= 0;
}

// The language id is put into the SQL text as a number. With a null id the cursor stays wherever
// open() left it. Otherwise it moves to that row if the row is found.
void TfrmHelpEdit::reopen(const QVariant& id)
{
    db::Query* q = list();
    q->close();
    q->setMacro(name(H::kLangMacro), QString::number(webLanguageId()));
    q->open();
    if (!id.isNull())
        q->locate(name(H::kId), id);
}

// A new item starts with no name or description, the type string "000" and every field editable.
// The id returned by ins_help_type is used to put the cursor on the new row.
void TfrmHelpEdit::acAddTrnTypeExecute()
{
    TfrmHelpTypeEdit dialog(this);
    dialog.setItem({}, {}, QStringLiteral("000"), false);
    if (framework::execModal(dialog) != QDialog::Accepted)
        return;
    QVariant id;
    reference::InOneTransaction(*mDm.session(), [&] {
        id = mDm.queries().TEV_UTILS->execFunc(QStringLiteral("ins_help_type"),
                                               {EncodeUnicodeEscapes(dialog.itemName()),
                                                EncodeUnicodeEscapes(dialog.itemDesc()), dialog.itemType(),
                                                webLanguageId()});
    });
    reopen(id);
}

// Both the stored (escaped) and the decoded texts are kept. The decoded ones feed the dialog and
// the change check, and the stored ones are sent back unchanged when kept. If nothing changed, no
// database call is made.
void TfrmHelpEdit::acEditTrnTypeExecute()
{
    if (!hasItems())
        return;
    db::Query* q = list();
    const int id = int(q->asInteger(name(H::kId)));
    const QString storedName = q->asString(name(H::kName));
    const QString storedDesc = q->asString(name(H::kDesc));
    const QString oldName = DecodeUnicodeEscapes(storedName);
    const QString oldDesc = DecodeUnicodeEscapes(storedDesc);
    const QString oldType = q->asString(name(H::kType));
    TfrmHelpTypeEdit dialog(this);
    dialog.setItem(oldName, oldDesc, oldType, reference::IsBuiltInHelpItem(id));
    if (framework::execModal(dialog) != QDialog::Accepted)
        return;
    const bool nameKept = dialog.itemName() == oldName;
    const bool descKept = dialog.itemDesc() == oldDesc;
    if (nameKept && descKept && dialog.itemType() == oldType)
        return;
    // A text nobody edited goes back as it was stored, escapes included.
    reference::InOneTransaction(*mDm.session(), [&] {
        mDm.queries().TEV_UTILS->execProc(QStringLiteral("upd_help_type"),
                                          {id,
                                           nameKept ? storedName : EncodeUnicodeEscapes(dialog.itemName()),
                                           descKept ? storedDesc : EncodeUnicodeEscapes(dialog.itemDesc()),
                                           dialog.itemType(), webLanguageId()});
    });
    reopen(id);
}

// The user must confirm before anything is deleted. After the deletion the list reopens with no
// row to locate.
void TfrmHelpEdit::acDelTrnTypeExecute()
{
    if (!hasItems())
        return;
    db::Query* q = list();
    const int id = int(q->asInteger(name(H::kId)));
    if (reference::IsBuiltInHelpItem(id))
        return;
    const QString itemName = DecodeUnicodeEscapes(q->asString(name(H::kName)));
    if (lang::MessageDlgLang(lang::format(lang::tr(u"rstrTypeOperationDelete"), {itemName}),
                             lang::MsgDlgType::Confirmation, lang::mbOK | lang::mbCancel) != lang::mrOk)
        return;
    reference::InOneTransaction(
        *mDm.session(), [&] { mDm.queries().TEV_UTILS->execProc(QStringLiteral("del_help_type"), {id}); });
    reopen({});
}
