#pragma once

#include "SheetFiller.h"
#include "XlsxText.h"

#include <QByteArray>
#include <QString>
#include <limits>
#include <utility>
#include <vector>

// Internal to SheetFiller: the template compiled into bands of cells (SheetFillerPlan.cpp), which
// SheetFiller.cpp lays out row after row.
namespace xlsx {

inline QString cellAddress(int column, int row)
{
    return QString::fromLatin1(columnLetters(column)) + QString::number(row);
}

struct SheetFiller::Cell
{
    enum Kind
    {
        Blank,
        Constant,
        Column,
        Named,
        Text,
        Total
    };
    Kind kind = Blank;
    int column = 0;
    int bandColumn = 0;
    QByteArray letters;
    QByteArray style; // ` s="N"` or empty
    int styleIndex = 0;
    QByteArray constant; // what follows the style up to the end of the element
    int tableColumn = -1;
    QString named;
    std::vector<std::pair<int, QString>> pieces; // table column or -1 with literal text
    int totalCode = 0;
    int totalSlot = -1;
    int feedsSlot = -1; // master data: the total slot this cell's values count for
};

struct SheetFiller::Band
{
    const TEXLBand* band = nullptr;
    int firstColumn = 0;
    int firstRow = 0;
    int lastColumn = 0;
    int lastRow = 0;
    int groupColumn = -1;
    struct Row
    {
        bool present = false;
        QByteArray attributes;
        std::vector<Cell> cells;
    };
    std::vector<Row> rows;
    std::vector<CellRange> merges; // rows relative to the band
    int height() const { return lastRow - firstRow + 1; }
};

struct SheetFiller::Scope
{
    struct Accumulator
    {
        double sum = 0;
        long long numbers = 0;
        long long filled = 0;
        double min = std::numeric_limits<double>::infinity();
        double max = -std::numeric_limits<double>::infinity();
    };
    int firstTableRow = -1;
    int lastTableRow = -1;
    int firstMasterRow = 0;
    int lastMasterRow = 0;
    int headerChunk = -1;
    int headerRow = 0;
    std::vector<Accumulator> totals;
};

} // namespace xlsx
