#pragma once
// The house palette of every grid, and conversions between QColor and the
// 24-bit colour numbers (red + 256 * green + 65536 * blue) that colour values
// are written as elsewhere in the program.

#include <QColor>

namespace vel::grid::palette {

inline QColor cellBackground() { return QColor(255, 255, 255); } // cells, grey area, locked cells
inline QColor editableCell() { return QColor(255, 255, 192); }   // unlocked cells
inline QColor pickerColumn() { return QColor(213, 254, 175); }   // highlighted picker column
inline QColor gridLines() { return QColor(192, 192, 255); }      // grid lines and outer border
inline QColor headerBackground() { return QColor(217, 222, 253); }
inline QColor headerDarkEdge() { return QColor(128, 128, 255); }
inline QColor headerText() { return QColor(39, 63, 197); }
inline QColor selectionBackground() { return QColor(170, 220, 247); }
// Text on selected and on locked cells. Drawn black: the pale system border
// colour would leave the text of every locked cell unreadable on white.
inline QColor cellText() { return QColor(0, 0, 0); }

} // namespace vel::grid::palette

namespace vel::grid {

// 24-bit colour number (red + 256 * green + 65536 * blue) to QColor.
inline QColor colorFromNumber(qint32 number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

// QColor to its 24-bit colour number.
inline qint32 colorNumber(const QColor &color) { return color.red() + 256 * color.green() + 65536 * color.blue(); }

} // namespace vel::grid
