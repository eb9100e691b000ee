#pragma once
// The terminal's look: one Korean typeface everywhere, high-contrast colours
// and large type for gloved hands, and the size of the display the screens
// are scaled to.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>

class QApplication;

namespace vel::ui {

// Every screen is laid out at this size; the resizer scales it to the display.
inline constexpr int kDesignWidth = 1920;
inline constexpr int kDesignHeight = 1040;
inline QSize designSize() { return QSize(kDesignWidth, kDesignHeight); }

// The house typeface ("NanumBarunGothic", else "NanumGothic", else the
// system's sans serif). Forms that name "굴림" get it through a substitution.
QString houseFontFamily();
// A house font of `pointSize` points (at 96 dots per inch: 18 pt = 24 px).
QFont houseFont(qreal pointSize, bool bold = false);
// The font a form names by family: the family is kept as given, the house
// typeface stands in for it when it is not installed.
QFont namedFont(const QString &family, qreal pointSize, bool bold = false);

// Font, palette and style for the whole program, Qt's Korean catalogue, the
// on-screen keyboard and the touch guard. Call once after the QApplication
// exists, before the first window is made (and prepareOnScreenKeyboard()
// before the QApplication).
void applyHouseStyle(QApplication &app);

// The area full screens occupy: the primary screen's available area, unless
// an override is in force (screenshots, tests).
QRect displayGeometry();
// Overrides the display area; an empty size restores the real screen.
void setDisplaySizeOverride(const QSize &size);
// One factor that fits the design size into the display without clipping
// (the smaller of the two axis factors).
double displayScale();
// The least height, in pixels of the display, of a row or key a gloved
// finger must hit: 7 mm on a 15-inch panel of the display's pixel size (the
// smallest panel the terminal is sold for, so the strictest pitch).
int fingerPixels();

// A colour given as the 24-bit number red + 256 * green + 65536 * blue.
inline QColor colorFromBgr(quint32 value)
{
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

// Black or white, whichever reads better on `background`.
QColor readableTextOn(const QColor &background);

namespace colors {
inline QColor screenBackground() { return QColor(232, 236, 241); }
inline QColor titleBar() { return QColor(22, 46, 84); }
inline QColor titleText() { return QColor(255, 255, 255); }
inline QColor button() { return QColor(58, 96, 148); }
inline QColor buttonText() { return QColor(255, 255, 255); }
inline QColor orange() { return QColor(255, 128, 0); } // the current-screen button
inline QColor confirm() { return QColor(30, 150, 70); }
inline QColor cancel() { return QColor(205, 45, 45); }
inline QColor key() { return QColor(250, 250, 250); }
inline QColor keyText() { return QColor(20, 20, 20); }
inline QColor letterKey() { return QColor(208, 208, 208); }
inline QColor blankKey() { return QColor(0, 0, 0, 40); }
} // namespace colors

} // namespace vel::ui
