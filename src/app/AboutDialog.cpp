/*
 * Fills the about box from its Designer form with the translated title, product name, version line
 * and description, and shows the Qt runtime version. The product label is enlarged 1.4 times and
 * made bold. The application's window icon is shown at 64×64 only when one is set. productText and
 * versionText read the label texts back.
 */
#include "AboutDialog.h"

#include "Catalogue.h"
#include "ui_AboutDialog.h"

#include <QApplication>
#include <QIcon>
#include <QPushButton>

namespace {

// TEV_VERSION comes from the build, and its text is put into the translated version line.
constexpr char kVersion[] = TEV_VERSION;

} // namespace

AboutDialog::AboutDialog(int languageId, QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::AboutDialog>()), mLanguageId(languageId)
{
    ui->setupUi(this);
    setWindowTitle(lang::tr(u"tevstrAboutTitle"));
    ui->lblProduct->setText(lang::tr(u"tevstrAboutProduct"));
    QFont big = ui->lblProduct->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    ui->lblProduct->setFont(big);
    ui->lblVersion->setText(lang::tr(u"tevstrAboutVersion").arg(QString::fromLatin1(kVersion)));
    ui->lblDescription->setText(lang::tr(u"tevstrAboutDescription"));
    ui->lblPlatform->setText(QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())));
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        ui->lblIcon->setPixmap(icon.pixmap(64, 64));
    // Without a window icon the icon label is hidden, so no empty space is left for it.
    ui->lblIcon->setVisible(!icon.isNull());
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

AboutDialog::~AboutDialog() = default;

QString AboutDialog::productText() const
{
    return ui->lblProduct->text();
}

QString AboutDialog::versionText() const
{
    return ui->lblVersion->text();
}
