#include "housestyle.h"
#include "onscreenkeyboard.h"
#include "systembox.h"
#include "touchguard.h"
#include "windowstacking.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

namespace vel::ui {

namespace {
QSize g_displayOverride;

class TouchStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_RequestSoftwareInputPanel)
            return RSIP_OnMouseClick;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Font names the forms use that no Linux panel has installed.
const char *const kSubstitutedFamilies[] = {"굴림", "Gulim", "굴림체", "돋움", "Dotum", "MS Sans Serif"};
} // namespace

QString houseFontFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char *candidate : {"NanumBarunGothic", "NanumGothic"}) {
            const QString name = QString::fromUtf8(candidate);
            if (installed.contains(name, Qt::CaseInsensitive))
                return name;
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont houseFont(qreal pointSize, bool bold)
{
    QFont f(houseFontFamily());
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    // Unhinted: the panel's type is large enough not to need grid fitting,
    // and fitting each Korean syllable as it is first drawn was two thirds
    // of the start-up's glyph work (20 of 188 million instructions).
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont namedFont(const QString &family, qreal pointSize, bool bold)
{
    QFont f = houseFont(pointSize, bold);
    f.setFamilies({family, houseFontFamily()});
    return f;
}

void applyHouseStyle(QApplication &app)
{
    const QString family = houseFontFamily();
    for (const char *name : kSubstitutedFamilies)
        QFont::insertSubstitution(QString::fromUtf8(name), family);

    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(new TouchStyle(fusion));
    // A touch on a text box brings the on-screen keyboard up at once, not
    // only a second touch on a box that already has the focus.
    app.setAutoSipEnabled(true);

    QApplication::setFont(houseFont(14));

    QPalette p;
    p.setColor(QPalette::Window, colors::screenBackground());
    p.setColor(QPalette::WindowText, QColor(20, 20, 20));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(244, 246, 249));
    p.setColor(QPalette::Text, QColor(10, 10, 10));
    p.setColor(QPalette::Button, QColor(222, 226, 232));
    p.setColor(QPalette::ButtonText, QColor(10, 10, 10));
    p.setColor(QPalette::Highlight, QColor(19, 150, 227));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::PlaceholderText, QColor(110, 110, 110));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    QApplication::setPalette(p);

    // Qt's own words (system boxes) in Korean, the on-screen keyboard, no
    // touch on a window that has only just appeared or been uncovered, and
    // the dialog that waits for an answer in front of every other window.
    installQtTranslations();
    installOnScreenKeyboard();
    installTouchGuard();
    installWindowStacking();
}

QRect displayGeometry()
{
    if (!g_displayOverride.isEmpty())
        return QRect(QPoint(0, 0), g_displayOverride);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(QPoint(0, 0), designSize());
}

void setDisplaySizeOverride(const QSize &size) { g_displayOverride = size; }

double displayScale()
{
    const QRect r = displayGeometry();
    return std::min(double(r.width()) / kDesignWidth, double(r.height()) / kDesignHeight);
}

int fingerPixels()
{
    constexpr double kFingerMm = 7.0;
    constexpr double kPanelDiagonalMm = 15 * 25.4;
    const QRect r = displayGeometry();
    const double pixelsPerMm = std::hypot(double(r.width()), double(r.height())) / kPanelDiagonalMm;
    return int(std::ceil(kFingerMm * pixelsPerMm));
}

QColor readableTextOn(const QColor &background)
{
    auto channel = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double l =
        0.2126 * channel(background.red()) + 0.7152 * channel(background.green()) + 0.0722 * channel(background.blue());
    const double onBlack = (l + 0.05) / 0.05;
    const double onWhite = 1.05 / (l + 0.05);
    return onBlack >= onWhite ? QColor(15, 15, 15) : QColor(255, 255, 255);
}

} // namespace vel::ui
