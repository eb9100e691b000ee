/*
 * Remembers each hand-placed descendant's design geometry and font once, then on each scaling maps
 * them through one factor, centring offsets and stretch-line shares. capture stores each geometry
 * relative to its parent's design origin, parents before children; scaleTo sets geometry and font
 * from those stored values only. m_applying keeps the resizer's own form resizes from starting a
 * second pass.
 */
#include "resizer.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vel::ui {

namespace {
// A plain panel whose children are placed by hand, like the form itself.
bool isContainer(const QWidget *w)
{
    // A panel with a layout is never descended into, even when it carries the container property.
    if (w->layout())
        return false;
    if (w->property(Resizer::kContainerProperty).toBool())
        return true;
    const char *cls = w->metaObject()->className();
    return qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0 || qstrcmp(cls, "QGroupBox") == 0;
}

int rounded(double v) { return int(std::lround(v)); }
} // namespace

void Resizer::collectControls(QWidget *parent, QList<QWidget *> &out)
{
    // Only the controls placed by hand: the parts of composite widgets
    // (a grid's header and scroll bars, a layout's items) place themselves.
    if (parent->layout())
        return;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow())
            continue;
        out.append(w);
        if (isContainer(w))
            collectControls(w, out);
    }
}

Resizer::Resizer(QWidget *form, QSize designSize) : QObject(form), m_form(form), m_designSize(designSize) {}

void Resizer::setAutomatic(bool on)
{
    if (on == m_automatic)
        return;
    m_automatic = on;
    if (on)
        m_form->installEventFilter(this);
    else
        m_form->removeEventFilter(this);
}

void Resizer::setStretchLines(const QList<int> &designYs)
{
    m_lines = designYs;
    std::sort(m_lines.begin(), m_lines.end());
}

double Resizer::mapX(double x) const { return m_offsetX + x * m_scale; }

double Resizer::mapY(double y) const
{
    double extra = 0;
    for (int line : m_lines)
        if (line < y)
            extra += m_share;
    return m_offsetY + y * m_scale + extra;
}

double Resizer::unmapX(double x) const { return (x - m_offsetX) / m_scale; }

double Resizer::unmapY(double y) const
{
    // The band a form height lies in decides how many shares lie above it.
    for (int k = int(m_lines.size()); k >= 0; --k) {
        const double design = (y - m_offsetY - k * m_share) / m_scale;
        const int below = int(std::count_if(m_lines.begin(), m_lines.end(), [&](int l) { return l < design; }));
        if (below == k)
            return design;
    }
    // A form y inside the gap a share opens at a line matches no band and is taken without shares.
    return (y - m_offsetY) / m_scale;
}

QPoint Resizer::designOriginOf(const QWidget *parent) const
{
    if (!parent || parent == m_form)
        return QPoint(0, 0);
    const auto found = m_design.constFind(parent);
    if (found == m_design.constEnd())
        return QPoint(0, 0);
    return found->origin + found->geometry.topLeft();
}

QPoint Resizer::parentInForm(const QWidget *parent, QPoint designOrigin) const
{
    if (!parent || parent == m_form)
        return QPoint(0, 0);
    // Rounded like scaledRect's edges, so this is exactly where the parent was placed and its
    // children land flush with it.
    return QPoint(rounded(mapX(designOrigin.x())), rounded(mapY(designOrigin.y())));
}

void Resizer::capture()
{
    m_captured = true;
    // Controls added after an earlier scaling are taken as designed at the
    // mapping in force, so they keep their place relative to the others.
    QList<QWidget *> children;
    collectControls(m_form, children);
    for (QWidget *w : children) {
        if (m_design.contains(w))
            continue;
        Design d;
        d.widget = w;
        // The parent was captured earlier in this same list, since collectControls appends a panel
        // before its children.
        d.origin = designOriginOf(w->parentWidget());
        // Back from the form's coordinates through the mapping in force.
        const QRect g = w->geometry().translated(parentInForm(w->parentWidget(), d.origin));
        // Edges are unmapped separately: at scale 0.5 and offset 10, a control at form x 60 with
        // width 100 records left 100 and width 200.
        const int left = rounded(unmapX(g.x())), top = rounded(unmapY(g.y()));
        d.geometry =
            QRect(left, top, rounded(unmapX(g.x() + g.width())) - left, rounded(unmapY(g.y() + g.height())) - top)
                .translated(-d.origin);
        d.font = w->font();
        // pixelSize is positive only for a pixel-sized font; the design font is the current one
        // divided by the scale.
        d.fontInPixels = d.font.pixelSize() > 0;
        if (d.fontInPixels)
            d.font.setPixelSize(std::max(1, rounded(d.font.pixelSize() / m_scale)));
        else
            d.font.setPointSizeF(d.font.pointSizeF() / m_scale);
        m_design.insert(w, d);
        m_order.append(w);
    }
}

void Resizer::scaleTo(const QSize &formSize)
{
    if (!m_captured)
        capture();
    // Design 1920 x 1040 in a 1280 x 800 form gives 0.667 and 0.769; the smaller, 0.667, leaves
    // about 107 pixels of spare height.
    const double fx = double(formSize.width()) / m_designSize.width();
    const double fy = double(formSize.height()) / m_designSize.height();
    m_scale = std::min(fx, fy);
    const double spareWidth = formSize.width() - m_designSize.width() * m_scale;
    const double spareHeight = formSize.height() - m_designSize.height() * m_scale;
    m_offsetX = spareWidth / 2;
    if (m_lines.isEmpty()) {
        m_offsetY = spareHeight / 2;
        m_share = 0;
    } else {
        m_offsetY = 0;
        // With lines the design starts at the top; two lines each take half the spare height.
        m_share = spareHeight / m_lines.size();
    }

    m_applying = true;
    for (auto it = m_order.begin(); it != m_order.end();) {
        const auto found = m_design.constFind(*it);
        // Widgets deleted since capture (their pointer now null) leave both the hash and the
        // order.
        if (found == m_design.constEnd() || !found->widget) {
            m_design.remove(*it);
            it = m_order.erase(it);
            continue;
        }
        const Design &d = *found;
        QWidget *w = d.widget;
        // Mapped in the form's coordinates, then made relative to the parent
        // as mapped, so that a panel's children follow it exactly.
        const QRect inForm = scaledRect(d.geometry.translated(d.origin));
        w->setGeometry(inForm.translated(-parentInForm(w->parentWidget(), d.origin)));
        QFont f = d.font;
        if (d.fontInPixels)
            f.setPixelSize(std::max(1, rounded(d.font.pixelSize() * m_scale)));
        else
            f.setPointSizeF(std::max(1.0, d.font.pointSizeF() * m_scale));
        w->setFont(f);
        if (w->metaObject()->indexOfProperty(kScaleProperty) >= 0)
            w->setProperty(kScaleProperty, m_scale);
        ++it;
    }
    m_applying = false;
    emit scaled();
}

void Resizer::scaleForm(double factor)
{
    const QSize size(rounded(m_designSize.width() * factor), rounded(m_designSize.height() * factor));
    // The form's own resize event is ignored while m_applying is set, so scaling runs once,
    // explicitly, even when not automatic.
    m_applying = true;
    m_form->resize(size);
    m_applying = false;
    scaleTo(size);
}

QRect Resizer::designGeometry(const QWidget *w) const
{
    const auto found = m_design.constFind(w);
    return found == m_design.constEnd() ? QRect() : found->geometry;
}

QRect Resizer::scaledRect(const QRect &d) const
{
    // Edges are rounded, not sizes, so neighbouring controls stay flush.
    const int left = rounded(mapX(d.x()));
    const int top = rounded(mapY(d.y()));
    const int right = rounded(mapX(d.x() + d.width()));
    const int bottom = rounded(mapY(d.y() + d.height()));
    // At scale 0.5, design edges 0, 3 and 6 give 0, 2 and 3, so neighbours meet.
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

bool Resizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form && event->type() == QEvent::Resize && !m_applying)
        scaleTo(static_cast<QResizeEvent *>(event)->size());
    return QObject::eventFilter(watched, event);
}

} // namespace vel::ui
