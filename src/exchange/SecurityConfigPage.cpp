/*
 * Lists emitents in a grid driven by an SQL query and opens an encryption dialog for one emitent
 * at a time; the page has no ExchangeParams fields, so its load and save do nothing. The query is
 * set up in the constructor but opened only by openOnce, once the window's session and scheme are
 * attached to the page. Every row gets a calculated label made by EmitentLabel from the number,
 * filial and name columns, while the raw columns stay hidden. editEmitentSecurity reads the
 * current row, runs the dialog with callbacks that store through TdmMain, then reopens the query
 * on the same emitent.
 */
#include "SecurityConfigPage.h"

#include "Catalogue.h"
#include "DBGrid.h"
#include "DbHelpers.h"
#include "ModalRunner.h"
#include "PortalCodec.h"
#include "Query.h"
#include "Session.h"
#include "SharedQueryTexts.h"
#include "TdmMain.h"
#include "TfrmCryptDataSettings.h"
#include "ui_SecurityConfigPage.h"

#include <QAction>

namespace {
const QString kEmitentId = QStringLiteral("EMITENT_ID_WEB");
const QString kEmitentLabel = QStringLiteral("EMITENT_LABEL");
} // namespace

QString SecurityConfigPage::EmitentsSql()
{
    return QString::fromLatin1(sqltext::oqEmitentSecurity);
}

// The number is zero-padded to at least four digits: number 42, filial 3 and name "X" give "[0042,
// 3] X"; a five-digit number is shown whole.
QString SecurityConfigPage::EmitentLabel(const QVariant& number, const QVariant& filial, const QString& name)
{
    // A null filial shows as 0, e.g. "[0042, 0] ".
    const int filialNumber = filial.isNull() ? 0 : filial.toInt();
    return QStringLiteral("[%1, %2] ").arg(number.toInt(), 4, 10, QLatin1Char('0')).arg(filialNumber) +
           DecodeUnicodeEscapes(name);
}

SecurityConfigPage::SecurityConfigPage(int kind, TdmMain& dm, QAction* editEmitentSecurity, QWidget* parent)
    : ConfigPage(kind, parent), ui(std::make_unique<Ui::SecurityConfigPage>()), mDm(dm),
      mEmitents(new db::Query(this))
{
    ui->setupUi(this);
    mEmitents->setObjectName(QStringLiteral("oqEmitents"));
    mEmitents->setSql(EmitentsSql());
    // All physical columns are hidden, so the grid shows only the calculated label.
    for (const char* name : {"EMITENT_ID_WEB", "EMITENT_NUMBER", "FILIAL_NUMBER", "EMITENT_NAME",
                             "USE_IMPORT_CRYPT", "USE_EXPORT_CRYPT", "EXPORT_KEY_DATA"})
        mEmitents->defineField(QString::fromLatin1(name)).setVisible(false);
    // The three listed columns are the ones the label reads, by field index from the dataset row.
    mEmitents->addCalculatedField(
        kEmitentLabel, db::DataType::String,
        [](const db::Dataset& d, int row) -> QVariant {
            return EmitentLabel(
                d.physicalValue(row, d.fieldIndex(QStringLiteral("EMITENT_NUMBER"))),
                d.physicalValue(row, d.fieldIndex(QStringLiteral("FILIAL_NUMBER"))),
                d.physicalValue(row, d.fieldIndex(QStringLiteral("EMITENT_NAME"))).toString());
        },
        0,
        {QStringLiteral("EMITENT_NUMBER"), QStringLiteral("FILIAL_NUMBER"), QStringLiteral("EMITENT_NAME")});
    mEmitents->defineField(kEmitentLabel).setDisplayWidth(60);

    ui->grdEmitents->setFamily(DBGrid::Family::Unicode);
    ui->grdEmitents->setDataset(mEmitents);
    // Double-clicking a row does the same as the tool button: both trigger the one action.
    connect(ui->grdEmitents, &QAbstractItemView::doubleClicked, editEmitentSecurity, &QAction::trigger);
    ui->tbEditEmitentSecurity->setDefaultAction(editEmitentSecurity);
}

SecurityConfigPage::~SecurityConfigPage() = default;

DBGrid* SecurityConfigPage::grdEmitents() const
{
    return ui->grdEmitents;
}

void SecurityConfigPage::retranslate()
{
    ui->lblEmitents->setText(lang::tr(u"vrstrEmitentSecurExchangeSettings"));
    mEmitents->defineField(kEmitentLabel).setDisplayLabel(lang::tr(u"rstrEmitent"));
}

// Only the first call attaches session and scheme and opens; while the list is open, later calls
// return at once.
void SecurityConfigPage::openOnce()
{
    if (mEmitents->isOpen())
        return;
    fSetSession(this, mDm.session());
    fSetShema(this, mDm.ActiveScheme());
    // -1 means no emitent to locate, so the cursor stays where opening put it.
    openEmitents(-1);
}

void SecurityConfigPage::openEmitents(int emitentId)
{
    // Close and open rerun the query, so values the dialog has just stored show up.
    mEmitents->close();
    mEmitents->open();
    if (emitentId >= 0)
        mEmitents->locate(kEmitentId, emitentId);
}

void SecurityConfigPage::editEmitentSecurity()
{
    // Nothing to edit on a closed or empty list; this also keeps the reads below off a missing
    // row.
    if (!mEmitents->isOpen() || mEmitents->isEmpty())
        return;
    // Taken before the dialog, because reopening the list moves the cursor.
    const int id = int(mEmitents->asInteger(kEmitentId));
    TfrmCryptDataSettings::Storage storage;
    storage.StoreExportKey = [this](int emitent, const QString& data) {
        mDm.SetEmitentExportKey(emitent, data);
    };
    storage.StoreCrypt = [this](int emitent, int in, int out) { mDm.SetEmitentCrypt(emitent, in, out); };
    {
        TfrmCryptDataSettings dialog(window(), kind(), id,
                                     mEmitents->asInteger(QStringLiteral("USE_IMPORT_CRYPT")) == 1,
                                     mEmitents->asInteger(QStringLiteral("USE_EXPORT_CRYPT")) == 1,
                                     mEmitents->asString(QStringLiteral("EXPORT_KEY_DATA")), storage);
        dialog.ensureCreated();
        framework::execModal(dialog);
    }
    // Reopened whether or not anything was stored, returning to the emitent that was edited.
    openEmitents(id);
}
