#pragma once
// Code 39 as vector rectangles. A symbol is "*" + text + "*"; each
// character is nine elements (five bars, four spaces between them, three
// of the nine wide) followed by a narrow gap. The 43 data characters are
// 0-9, A-Z, "-", ".", " ", "$", "/", "+", "%"; "*" is start and stop only.
//
// Sizes are in millimetres: the narrow element 0.33 mm, the wide 2.5 times
// that, a quiet zone of ten narrow elements on either side.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace vel::print {

inline constexpr double kCode39NarrowMm = 0.33;
inline constexpr double kCode39WideRatio = 2.5;
inline constexpr double kCode39BarHeightMm = 15.0;
inline constexpr int kCode39QuietNarrow = 10;

// The nine elements of one character, bar first: 'n' narrow, 'w' wide.
// Empty for a character Code 39 does not have (lower case, Korean, ...).
// "*" gives the start/stop pattern.
QString code39Pattern(QChar c);

// True when every character of `text` is one of the 43 data characters
// (an empty text is not).
bool isCode39Data(const QString &text);

// The bars of the symbol "*" + data + "*" in millimetres, left edge of the
// leading quiet zone at x = 0, bar tops at y = 0. Empty unless
// isCode39Data(data).
QList<QRectF> code39Bars(const QString &data, double narrowMm = kCode39NarrowMm, double heightMm = kCode39BarHeightMm);

// The symbol's width with both quiet zones, in millimetres (0 unless
// isCode39Data(data)).
double code39WidthMm(const QString &data, double narrowMm = kCode39NarrowMm);

// Fills the bars of `data` in black on `painter`, the quiet zone's left
// edge at `topLeft` (device units); `dotsPerMm` converts the sizes. Draws
// nothing and returns false unless isCode39Data(data).
bool paintCode39(QPainter &painter, const QPointF &topLeft, double dotsPerMm, const QString &data,
                 double narrowMm = kCode39NarrowMm, double heightMm = kCode39BarHeightMm);

} // namespace vel::print
