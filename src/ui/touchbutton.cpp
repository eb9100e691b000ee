/*
 * Draws touch buttons in two paths: an enabled button copies a pixmap from QPixmapCache, keyed by
 * everything that changes its look, and drawFace and drawContents render it only when the key is
 * missing. A disabled button is painted directly in flat grey, or not at all when it has neither
 * caption nor glyph. fittedFont shrinks the caption font step by step until the wrapped text fits,
 * and painting, drawContents and fittedPointSize all share it. TouchButtonArray maps indexes to
 * guarded pointers and relays each button's clickedIndex as clicked.
 */
#include "touchbutton.h"
#include "housestyle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

namespace vel::ui {

TouchButton::TouchButton(QWidget *parent) : TouchButton(QString(), parent) {}

TouchButton::TouchButton(const QString &caption, QWidget *parent) : QAbstractButton(parent), m_back(colors::button())
{
    setText(caption);
    // Touch panels have no keyboard focus to show, and a focus frame on a
    // key only confuses the operator.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
    // Emits the index held at the moment of the click, which is -1 if setIndex was never called.
    connect(this, &QAbstractButton::clicked, this, [this] { emit clickedIndex(m_index); });
}

void TouchButton::setCaption(const QString &caption)
{
    setText(caption);
    update();
}

void TouchButton::setBackColor(const QColor &c)
{
    // Screens set every button's colour on each selection; only a change repaints.
    if (c == m_back)
        return;
    m_back = c;
    update();
}

// An invalid m_fore means automatic, so setForeColor(QColor()) makes the caption follow the
// background again.
QColor TouchButton::foreColor() const { return m_fore.isValid() ? m_fore : readableTextOn(m_back); }

void TouchButton::setForeColor(const QColor &c)
{
    m_fore = c;
    update();
}

void TouchButton::setGlyph(Glyph g)
{
    m_glyph = g;
    update();
}

QSize TouchButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // An empty caption is measured as "M", so a blank key still gets a one-line height. Example:
    // text 100x30 gives max(120,140) by max(80,60), which is 140x80.
    const QSize text = fm.size(0, caption().isEmpty() ? QStringLiteral("M") : caption());
    return QSize(std::max(120, text.width() + 40), std::max(80, text.height() + 30));
}

QSize TouchButton::minimumSizeHint() const { return QSize(48, 48); }

QFont TouchButton::fittedFont(const QRect &area) const
{
    QFont f = font();
    if (caption().isEmpty() || area.isEmpty())
        return f;
    // A font sized in pixels reports a point size of -1, so the search then starts from 12 points.
    const qreal original = f.pointSizeF() > 0 ? f.pointSizeF() : 12.0;
    qreal size = original;
    f.setPointSizeF(size);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // Each step takes 92% of the size, and the search stops once the size is at most 35% of the
    // start. From 20pt, 13 steps reach about 6.8pt, below the floor of 7, so the guard of 40 is
    // never reached; a caption that still does not fit is drawn at that size.
    for (int guard = 0; guard < 40; ++guard) {
        const QRect needed = QFontMetrics(f).boundingRect(area, flags, caption());
        if (needed.width() <= area.width() && needed.height() <= area.height())
            break;
        if (size <= original * 0.35)
            break;
        size *= 0.92;
        f.setPointSizeF(size);
    }
    return f;
}

qreal TouchButton::fittedPointSize() const
{
    // The same padding and glyph split as drawContents, so the reported size is the drawn one.
    // Example: 120x80 is tall (80 > 66) and the caption loses the top 45%; 200x80 is wide (80 <
    // 110) and loses 0.75 of the area height on the left.
    const int pad = std::max(4, int(height() * 0.08));
    QRect area = rect().adjusted(pad, pad, -pad, -pad);
    if (m_glyph != Glyph::None && !caption().isEmpty()) {
        if (height() > width() * 0.55)
            area.setTop(area.top() + int(area.height() * 0.45));
        else
            area.setLeft(area.left() + int(area.height() * 0.75));
    }
    return fittedFont(area).pointSizeF();
}

void TouchButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The pressed and released looks are separate cache entries, so a tap repaints only by copying
    // pixmaps.
    if (isEnabled()) {
        p.drawPixmap(0, 0, picture());
        return;
    }
    // A key without a function and without a face (a blank picture key)
    // is empty space: nothing there looks touchable.
    if (caption().isEmpty() && m_glyph == Glyph::None)
        return;
    // A button without an action now: flat and grey, its caption faint,
    // and no press effect (a disabled button takes no touch).
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey(206, 210, 216);
    const QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // Same corner rule as drawFace: an 80-high button gives a face 77 high and a radius of 11.
    const qreal radius = std::min<qreal>(12.0, face.height() / 7.0);
    p.setPen(QPen(grey.darker(125), 2.0));
    p.setBrush(grey);
    p.drawRoundedRect(face, radius, radius);
    if (!caption().isEmpty()) {
        const int pad = std::max(4, int(height() * 0.08));
        const QRect area = rect().adjusted(pad, pad, -pad, -pad);
        p.setFont(fittedFont(area));
        p.setPen(QColor(128, 132, 140));
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption());
    }
}

QPixmap TouchButton::picture() const
{
    const qreal dpr = devicePixelRatioF();
    // A change in any field makes a new key; old pictures stay until QPixmapCache evicts them.
    const QString key = QStringLiteral("vel-touch-button:%1x%2@%3:%4:%5:%6:%7:")
                            .arg(width())
                            .arg(height())
                            .arg(dpr)
                            .arg(m_back.rgba(), 0, 16)
                            .arg(foreColor().rgba(), 0, 16)
                            .arg(int(isDown()))
                            .arg(int(m_glyph))
        + font().key() + QLatin1Char(':') + caption();
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    // Sized in device pixels with the ratio set, so drawing uses widget coordinates and stays
    // sharp on scaled displays.
    picture = QPixmap(size() * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    drawFace(p);
    drawContents(p);
    p.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

void TouchButton::drawFace(QPainter &p) const
{
    // Shaded, rounded, bordered in a darker shade of its colour.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal radius = std::min<qreal>(12.0, box.height() / 7.0);
    // Pressed, the face darkens and its gradient no longer lightens at the top, so it looks
    // sunken; the border keeps the unpressed colour.
    const QColor back = isDown() ? m_back.darker(135) : m_back;
    QLinearGradient grad(box.topLeft(), box.bottomLeft());
    grad.setColorAt(0.0, isDown() ? back : back.lighter(112));
    grad.setColorAt(1.0, isDown() ? back.lighter(105) : back.darker(104));
    p.setBrush(grad);
    p.setPen(QPen(m_back.darker(165), 2.0));
    p.drawRoundedRect(box, radius, radius);
}

void TouchButton::drawContents(QPainter &p) const
{
    const QColor fore = foreColor();
    const int pad = std::max(4, int(height() * 0.08));
    QRect area = rect().adjusted(pad, pad, -pad, -pad);
    // Pressed contents shift one pixel down and right with the face.
    if (isDown())
        area.translate(1, 1);

    if (m_glyph != Glyph::None) {
        QRectF glyphBox;
        if (caption().isEmpty()) {
            // With a glyph alone, the glyph gets 70% of the shorter side of the area, centred.
            const qreal side = std::min(area.width(), area.height()) * 0.7;
            glyphBox = QRectF(area.center().x() - side / 2.0, area.center().y() - side / 2.0, side, side);
        } else if (height() > width() * 0.55) {
            // Tall key: the symbol above the caption.
            const int glyphH = int(area.height() * 0.45);
            // The glyph band is the top 45% of the area; the glyph is 85% of the band or of the
            // width, whichever is smaller, and the caption wraps in the rest.
            const qreal side = std::min<qreal>(glyphH, area.width()) * 0.85;
            glyphBox = QRectF(area.center().x() - side / 2.0, area.top() + (glyphH - side) / 2.0, side, side);
            area.setTop(area.top() + glyphH);
        } else {
            // Wide button: the symbol left of the caption, both centred.
            const QFont f = fittedFont(area.adjusted(int(area.height() * 0.75), 0, 0, 0));
            const int textW = QFontMetrics(f).horizontalAdvance(caption());
            const qreal side = std::min(area.height() * 0.62, QFontMetricsF(f).height() * 1.15);
            const qreal gap = side * 0.35;
            const qreal total = side + gap + textW;
            const qreal left = area.left() + std::max<qreal>(0.0, (area.width() - total) / 2.0);
            glyphBox = QRectF(left, area.center().y() - side / 2.0, side, side);
            area.setLeft(int(std::ceil(left + side + gap)));
            // The caption is drawn on one unwrapped line, left-aligned after the glyph, and the
            // early return skips the centred, wrapped drawing below.
            area.setWidth(std::max(textW + 2, area.width()));
            p.setFont(f);
            p.setPen(fore);
            drawGlyph(p, glyphBox, fore);
            p.setPen(fore);
            p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, caption());
            return;
        }
        drawGlyph(p, glyphBox, fore);
    }
    if (!caption().isEmpty()) {
        p.setFont(fittedFont(area));
        p.setPen(fore);
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption());
    }
}

void TouchButton::drawGlyph(QPainter &p, const QRectF &b, const QColor &color) const
{
    // The stroke is 14% of the glyph box, at least 2px; save and restore keep this pen away from
    // the caption that follows.
    const qreal w = std::max<qreal>(2.0, b.width() * 0.14);
    p.save();
    p.setPen(QPen(color, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (m_glyph) {
    case Glyph::None: break;
    case Glyph::Confirm: {
        QPainterPath tick;
        tick.moveTo(b.left() + b.width() * 0.12, b.top() + b.height() * 0.55);
        tick.lineTo(b.left() + b.width() * 0.40, b.top() + b.height() * 0.82);
        tick.lineTo(b.left() + b.width() * 0.90, b.top() + b.height() * 0.20);
        p.drawPath(tick);
        break;
    }
    case Glyph::Cancel:
        p.drawLine(QPointF(b.left() + b.width() * 0.18, b.top() + b.height() * 0.18),
                   QPointF(b.right() - b.width() * 0.18, b.bottom() - b.height() * 0.18));
        p.drawLine(QPointF(b.right() - b.width() * 0.18, b.top() + b.height() * 0.18),
                   QPointF(b.left() + b.width() * 0.18, b.bottom() - b.height() * 0.18));
        break;
    case Glyph::Backspace: {
        // A key cap pointing left with a cross in it.
        const qreal t = b.top() + b.height() * 0.2, bt = b.bottom() - b.height() * 0.2;
        const qreal l = b.left() + b.width() * 0.05, r = b.right() - b.width() * 0.05;
        // The point sits half the cap's height to the right of the left edge, which gives the
        // arrow's slope.
        const qreal tip = l + (bt - t) * 0.5;
        QPainterPath cap;
        cap.moveTo(l, (t + bt) / 2.0);
        cap.lineTo(tip, t);
        cap.lineTo(r, t);
        cap.lineTo(r, bt);
        cap.lineTo(tip, bt);
        cap.closeSubpath();
        p.setPen(QPen(color, w * 0.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(cap);
        // The cross is centred in the body right of the point, nudged 2% of the width to the
        // right.
        const qreal cx = (tip + r) / 2.0 + b.width() * 0.02, cy = (t + bt) / 2.0, s = (bt - t) * 0.22;
        p.drawLine(QPointF(cx - s, cy - s), QPointF(cx + s, cy + s));
        p.drawLine(QPointF(cx + s, cy - s), QPointF(cx - s, cy + s));
        break;
    }
    case Glyph::Clear: {
        // A circle with a slash: the whole entry goes.
        p.setPen(QPen(color, w * 0.7, Qt::SolidLine, Qt::RoundCap));
        const QRectF c = b.adjusted(b.width() * 0.12, b.height() * 0.12, -b.width() * 0.12, -b.height() * 0.12);
        p.drawEllipse(c);
        p.drawLine(QPointF(c.left() + c.width() * 0.15, c.bottom() - c.height() * 0.15),
                   QPointF(c.right() - c.width() * 0.15, c.top() + c.height() * 0.15));
        break;
    }
    }
    p.restore();
}

int TouchButtonArray::add(TouchButton *b, int index)
{
    // The automatic index follows the highest key, not the count: after 0 and 5, the next is 6.
    if (index < 0)
        index = m_buttons.isEmpty() ? 0 : m_buttons.lastKey() + 1;
    b->setIndex(index);
    m_buttons.insert(index, b);
    connect(b, &TouchButton::clickedIndex, this, &TouchButtonArray::clicked);
    return index;
}

// A missing index or a destroyed button gives nullptr.
TouchButton *TouchButtonArray::button(int index) const { return m_buttons.value(index).data(); }

QList<TouchButton *> TouchButtonArray::buttons() const
{
    QList<TouchButton *> out;
    // Destroyed buttons are skipped; the rest come in ascending index order.
    for (const auto &b : m_buttons)
        if (b)
            out.append(b.data());
    return out;
}

FlatEdit::FlatEdit(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    // Qt style sheets name a namespaced class with "--" in place of "::", so the rule applies only
    // to this class.
    setStyleSheet(QStringLiteral("vel--ui--FlatEdit { border: 2px solid #7a8699; border-radius: 4px;"
                                 " background: white; color: black; padding: 0px 8px; }"));
}

} // namespace vel::ui
