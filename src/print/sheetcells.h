#pragma once
// What the printed sheets share: their font and the barcode cell (a Code 39
// symbol with its text beneath).

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace vel::print {

// The sheets' font: NanumGothic at `points`.
QFont sheetFont(double points, bool bold);

// The data of a barcode text written with Code 39's start and stop "*"
// around it; any other text as it stands.
QString code39Symbol(const QString &barcode);

// `barcode` as a Code 39 symbol in `inner`, its text beneath, at the left
// edge or centred. A symbol too wide for the cell is narrowed (never below
// what a 300 dpi print still reads) rather than cut off; a text Code 39
// cannot carry is written alone.
void paintCode39Cell(QPainter &p, const QRectF &inner, double dotsPerMm, const QString &barcode, bool centred);

} // namespace vel::print
