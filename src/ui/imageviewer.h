#pragma once
// The picture viewer: gsShowImage puts a picture into the viewer window
// frmImgShow and shows it, modeless, 10000 twips square (667 pixels) at 1000
// twips (67 pixels) from the left and the top of the screen. The picture
// fills the window, stretched, with a border. A double click closes the
// viewer; dragging the picture with the left button moves the window.

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace vel::ui {

// Twips to pixels at 96 dots per inch (15 twips to a pixel), rounded.
constexpr int twipsToPixels(int twips) { return (twips * 2 + 15) / 30; }

class frmImgShow : public QWidget {
    Q_OBJECT
public:
    explicit frmImgShow(QWidget *parent = nullptr);

    QLabel *img; // the image control

    // The viewer currently loaded, or nullptr.
    static frmImgShow *loaded();
    // The loaded viewer, loading it first when needed.
    static frmImgShow *instance();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPoint m_dragFrom;
    bool m_dragging = false;
};

} // namespace vel::ui

void gsShowImage(const QPixmap &picture);
