/*
 * Sets up the base full-screen window: a frameless window at design size with the house
 * background, a Resizer over its controls, and a one-second timer that calls the virtual
 * clockTick. The first time the screen is made visible it is fitted to the display once, and the
 * resizer is then left to scale automatically.
 */
#include "touchscreen.h"
#include "housestyle.h"
#include "resizer.h"
#include "touchguard.h"

#include <QTimer>

namespace vel::ui {

TouchScreen::TouchScreen(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_resizer(new Resizer(this, designSize()))
    , m_clock(new QTimer(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    installTouchGuard();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colors::screenBackground());
    setPalette(pal);
    // Controls are placed at design coordinates; the resizer scales them
    // when the screen is first shown.
    resize(designSize());

    m_clock->setObjectName(QStringLiteral("Timer1"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, [this] { clockTick(); });
    m_clock->start();
}

void TouchScreen::setVisible(bool visible)
{
    // m_fitted limits the fit to the first show; later shows keep the geometry already set.
    if (visible && !m_fitted)
        fitToDisplay();
    QWidget::setVisible(visible);
}

void TouchScreen::shareSpareHeightWith(QWidget *w)
{
    // Only the vertical centre of w's rectangle, in this screen's coordinates, is added to the
    // resizer's stretch lines.
    const QRect design(w->mapTo(this, QPoint(0, 0)), w->size());
    QList<int> lines = m_resizer->stretchLines();
    lines.append(design.center().y());
    m_resizer->setStretchLines(lines);
}

void TouchScreen::fitToDisplay()
{
    m_fitted = true;
    const QRect area = displayGeometry();
    // capture() runs before setGeometry, so it still sees the layout at design size.
    m_resizer->capture();
    setGeometry(area);
    m_resizer->scaleTo(area.size());
    m_resizer->setAutomatic(true);
}

} // namespace vel::ui
