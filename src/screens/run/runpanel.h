#pragma once
// The information panel of the run screens (the customer edition's and the
// general edition's): the boxes of a caption beside a value label, the
// light-yellow values that react to a touch, and the hidden labels that hold
// a job's keys.

#include "ui/housestyle.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QRect>
#include <QString>

namespace vel::screens::run {

inline const QColor kCaptionBack(217, 222, 253);
inline const QColor kTouchBack(255, 255, 192); // boxes that react to a touch

// An invisible label named `name`.
inline QLabel *hiddenLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setVisible(false);
    return l;
}

// A framed, centred, word-wrapped box of the panel on `back`, in the house
// font of `points`; `name` may be null for a caption.
template <class L = QLabel>
L *panelLabel(QWidget *parent, const char *name, const QRect &rect, const QColor &back, qreal points, bool bold,
              const QString &text = QString())
{
    auto *l = new L(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(rect);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, vel::ui::readableTextOn(back));
    l->setPalette(pal);
    l->setFont(vel::ui::houseFont(points, bold));
    l->setFrameShape(QFrame::Box);
    l->setWordWrap(true);
    return l;
}

} // namespace vel::screens::run
