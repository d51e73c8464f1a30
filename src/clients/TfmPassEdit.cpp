/*
 * Shows a two-column grid of logins and passwords in a modal dialog and hands back the edited
 * rows. setRows fills the grid with read-only login cells and editable password cells, a delegate
 * on the password column refuses an entry that trims to nothing, and rows reads the grid back in
 * row order. Edit builds the dialog, fills it, runs it through execModal and returns the rows only
 * when it was accepted.
 */
#include "TfmPassEdit.h"

#include "Catalogue.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"
#include "ui_TfmPassEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

// A password that trims to nothing is refused; the cell keeps its value and stays current.
class PasswordDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // Caps a typed password at 255 characters; if the base delegate gives something other than
        // a QLineEdit, the editor is returned unchanged.
        auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor)
            editor->setMaxLength(255);
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        // Returning before the base call leaves the model's old password in place, so an entry of,
        // say, three spaces never reaches rows(); only QLineEdit editors are checked.
        if (line && line->text().trimmed().isEmpty()) {
            lang::MessageDlgLang(lang::tr(u"vrstrPasswordCannotBeEmpty"), lang::MsgDlgType::Error,
                                 lang::mbOK);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

TfmPassEdit::TfmPassEdit(QWidget* owner) : TTevBaseForm(owner), ui(std::make_unique<Ui::TfmPassEdit>())
{
    ui->setupUi(this);
    // Only column 1, the password column, gets the delegate; the grid is its parent.
    ui->grdPasswords->setItemDelegateForColumn(1, new PasswordDelegate(ui->grdPasswords));
    ui->grdPasswords->setColumnWidth(0, 220);
    // Apply hands the rows back; Exit drops them.
    btnApply()->setObjectName(QStringLiteral("btnApply"));
    btnExit()->setObjectName(QStringLiteral("btnExit"));
    btnApply()->setDefault(true);
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ensureCreated();
}

TfmPassEdit::~TfmPassEdit() = default;

QTableWidget* TfmPassEdit::grid() const
{
    return ui->grdPasswords;
}

QPushButton* TfmPassEdit::btnApply() const
{
    return ui->buttons->button(QDialogButtonBox::Ok);
}

QPushButton* TfmPassEdit::btnExit() const
{
    return ui->buttons->button(QDialogButtonBox::Cancel);
}

void TfmPassEdit::SetupCaptions()
{
    setWindowTitle(lang::tr(u"rstrSetPassword"));
    ui->grdPasswords->setAccessibleName(lang::tr(u"rstrSetPassword"));
    ui->grdPasswords->setHorizontalHeaderLabels({lang::tr(u"rstrLogin"), lang::tr(u"rstrPass")});
    btnApply()->setText(lang::tr(u"rstrApply"));
    btnExit()->setText(lang::tr(u"rstrExitShort"));
}

void TfmPassEdit::setRows(const QList<LoginPassword>& rows)
{
    // The row count is set first so that setItem has a row for every entry; the grid takes each
    // new item.
    ui->grdPasswords->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto* login = new QTableWidgetItem(rows[r].login);
        // Clearing ItemIsEditable keeps the login fixed, so rows() gives back the logins exactly
        // as passed in.
        login->setFlags(login->flags() & ~Qt::ItemIsEditable);
        ui->grdPasswords->setItem(r, 0, login);
        ui->grdPasswords->setItem(r, 1, new QTableWidgetItem(rows[r].password));
    }
    // Editing starts on the first row's password cell; an empty list sets no current cell.
    if (!rows.isEmpty())
        ui->grdPasswords->setCurrentCell(0, 1);
}

QList<LoginPassword> TfmPassEdit::rows() const
{
    QList<LoginPassword> out;
    for (int r = 0; r < ui->grdPasswords->rowCount(); ++r)
        out.append({ui->grdPasswords->item(r, 0)->text(), ui->grdPasswords->item(r, 1)->text()});
    return out;
}

std::optional<QList<LoginPassword>> TfmPassEdit::Edit(QWidget* owner, const QList<LoginPassword>& rows)
{
    TfmPassEdit dialog(owner);
    dialog.setRows(rows);
    // Anything but Accepted, including closing the window, yields nullopt, so the caller applies
    // nothing.
    if (framework::execModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.rows();
}
