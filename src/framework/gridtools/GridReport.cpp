/*
 * Copies a dataset, and optionally a detail dataset, into a ReportTable of display texts at
 * construction. It then shows that table in a print preview from which it can be printed, saved as
 * PDF or saved as semicolon-separated text. Every paper or PDF output goes through render, which
 * paints the same table onto any paged device: the preview's printer, a printer chosen for
 * printing, or a PDF writer. The dialog's own printer carries the page layout that exportPdf
 * copies.
 */
#include "GridReport.h"

#include "Catalogue.h"
#include "Clock.h"
#include "Dataset.h"
#include "GridFields.h"
#include "MessageDialogs.h"
#include "ModalRunner.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QToolBar>
#include <QVBoxLayout>

namespace gridtools {

namespace {

// Captures the report columns' labels and every row's display texts, and marks integer and float
// columns for right alignment. A closed dataset gives a section with a title but no columns, which
// paintPages skips.
ReportSection sectionOf(const db::Dataset& dataset, const QString& title)
{
    ReportSection section;
    section.title = title;
    if (!dataset.isOpen())
        return section;
    const QList<int> fields = reportFields(dataset);
    for (int i : fields) {
        const db::Field& f = dataset.field(i);
        section.headers << f.displayLabel().trimmed();
        section.rightAligned << (f.dataType() == db::DataType::Integer ||
                                 f.dataType() == db::DataType::Float);
    }
    const int rows = dataset.recordCount();
    section.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList line;
        line.reserve(fields.size());
        for (int i : fields)
            line << dataset.field(i).displayText(dataset.value(r, i));
        section.rows.append(line);
    }
    return section;
}

// Quotes a value only when it holds ';', a quote or a line break, and doubles any inner quotes:
// a"b becomes "a""b". Plain text stays as it is.
QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

// The table is built in the initializer; render and toCsv work from this copy, never from the
// datasets themselves.
GridReport::GridReport(const db::Dataset& dataset, const db::Dataset* detail, const QString& title,
                       int langId, QWidget* parent)
    : QDialog(parent), mTable(build(dataset, detail, title)), mLangId(langId)
{
    setWindowTitle(title.trimmed().isEmpty() ? lang::tr(u"rstrReport")
                                             : lang::tr(u"rstrReport") + QStringLiteral(": ") + title);
    resize(900, 700);
    // The dialog's printer starts in landscape, and its page layout is the one the preview paints
    // on and exportPdf copies.
    mPrinter = new QPrinter(QPrinter::HighResolution);
    mPrinter->setPageOrientation(QPageLayout::Landscape);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(this);
    layout->addWidget(tools);
    mPreview = new QPrintPreviewWidget(mPrinter, this);
    layout->addWidget(mPreview, 1);

    mPrint = tools->addAction(QIcon::fromTheme(QStringLiteral("document-print")), lang::tr(u"tevstrPrint"));
    mPdf =
        tools->addAction(QIcon::fromTheme(QStringLiteral("application-pdf")), lang::tr(u"tevstrSaveAsPDF"));
    mCsv = tools->addAction(QIcon::fromTheme(QStringLiteral("text-csv")), lang::tr(u"tevstrSaveAsCSV"));
    tools->addSeparator();
    QAction* zoomIn =
        tools->addAction(QIcon::fromTheme(QStringLiteral("zoom-in")), lang::tr(u"tevstrZoomIn"));
    QAction* zoomOut =
        tools->addAction(QIcon::fromTheme(QStringLiteral("zoom-out")), lang::tr(u"tevstrZoomOut"));
    QAction* portrait = tools->addAction(lang::tr(u"tevstrPortrait"));
    QAction* landscape = tools->addAction(lang::tr(u"tevstrLandscape"));
    tools->addSeparator();
    QAction* close =
        tools->addAction(QIcon::fromTheme(QStringLiteral("window-close")), lang::tr(u"rstrClose"));

    connect(mPrint, &QAction::triggered, this, &GridReport::print);
    connect(mPdf, &QAction::triggered, this, [this] { askAndExport(true); });
    connect(mCsv, &QAction::triggered, this, [this] { askAndExport(false); });
    connect(zoomIn, &QAction::triggered, mPreview, [this] { mPreview->zoomIn(); });
    connect(zoomOut, &QAction::triggered, mPreview, [this] { mPreview->zoomOut(); });
    // Orientation is switched through the preview widget, which then repaints its pages.
    connect(portrait, &QAction::triggered, mPreview, &QPrintPreviewWidget::setPortraitOrientation);
    connect(landscape, &QAction::triggered, mPreview, &QPrintPreviewWidget::setLandscapeOrientation);
    connect(close, &QAction::triggered, this, &QDialog::reject);
    // The preview asks for pages whenever it needs to repaint, and each request paints the whole
    // table afresh onto the printer it passes.
    connect(mPreview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { render(*printer); });
}

GridReport::~GridReport()
{
    delete mPreview;
    delete mPrinter;
}

// The main dataset becomes the first section, untitled because the report title heads the page. A
// detail dataset adds a second section titled with its objectName, but only when it is a
// different, open dataset.
ReportTable GridReport::build(const db::Dataset& dataset, const db::Dataset* detail, const QString& title)
{
    ReportTable table;
    table.title = title;
    table.sections << sectionOf(dataset, QString());
    if (detail && detail != &dataset && detail->isOpen())
        table.sections << sectionOf(*detail, detail->objectName());
    return table;
}

// Writes each section as a header line plus one line per row, with values joined by ';' and lines
// ended with CRLF. Sections are separated by an empty line.
QString GridReport::toCsv(const ReportTable& table)
{
    QString out;
    for (int s = 0; s < table.sections.size(); ++s) {
        const ReportSection& section = table.sections[s];
        if (s > 0)
            out += QStringLiteral("\r\n");
        QStringList header;
        for (const QString& h : section.headers)
            header << csvField(h);
        out += header.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        for (const QStringList& row : section.rows) {
            QStringList line;
            line.reserve(row.size());
            for (const QString& v : row)
                line << csvField(v);
            out += line.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        }
    }
    return out;
}

// QSaveFile writes to a separate file and replaces the target only on commit, so a failed write
// leaves any existing file as it was. A fixed three-byte prefix goes first, then the UTF-8 text. A
// failure to open or to commit shows one message with the file's error text.
bool GridReport::exportCsv(const QString& path)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("\xEF\xBB\xBF");
        file.write(toCsv(mTable).toUtf8());
        if (file.commit())
            return true;
    }
    lang::ShowMsgBox(this, lang::tr(u"tevstrCannotWriteFile").arg(path, file.errorString()), 1);
    return false;
}

// Renders to a separate PDF printer that takes the dialog printer's page layout and uses the title
// as document name. Success is judged by a non-empty file at the path after rendering.
bool GridReport::exportPdf(const QString& path)
{
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    pdf.setPageLayout(mPrinter->pageLayout());
    pdf.setDocName(mTable.title);
    render(pdf);
    QFile written(path);
    if (written.exists() && written.size() > 0)
        return true;
    lang::ShowMsgBox(this, lang::tr(u"tevstrCannotWriteFileShort").arg(path), 1);
    return false;
}

// Shows the print dialog through the modal runner and prints only when it is accepted. Settings
// chosen there stay on mPrinter.
void GridReport::print()
{
    QPrintDialog dialog(mPrinter, this);
    if (framework::modalRunner().exec(dialog) == QDialog::Accepted)
        render(*mPrinter);
}

void GridReport::askAndExport(bool pdf)
{
    // The suggested name is the trimmed title, or report when it is blank, with backslash, slash,
    // colon, star, question mark, quote, angle brackets and bar replaced by underscores. An empty
    // path means the save dialog was cancelled.
    QString suggested = mTable.title.trimmed().isEmpty() ? QStringLiteral("report") : mTable.title.trimmed();
    suggested.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString path = framework::modalRunner().saveFileName(
        this, pdf ? mPdf->text() : mCsv->text(),
        suggested + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv")),
        pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    if (pdf)
        exportPdf(path);
    else
        exportCsv(path);
}

void GridReport::render(QPagedPaintDevice& device) const
{
    QPainter painter;
    // When the painter cannot begin on the device, nothing is painted and no error is raised here.
    if (!painter.begin(&device))
        return;
    paintPages(painter, device);
    painter.end();
}

// Lays the table out top-down in device pixels: the title and the print time, then each section
// with its header row repeated on every page, and a page number at the bottom right of each page.
// y is the running vertical position, reset by newPage.
void GridReport::paintPages(QPainter& painter, QPagedPaintDevice& device) const
{
    const QRect page(0, 0, device.width(), device.height());
    QFont body(QStringLiteral("Sans Serif"), 8);
    QFont bold = body;
    bold.setBold(true);
    QFont heading = body;
    heading.setPointSize(12);
    heading.setBold(true);
    painter.setFont(body);
    // Rows are 1.3 font heights tall, so a 20-pixel font gives 26-pixel rows. pad is one space
    // wide and sets the cell margins.
    const int lineHeight = painter.fontMetrics().height() * 13 / 10;
    const int pad = painter.fontMetrics().horizontalAdvance(QLatin1Char(' '));
    int pageNo = 1;
    int y = 0;

    // The footer is drawn before each page break and once after the last row, so every page gets
    // its number.
    auto footer = [&] {
        painter.setFont(body);
        painter.drawText(QRect(0, page.bottom() - lineHeight, page.width(), lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, lang::tr(u"tevstrPage").arg(pageNo));
    };
    auto newPage = [&] {
        footer();
        device.newPage();
        ++pageNo;
        y = 0;
    };

    painter.setFont(heading);
    const int headingHeight = painter.fontMetrics().height() * 3 / 2;
    painter.drawText(QRect(0, y, page.width(), headingHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     mTable.title);
    y += headingHeight;
    painter.setFont(body);
    painter.drawText(QRect(0, y, page.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     framework::now().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    y += lineHeight * 3 / 2;
    // Content stops two rows above the page bottom, which keeps the footer's band clear.
    const int bottom = page.bottom() - lineHeight * 2;

    for (const ReportSection& section : mTable.sections) {
        const int columns = int(section.headers.size());
        if (columns == 0)
            continue;
        // Widths from the headers and the first rows, squeezed to the page when too wide.
        QList<int> widths(columns, 0);
        // Column widths come from the bold header text and up to the first 200 rows, each plus
        // three spaces. Longer text in later rows is elided.
        painter.setFont(bold);
        for (int c = 0; c < columns; ++c)
            widths[c] = painter.fontMetrics().horizontalAdvance(section.headers[c]) + 3 * pad;
        painter.setFont(body);
        const int sample = qMin(int(section.rows.size()), 200);
        for (int r = 0; r < sample; ++r)
            for (int c = 0; c < columns && c < section.rows[r].size(); ++c)
                widths[c] =
                    qMax(widths[c], painter.fontMetrics().horizontalAdvance(section.rows[r][c]) + 3 * pad);
        int total = 0;
        for (int w : widths)
            total += w;
        // When the columns together are wider than the page, each is scaled by page width over
        // total, keeping at least four spaces. For example, widths 600 and 400 on an 800-wide page
        // become 480 and 320.
        if (total > page.width())
            for (int& w : widths)
                w = qMax(pad * 4, int(qint64(w) * page.width() / total));

        // Draws the header row at y and moves y below it. It is used at the start of the section
        // and again after every page break inside it.
        auto drawHeader = [&] {
            painter.setFont(bold);
            int x = 0;
            for (int c = 0; c < columns; ++c) {
                const QRect cell(x, y, widths[c], lineHeight);
                painter.fillRect(cell, QColor(0xE0, 0xE0, 0xE0));
                painter.drawRect(cell);
                painter.drawText(cell.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                 painter.fontMetrics().elidedText(section.headers[c], Qt::ElideRight,
                                                                  widths[c] - 2 * pad));
                x += widths[c];
            }
            painter.setFont(body);
            y += lineHeight;
        };

        // A section starts on a new page unless its title, header and one row still fit.
        if (y + lineHeight * 3 > bottom)
            newPage();
        if (!section.title.isEmpty()) {
            painter.setFont(bold);
            painter.drawText(QRect(0, y, page.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             section.title);
            y += lineHeight;
        }
        drawHeader();
        for (const QStringList& row : section.rows) {
            if (y + lineHeight > bottom) {
                newPage();
                drawHeader();
            }
            int x = 0;
            for (int c = 0; c < columns; ++c) {
                const QRect cell(x, y, widths[c], lineHeight);
                painter.drawRect(cell);
                // Rows shorter than the header get empty cells, and texts are elided to the cell
                // width less both margins.
                const QString text = c < row.size() ? row[c] : QString();
                // rightAligned.value gives false beyond the list's size, so any extra column
                // aligns left.
                const Qt::Alignment align =
                    (section.rightAligned.value(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
                painter.drawText(cell.adjusted(pad, 0, -pad, 0), align,
                                 painter.fontMetrics().elidedText(text, Qt::ElideRight, widths[c] - 2 * pad));
                x += widths[c];
            }
            y += lineHeight;
        }
        // One empty row's height separates sections.
        y += lineHeight;
    }
    footer();
}

} // namespace gridtools
