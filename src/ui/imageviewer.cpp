/*
 * Shows one picture at a time in a single viewer window held by a guarded pointer. instance()
 * makes the window when none exists; closing deletes it, which clears the pointer, so the next
 * gsShowImage makes a fresh one. The window filters its label's events, turning a double click
 * into a close and a left-button drag into a move of the whole window, and it consumes every
 * press, move and release on the label.
 */
#include "imageviewer.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace vel::ui {
namespace {
QPointer<frmImgShow> viewer;
}

frmImgShow::frmImgShow(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmImgShow"));
    // Closing deletes the viewer, so the guarded pointer reads null and loaded() returns nullptr
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("이미지보기"));

    img = new QLabel(this);
    img->setObjectName(QStringLiteral("img"));
    img->setScaledContents(true);
    img->setFrameShape(QFrame::Box);
    img->setLineWidth(1);
    img->installEventFilter(this);

    // The picture always fills the window.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(img);
}

frmImgShow *frmImgShow::loaded() { return viewer.data(); }

frmImgShow *frmImgShow::instance()
{
    if (!viewer)
        viewer = new frmImgShow();
    return viewer.data();
}

bool frmImgShow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != img)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // Cleared so that no later move event, arriving without a fresh press, moves the closing
        // window.
        m_dragging = false;
        close();
        return true;
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            m_dragFrom = e->position().toPoint();
            m_dragging = true;
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_dragging) {
            // The window follows the pointer; the picture's point under it
            // stays the one that was grabbed.
            const QPoint delta = e->position().toPoint() - m_dragFrom;
            // Grabbed at (10,10) on the label, a move to (15,12) gives a delta of (5,2); after the
            // window moves by it the pointer is again at (10,10), so each event carries only the
            // motion since the last.
            move(pos() + delta);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton)
            m_dragging = false;
        return true;
    }
    default: return QWidget::eventFilter(watched, event);
    }
}

} // namespace vel::ui

void gsShowImage(const QPixmap &picture)
{
    using namespace vel::ui;
    frmImgShow *f = frmImgShow::instance();
    f->img->setPixmap(picture);
    // Fixed size, not the picture's: 10000 twips gives (20000+15)/30 = 667 pixels, and 1000 twips
    // gives 67.
    const int side = twipsToPixels(10000);
    const int offset = twipsToPixels(1000);
    f->setFixedSize(side, side);
    // With no primary screen the window is placed from (0,0).
    const QPoint origin =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().topLeft() : QPoint();
    f->move(origin + QPoint(offset, offset));
    f->show();
}
