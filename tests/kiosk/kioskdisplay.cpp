/*
 * Opens its own XCB connection to the X display named by DISPLAY and keeps an error text when
 * there is no server or no XTest extension. Its methods list the root's viewable top-level windows
 * from top to bottom to find which one covers a point, inject pointer gestures through XTest, and
 * grab the whole root window as an image. A gesture is either touch, drag, or press followed later
 * by slideAndLift. Each gesture is sent with one flush, and every gesture or query does nothing or
 * returns empty once the connection has failed.
 */
#include "kioskdisplay.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace vel::kiosk {

namespace {

// XCB replies are allocated with malloc and must be released with free; this pointer frees them on
// every return path.
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> own(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

} // namespace

KioskDisplay::KioskDisplay()
{
    int screenNumber = 0;
    // A null display name makes xcb_connect read DISPLAY, and screenNumber receives that display's
    // default screen.
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (!m_connection || xcb_connection_has_error(m_connection)) {
        m_error = QStringLiteral("no X server at DISPLAY=%1").arg(qEnvironmentVariable("DISPLAY"));
        if (m_connection)
            xcb_disconnect(m_connection);
        // Cleared so that every later method treats the display as closed.
        m_connection = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // Walks to the chosen screen, stopping early if fewer screens remain.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    m_root = it.data->root;
    const auto version =
        own(xcb_test_get_version_reply(m_connection, xcb_test_get_version(m_connection, 2, 2), nullptr));
    // A missing reply means the server lacks XTest; the connection itself stays open.
    if (!version)
        m_error = QStringLiteral("the X server has no XTest extension");
}

KioskDisplay::~KioskDisplay()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

QList<KioskDisplay::Window> KioskDisplay::stackTopDown() const
{
    QList<Window> out;
    if (!m_connection)
        return out;
    const auto tree = own(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!tree)
        return out;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // Ask for every child's state and frame at once, then read the replies.
    QList<xcb_get_window_attributes_cookie_t> attributes;
    QList<xcb_get_geometry_cookie_t> geometries;
    for (int i = 0; i < count; ++i) {
        attributes << xcb_get_window_attributes(m_connection, children[i]);
        geometries << xcb_get_geometry(m_connection, children[i]);
    }
    // The query tree lists children bottom to top, so walking backwards yields the topmost window
    // first.
    for (int i = count - 1; i >= 0; --i) {
        const auto a = own(xcb_get_window_attributes_reply(m_connection, attributes.at(i), nullptr));
        const auto g = own(xcb_get_geometry_reply(m_connection, geometries.at(i), nullptr));
        // Failed replies, unmapped windows and input-only windows are skipped, since none of them
        // is drawn.
        if (!a || !g || a->map_state != XCB_MAP_STATE_VIEWABLE || a->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        out << Window{children[i], QRect(g->x, g->y, g->width, g->height)};
    }
    return out;
}

uint32_t KioskDisplay::topWindowAt(QPoint global) const
{
    // The first hit in top-down order is the window drawn at that point; 0 means none covers it.
    for (const Window &w : stackTopDown())
        if (w.frame.contains(global))
            return w.id;
    return 0;
}

void KioskDisplay::fake(uint8_t type, uint8_t detail, QPoint at)
{
    // A point with negative x sends no window and position 0,0.
    xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, at.x() >= 0 ? m_root : XCB_NONE,
                        int16_t(at.x() >= 0 ? at.x() : 0), int16_t(at.y() >= 0 ? at.y() : 0), 0);
}

void KioskDisplay::touch(QPoint global)
{
    if (!m_connection)
        return;
    fake(XCB_MOTION_NOTIFY, 0, global);
    fake(XCB_BUTTON_PRESS, 1);
    fake(XCB_BUTTON_RELEASE, 1);
    xcb_flush(m_connection);
}

void KioskDisplay::drag(QPoint from, QPoint to, int steps)
{
    if (!m_connection)
        return;
    fake(XCB_MOTION_NOTIFY, 0, from);
    fake(XCB_BUTTON_PRESS, 1);
    for (int i = 1; i <= steps; ++i)
        fake(XCB_MOTION_NOTIFY, 0, from + (to - from) * i / steps);
    fake(XCB_BUTTON_RELEASE, 1);
    xcb_flush(m_connection);
}

void KioskDisplay::press(QPoint at)
{
    if (!m_connection)
        return;
    fake(XCB_MOTION_NOTIFY, 0, at);
    // The button stays held until slideAndLift releases it.
    fake(XCB_BUTTON_PRESS, 1);
    xcb_flush(m_connection);
}

void KioskDisplay::slideAndLift(QPoint to)
{
    if (!m_connection)
        return;
    fake(XCB_MOTION_NOTIFY, 0, to);
    fake(XCB_BUTTON_RELEASE, 1);
    xcb_flush(m_connection);
}

QImage KioskDisplay::picture() const
{
    if (!m_connection)
        return QImage();
    const auto g = own(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_root), nullptr));
    if (!g)
        return QImage();
    const auto image = own(xcb_get_image_reply(
        m_connection, xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, 0, 0, g->width, g->height, ~0u),
        nullptr));
    // Only depth 24 is read as RGB32.
    if (!image || image->depth != 24)
        return QImage();
    // The image shares the reply buffer, which is freed on return, hence the copy; a 1024x768 root
    // needs 3,145,728 bytes.
    const int bytes = xcb_get_image_data_length(image.get());
    if (bytes < int(g->width) * int(g->height) * 4)
        return QImage();
    // 24-bit depth in 32-bit pixels, the byte order of the machine (Xvfb).
    return QImage(xcb_get_image_data(image.get()), g->width, g->height, g->width * 4, QImage::Format_RGB32).copy();
}

} // namespace vel::kiosk
