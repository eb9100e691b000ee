#pragma once
// Cell types of the grid and the rules that turn a stored value into the text
// a cell shows (its "text") and the unformatted text it reads back (its
// "value"). Pure functions: no widgets, no model.
//
// Values are stored as they arrive (a bound field keeps its QVariant), and are
// interpreted by the cell's type when read, so a fill never formats anything:
// only the cells on screen are ever formatted.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vel::grid {

// Cell types, by the numbers the screens pass.
enum CellType : int {
    CellTypeDate = 0,
    CellTypeEdit = 1,
    CellTypeTime = 6,
    CellTypeButton = 7,
    CellTypeComboBox = 8,
    CellTypeCheckBox = 10,
    CellTypeCurrency = 12,
    CellTypeNumber = 13,
};

bool isKnownCellType(int type);
inline bool isNumericType(int type) { return type == CellTypeNumber || type == CellTypeCurrency; }

// Horizontal alignment codes: 0 left, 1 right, 2 centre.
// Vertical alignment codes:   0 top, 1 bottom, 2 centre.
enum HAlign : int { HAlignLeft = 0, HAlignRight = 1, HAlignCenter = 2 };
enum VAlign : int { VAlignTop = 0, VAlignBottom = 1, VAlignCenter = 2 };

// Everything about a cell's type that shapes how it shows and edits a value.
struct CellFormat {
    int type = CellTypeEdit;
    // Edit cells.
    int maxLength = 0; // 0: no limit
    bool multiLine = false;
    // Number and currency cells.
    int decimalPlaces = 2;
    bool showSeparator = false;
    QString maxValue; // largest value accepted from the keyboard, as digits; empty: none
    // Time cells.
    bool hour24 = true;
    // Combo-box cells.
    QStringList comboItems;
    double comboWidth = 0; // drop-down width in column-width units; 0: the cell's width

    bool operator==(const CellFormat &other) const = default;
};

// Text a cell of this format shows for `value`. Check boxes show no text
// (they are drawn); their text reads as their value.
QString cellText(const CellFormat &format, const QVariant &value);
// The unformatted value as text: numbers in their shortest plain form
// ("1234.5"), dates "yyyy-mm-dd", times "hh:mm:ss", check boxes "1" / "0".
QString cellValueText(const CellFormat &format, const QVariant &value);

// Converts text written into a cell (typed, or set by code) into what the
// cell stores. Empty text stores an empty cell (an unticked box for check
// boxes). Gives nothing when a number, date or time cell cannot read the text.
std::optional<QVariant> parseCellInput(const CellFormat &format, const QString &text);
// The same for a value of any type set by code.
std::optional<QVariant> parseCellValue(const CellFormat &format, const QVariant &value);

// Reads a number the way a number cell does: blanks around it, thousands
// separators and a leading sign allowed; C locale.
std::optional<double> parseNumber(const QString &text);
// The number rounded half away from zero to `decimals` places, with
// thousands separators when asked ("1,234.50").
QString formatNumber(double value, int decimals, bool separators);
// Shortest text that reads back as the same number, without exponent or
// separators, is vel::numberText (db/sqltext.h).

// A value as an ADO/VB text conversion gives it: Null and Empty give empty
// text, booleans "True"/"False", doubles in their plain shortest form.
QString variantText(const QVariant &value);

} // namespace vel::grid
