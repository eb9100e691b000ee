#pragma once
// The X display as the panel's kiosk session has it: no window manager, so
// what a finger touches is the top-most mapped window at that point in the X
// server's stacking order, whatever Qt believes is active or modal. This
// talks to the server on a connection of its own:
//   - which window is on top at a point (the root window's children in
//     stacking order, bottom first);
//   - touches and key strokes sent through the XTest extension, so they
//     arrive as the panel's do: from the server, to the window on top;
//   - a picture of the whole display as the server shows it.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>

struct xcb_connection_t;

namespace vel::kiosk {

class KioskDisplay {
public:
    KioskDisplay();
    ~KioskDisplay();
    KioskDisplay(const KioskDisplay &) = delete;
    KioskDisplay &operator=(const KioskDisplay &) = delete;

    // False when no X server answers or it lacks XTest; `error()` says why.
    bool isOpen() const { return m_connection != nullptr && m_error.isEmpty(); }
    QString error() const { return m_error; }

    // The top-most mapped top-level window whose frame holds `global`; 0 for
    // none (the bare root).
    uint32_t topWindowAt(QPoint global) const;
    // The mapped top-level windows from the top down, with their frames.
    struct Window {
        uint32_t id = 0;
        QRect frame;
    };
    QList<Window> stackTopDown() const;

    // A finger down and up at `global` (pointer motion, button 1 press and
    // release), flushed to the server.
    void touch(QPoint global);
    // The finger down at `from`, moved to `to` in steps and lifted.
    void drag(QPoint from, QPoint to, int steps = 8);
    // The finger down at `at` and left there (a long press); then moved to
    // `to` and lifted.
    void press(QPoint at);
    void slideAndLift(QPoint to);

    // The whole display as the server shows it (the root window's pixels).
    QImage picture() const;

private:
    void fake(uint8_t type, uint8_t detail, QPoint at = QPoint(-1, -1));

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    QString m_error;
};

} // namespace vel::kiosk
