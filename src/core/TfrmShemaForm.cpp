/*
 * A modal dialog that lists the scheme names kept in an ini file under one root node and lets the
 * person add, delete or activate one. Run builds it for the given ini path, runs it and then
 * returns the active scheme read back from the file, whether or not one was activated. Each action
 * opens a new ConnectionSettings on the shared IniFile and writes at once, and the tree is updated
 * by hand rather than re-read. ActiveScheme writes kDefaultScheme as active when no scheme is
 * flagged, so merely opening the dialog can change the file.
 */
#include "TfrmShemaForm.h"

#include "Catalogue.h"
#include "ConnectionSettings.h"
#include "IniFile.h"
#include "MessageDialogs.h"
#include "Mnemonics.h"
#include "ModalRunner.h"
#include "ui_SchemeNamePrompt.h"
#include "ui_TfrmShemaForm.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Returns std::nullopt when cancelled and the raw text otherwise. The length limit applies only to
// typing; trimming and name checks are left to the caller.
std::optional<QString> askName(QWidget* parent, const QString& caption)
{
    QDialog prompt(parent);
    Ui::SchemeNamePrompt form;
    form.setupUi(&prompt);
    prompt.setObjectName(QString::fromLatin1(TfrmShemaForm::kNamePromptName));
    prompt.setWindowTitle(caption);
    form.lblName->setText(lang::tr(u"rstrName"));
    form.edtName->setMaxLength(TfrmShemaForm::kMaxNameLength);
    form.buttons->button(QDialogButtonBox::Ok)->setText(lang::tr(u"rstrApply"));
    form.buttons->button(QDialogButtonBox::Cancel)->setText(lang::tr(u"rstrCancel"));
    QObject::connect(form.buttons, &QDialogButtonBox::accepted, &prompt, &QDialog::accept);
    QObject::connect(form.buttons, &QDialogButtonBox::rejected, &prompt, &QDialog::reject);
    prompt.resize(320, prompt.sizeHint().height());
    if (framework::execModal(prompt) != QDialog::Accepted)
        return std::nullopt;
    return form.edtName->text();
}

} // namespace

TfrmShemaForm::TfrmShemaForm(const QString& iniPath, QWidget* parent)
    : TTevBaseForm(parent), ui(std::make_unique<Ui::TfrmShemaForm>()),
      mIni(std::make_unique<lang::IniFile>(iniPath))
{
    ui->setupUi(this);
    setWindowTitle(lang::tr(u"vrstrShemesDB"));
    ui->lblActiveSheme->setText(lang::tr(u"vrstrActiveSheme"));
    ui->btnNewSheme->setText(lang::tr(u"vrstrNewSheme"));
    ui->btnActivate->setText(lang::tr(u"vrstr_to_Activate"));
    ui->btnDelete->setText(lang::tr(u"rstrDelete"));
    ui->btnExit->setText(lang::tr(u"rstrExitShort"));

    connect(ui->btnNewSheme, &QPushButton::clicked, this, &TfrmShemaForm::btnNewShemeClick);
    connect(ui->btnActivate, &QPushButton::clicked, this, &TfrmShemaForm::btnActivateClick);
    connect(ui->btnDelete, &QPushButton::clicked, this, &TfrmShemaForm::btnDeleteClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->tvShemes, &QTreeWidget::currentItemChanged, this, &TfrmShemaForm::updateButtons);
    // Double-clicking a scheme activates it directly, while the root node is ignored.
    connect(ui->tvShemes, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item != mRoot)
            activate(item);
    });

    ui->edtActiveSheme->setText(ActiveScheme());
    fillTree();
}

TfrmShemaForm::~TfrmShemaForm() = default;

// The dialog's result is not used; the answer is whatever the ini file holds as active afterwards.
QString TfrmShemaForm::Run(const QString& iniPath, QWidget* parent)
{
    TfrmShemaForm form(iniPath, parent);
    framework::execModal(form);
    return form.ActiveScheme();
}

QString TfrmShemaForm::ActiveScheme()
{
    ConnectionSettings settings(*mIni);
    const QString flagged = settings.flaggedScheme();
    if (!flagged.isEmpty())
        return flagged;
    // For example, a file with no flagged scheme gets kDefaultScheme written as active, and that
    // name is returned.
    const QString scheme = QString::fromLatin1(kDefaultScheme);
    settings.setActiveScheme(scheme);
    return scheme;
}

void TfrmShemaForm::fillTree()
{
    // clear deletes the old nodes, so mRoot is made anew. Selecting the root leaves Activate and
    // Delete disabled until a scheme is chosen.
    ui->tvShemes->clear();
    mRoot = new QTreeWidgetItem(ui->tvShemes, {lang::tr(u"vrstrEnableShemes")});
    for (const QString& scheme : ConnectionSettings(*mIni).schemes())
        new QTreeWidgetItem(mRoot, {scheme});
    mRoot->setExpanded(true);
    ui->tvShemes->setCurrentItem(mRoot);
    updateButtons();
}

QTreeWidgetItem* TfrmShemaForm::selectedScheme() const
{
    QTreeWidgetItem* item = ui->tvShemes->currentItem();
    // The root node counts as no selection.
    return item && item != mRoot ? item : nullptr;
}

void TfrmShemaForm::updateButtons()
{
    const bool onScheme = selectedScheme() != nullptr;
    ui->btnActivate->setEnabled(onScheme);
    ui->btnDelete->setEnabled(onScheme);
}

void TfrmShemaForm::btnNewShemeClick()
{
    // The button's caption titles the prompt, without its Alt marker.
    const QString caption = framework::withoutMnemonic(ui->btnNewSheme->text());
    const std::optional<QString> answer = askName(this, caption);
    if (!answer)
        return;
    // Keys are read back trimmed, so the name is stored the way it will be read.
    const QString name = answer->trimmed().left(kMaxNameLength);
    if (name.isEmpty()) {
        lang::ShowMsgBox(
            this, lang::tr(u"vrstrMandatoryFieldNotFilled") + QLatin1Char(' ') + lang::tr(u"rstrName"), 1);
        return;
    }
    if (!ConnectionSettings::isSchemeName(name)) {
        lang::ShowMsgBox(this, ConnectionSettings::schemeNameRefusal(name), 1);
        return;
    }
    // A name that is there already keeps its flag and its one node.
    for (int i = 0; i < mRoot->childCount(); ++i) {
        // The comparison ignores case, so entering Main when MAIN exists selects the existing node
        // and writes nothing.
        if (mRoot->child(i)->text(0).compare(name, Qt::CaseInsensitive) == 0) {
            ui->tvShemes->setCurrentItem(mRoot->child(i));
            return;
        }
    }
    // The name is written to the file first and then appended to the tree, so the two stay in the
    // same order.
    ConnectionSettings(*mIni).addScheme(name);
    auto* item = new QTreeWidgetItem(mRoot, {name});
    mRoot->setExpanded(true);
    ui->tvShemes->setCurrentItem(item);
}

void TfrmShemaForm::btnActivateClick()
{
    if (QTreeWidgetItem* item = selectedScheme())
        activate(item);
}

void TfrmShemaForm::activate(QTreeWidgetItem* item)
{
    // The node's text is the scheme name exactly as it is stored in the file.
    const QString scheme = item->text(0);
    // A name written into the file by hand is checked here too.
    if (!ConnectionSettings::isSchemeName(scheme)) {
        lang::ShowMsgBox(this, ConnectionSettings::schemeNameRefusal(scheme), 1);
        return;
    }
    ConnectionSettings(*mIni).setActiveScheme(scheme);
    ui->edtActiveSheme->setText(scheme);
    // Activating closes the dialog as accepted, after the new active scheme has been written and
    // shown.
    accept();
}

void TfrmShemaForm::btnDeleteClick()
{
    QTreeWidgetItem* item = selectedScheme();
    if (!item)
        return;
    const QString scheme = item->text(0);
    // The name is quoted in the question and the button's caption titles it; answering no leaves
    // both the file and the tree untouched.
    if (!lang::AskYesNo(QLatin1Char('"') + scheme + QLatin1Char('"'), lang::tr(u"rstrDelete")))
        return;
    ConnectionSettings(*mIni).removeScheme(scheme);
    // Deleting the node removes it from the tree, and the buttons are then set again for whichever
    // node is now current.
    delete item;
    updateButtons();
}
