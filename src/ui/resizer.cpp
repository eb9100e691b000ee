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
    if (w->layout())
        return false;
    if (w->property(Resizer::kContainerProperty).toBool())
        return true;
    const char *cls = w->metaObject()->className();
    return qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0 || qstrcmp(cls, "QGroupBox") == 0;
}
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

void Resizer::capture()
{
    m_captured = true;
    // Controls added after an earlier scaling are taken as designed at the
    // factors in force, so they keep their place relative to the others.
    QList<QWidget *> children;
    collectControls(m_form, children);
    for (QWidget *w : children) {
        if (m_design.contains(w))
            continue;
        Design d;
        d.widget = w;
        const QRect g = w->geometry();
        d.geometry = QRect(int(std::lround(g.x() / m_fx)), int(std::lround(g.y() / m_fy)),
                           int(std::lround(g.width() / m_fx)), int(std::lround(g.height() / m_fy)));
        d.font = w->font();
        d.fontInPixels = d.font.pixelSize() > 0;
        if (d.fontInPixels)
            d.font.setPixelSize(std::max(1, int(std::lround(d.font.pixelSize() / fontFactor()))));
        else
            d.font.setPointSizeF(d.font.pointSizeF() / fontFactor());
        m_design.insert(w, d);
        m_order.append(w);
    }
}

void Resizer::scaleTo(const QSize &formSize)
{
    if (!m_captured)
        capture();
    m_fx = double(formSize.width()) / m_designSize.width();
    m_fy = double(formSize.height()) / m_designSize.height();
    const double ff = fontFactor();

    m_applying = true;
    for (auto it = m_order.begin(); it != m_order.end();) {
        const auto found = m_design.constFind(*it);
        if (found == m_design.constEnd() || !found->widget) {
            m_design.remove(*it);
            it = m_order.erase(it);
            continue;
        }
        const Design &d = *found;
        QWidget *w = d.widget;
        w->setGeometry(scaledRect(d.geometry));
        QFont f = d.font;
        if (d.fontInPixels)
            f.setPixelSize(std::max(1, int(std::lround(d.font.pixelSize() * ff))));
        else
            f.setPointSizeF(std::max(1.0, d.font.pointSizeF() * ff));
        w->setFont(f);
        ++it;
    }
    m_applying = false;
    emit scaled();
}

void Resizer::scaleForm(double factor)
{
    const QSize size(int(std::lround(m_designSize.width() * factor)), int(std::lround(m_designSize.height() * factor)));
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
    const int left = int(std::lround(d.x() * m_fx));
    const int top = int(std::lround(d.y() * m_fy));
    const int right = int(std::lround((d.x() + d.width()) * m_fx));
    const int bottom = int(std::lround((d.y() + d.height()) * m_fy));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

bool Resizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form && event->type() == QEvent::Resize && !m_applying)
        scaleTo(static_cast<QResizeEvent *>(event)->size());
    return QObject::eventFilter(watched, event);
}

} // namespace vel::ui
