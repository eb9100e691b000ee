#pragma once
// The base of every full screen of the terminal: a borderless window laid
// out at 1920 x 1040 whose controls are scaled to the display when it is
// shown (one factor for geometry and fonts, see resizer.h), filling the
// display from its top-left corner, with the one-second clock every screen
// runs (it keeps ticking while a modal dialog is open).

#include <QWidget>

class QTimer;

namespace vel::ui {

class Resizer;

class TouchScreen : public QWidget {
    Q_OBJECT
public:
    explicit TouchScreen(QWidget *parent = nullptr);

    Resizer *resizer() const { return m_resizer; }
    // The clock timer (object name "Timer1", 1000 ms).
    QTimer *clockTimer() const { return m_clock; }

    void setVisible(bool visible) override;

    // On a panel taller than the design's proportion, `w` (a grid placed at
    // design coordinates, before the screen is first shown) takes a share of
    // the spare height: it grows and what lies below it moves down. A screen
    // that names none is centred with the house background around it.
    void shareSpareHeightWith(QWidget *w);

    // One tick of the clock now, outside the timer: while a statement waits
    // for the database no timer runs (a timer's handler could reach the
    // database from inside the wait), so the wait ticks the clocks itself.
    void tickClock() { clockTick(); }

protected:
    // Called on every clock tick; screens refresh their date and time here.
    virtual void clockTick() {}

private:
    void fitToDisplay();

    Resizer *m_resizer;
    QTimer *m_clock;
    bool m_fitted = false;
};

} // namespace vel::ui
