#pragma once
// Whether a window reads and touches well on a panel of a given size: every
// visible widget inside its window and its panel, no text cut, captions in
// proportion to their buttons, grids whose columns, rows, header text and
// scroll bars keep what the screen shows at its design size. The window is
// first looked at on a display of the design size (designFacts), then on
// the panel (layoutProblems); the problems name the widget, one per line.

#include "gridfit.h"

#include "grid/spreaddelegate.h"
#include "grid/spreadheader.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"
#include "ui/touchbutton.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vel::test {

// What a window shows on a display of the design size, by widget path.
struct DesignFacts {
    bool centred = false; // the window stands centred over its screen
    struct Button {
        qreal fittedPoints = 0;
        QSize size;
    };
    QHash<QString, Button> buttons;
    QHash<QString, bool> sidewaysBar;     // a grid's horizontal scroll bar shown
    QHash<QString, bool> headerOverCells; // a grid's header text taller than its cells'
    QHash<QString, QStringList> cutCells; // a grid's cells whose text is cut at design size
};

namespace layout {

// Smallest finger-sized row: 7 mm on a 15-inch (381 mm) panel of `panel` pixels.
inline double minRowPixels(const QSize &panel)
{
    return 7.0 / (381.0 / std::hypot(double(panel.width()), double(panel.height())));
}
// The grids' scroll bars are designed 40 px thick.
inline constexpr int kScrollBarExtent = 40;
// A caption may shrink to fit its button, but not below this share of its
// design proportion.
inline constexpr double kCaptionShare = 0.70;

// "class:objectName" of each widget from the window down, with the place
// among its siblings for unnamed ones: the same for the same form made again.
inline QString pathOf(const QWidget *w, const QWidget *window)
{
    QStringList parts;
    for (const QWidget *p = w; p && p != window; p = p->parentWidget()) {
        QString part = QString::fromLatin1(p->metaObject()->className()) + QLatin1Char(':');
        if (!p->objectName().isEmpty())
            part += p->objectName();
        else if (p->parentWidget())
            part += QString::number(p->parentWidget()->children().indexOf(const_cast<QWidget *>(p)));
        parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

inline QString nameOf(const QWidget *w)
{
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return w->objectName().isEmpty() ? cls : w->objectName() + QLatin1Char('(') + cls + QLatin1Char(')');
}

// The visible widgets of `window` that draw their own text or frame; the
// insides of grids and other scroll areas are the area's own business.
inline QList<QWidget *> shownWidgets(QWidget *window)
{
    QList<QWidget *> out;
    const std::function<void(QWidget *)> walk = [&](QWidget *parent) {
        for (QObject *o : parent->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w || w->isWindow() || !w->isVisible() || w->size().isEmpty())
                continue;
            out << w;
            if (!qobject_cast<QAbstractScrollArea *>(w))
                walk(w);
        }
    };
    walk(window);
    return out;
}

inline bool isCentred(const QRect &window, const QRect &screen)
{
    const QPointF d = QRectF(window).center() - QRectF(screen).center();
    return std::abs(d.x()) <= 3 && std::abs(d.y()) <= 3;
}

inline qreal textHeight(const QFont &f) { return QFontMetricsF(f).height(); }

// The grid's header text taller than its cells' text.
inline bool headerOverCells(vel::grid::SpreadView *view)
{
    const int rows = view->spreadModel()->colHeaderRows();
    for (int hr = 0; hr < rows; ++hr)
        if (textHeight(view->columnHeader()->headerFont(hr)) > textHeight(view->font()) + 0.5)
            return true;
    return false;
}

// What is wrong with the text of a label, button or text box.
inline QString textProblem(QWidget *w)
{
    if (auto *b = qobject_cast<vel::ui::TouchButton *>(w)) {
        if (b->caption().isEmpty())
            return {};
        const int pad = std::max(4, int(b->height() * 0.08));
        const QRect area = b->rect().adjusted(pad, pad, -pad, -pad);
        QFont f = b->font();
        f.setPointSizeF(b->fittedPointSize());
        const QRect need = QFontMetrics(f).boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, b->caption());
        if (b->glyph() == vel::ui::TouchButton::Glyph::None
            && (need.width() > area.width() || need.height() > area.height()))
            return QStringLiteral("caption \"%1\" needs %2x%3 px, the face has %4x%5 px")
                .arg(b->caption())
                .arg(need.width())
                .arg(need.height())
                .arg(area.width())
                .arg(area.height());
        return {};
    }
    if (auto *l = qobject_cast<QLabel *>(w)) {
        const QString text = l->text();
        if (text.isEmpty() || (l->pixmap().isNull() == false))
            return {};
        QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->indent() > 0)
            room.adjust(l->indent(), 0, 0, 0);
        QSize need;
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            if (l->wordWrap())
                doc.setTextWidth(room.width());
            need = QSize(int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())));
        } else {
            const QFontMetrics fm(l->font());
            const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
            const QRect bounds = l->wordWrap() ? QRect(0, 0, room.width(), 100000) : QRect(0, 0, 100000, 100000);
            need = fm.boundingRect(bounds, flags, text).size();
        }
        if (need.width() > room.width() + 1 || need.height() > room.height() + 1)
            return QStringLiteral("text \"%1\" needs %2x%3 px in %4x%5 px")
                .arg(text.simplified())
                .arg(need.width())
                .arg(need.height())
                .arg(room.width())
                .arg(room.height());
        return {};
    }
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        const QMargins m = e->textMargins();
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        const QRect room = e->contentsRect().adjusted(m.left() + frame + 2, m.top() + frame, -m.right() - frame - 2,
                                                      -m.bottom() - frame);
        const QFontMetrics fm(e->font());
        const int width = fm.horizontalAdvance(e->displayText());
        if (width > room.width() || fm.height() > room.height() + 1)
            return QStringLiteral("text \"%1\" needs %2x%3 px in %4x%5 px")
                .arg(e->displayText())
                .arg(width)
                .arg(fm.height())
                .arg(room.width())
                .arg(room.height());
        return {};
    }
    if (qobject_cast<QRadioButton *>(w) || qobject_cast<QCheckBox *>(w)) {
        auto *b = static_cast<QAbstractButton *>(w);
        const bool radio = qobject_cast<QRadioButton *>(w);
        QStyle *style = b->style();
        const int mark =
            style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, b);
        const int gap = style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                                           nullptr, b);
        const QFontMetrics fm(b->font());
        const QSize need(mark + gap + fm.horizontalAdvance(b->text()), fm.height());
        if (!b->text().isEmpty() && (need.width() > b->width() || need.height() > b->height()))
            return QStringLiteral("\"%1\" needs %2x%3 px, has %4x%5 px")
                .arg(b->text())
                .arg(need.width())
                .arg(need.height())
                .arg(b->width())
                .arg(b->height());
        return {};
    }
    if (auto *b = qobject_cast<QPushButton *>(w)) {
        if (b->text().isEmpty())
            return {};
        QStyleOptionButton option;
        option.initFrom(b);
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        const QRect need = QFontMetrics(b->font()).boundingRect(room, Qt::AlignCenter, b->text());
        if (need.width() > room.width() || need.height() > room.height())
            return QStringLiteral("caption \"%1\" needs %2x%3 px in %4x%5 px")
                .arg(b->text())
                .arg(need.width())
                .arg(need.height())
                .arg(room.width())
                .arg(room.height());
    }
    return {};
}

} // namespace layout

// The facts of `window` laid out on a display of the design size; `screen`
// is the area of the screen it stands over.
// The texts of the grid's cells in sight that are cut (drawn with "…"): the
// grid draws a text a little smaller before it cuts it.
inline QStringList cutCells(vel::grid::SpreadView *view)
{
    QStringList cut;
    const QRect sight = view->viewport()->rect();
    for (int r = 1; r <= view->maxRows(); ++r) {
        if (view->rowHidden(r))
            continue;
        for (int c = 1; c <= view->maxCols(); ++c) {
            if (view->isColumnHidden(c - 1))
                continue;
            const QRect cell = view->cellRect(c, r);
            if (!sight.intersects(cell))
                continue;
            const QModelIndex index = view->spreadModel()->index(r - 1, c - 1);
            if (index.data(vel::grid::SpreadModel::MultiLineRole).toBool())
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const int room = vel::grid::SpreadDelegate::textWidthOf(cell.width());
            const QFont font = vel::grid::SpreadDelegate::fittedCellFont(view->font(), text, room);
            if (QFontMetrics(font).horizontalAdvance(text) > room)
                cut << text;
        }
    }
    return cut;
}

inline DesignFacts designFacts(QWidget *window, const QRect &screen)
{
    DesignFacts facts;
    facts.centred = layout::isCentred(window->frameGeometry(), screen);
    for (QWidget *w : layout::shownWidgets(window)) {
        const QString path = layout::pathOf(w, window);
        if (auto *b = qobject_cast<vel::ui::TouchButton *>(w); b && !b->caption().isEmpty())
            facts.buttons.insert(path, {b->fittedPointSize(), b->size()});
        if (auto *g = qobject_cast<vel::grid::SpreadView *>(w)) {
            facts.sidewaysBar.insert(path, g->horizontalScrollBar()->isVisible());
            facts.headerOverCells.insert(path, layout::headerOverCells(g));
            facts.cutCells.insert(path, cutCells(g));
        }
    }
    return facts;
}

// The problems of `window` on a panel of `panel` pixels (the display area
// `display`, the screen it stands over `screen`), against its design facts.
inline QStringList layoutProblems(QWidget *window, const QSize &panel, const QRect &display, const QRect &screen,
                                  const DesignFacts &design)
{
    QStringList problems;
    const QRect frame = window->frameGeometry();
    const auto where = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (!display.contains(frame))
        problems << QStringLiteral("the window (%1) is not inside the display (%2)").arg(where(frame), where(display));
    if (design.centred && !layout::isCentred(frame, screen))
        problems
            << QStringLiteral("the window (%1) is not centred over its screen (%2)").arg(where(frame), where(screen));

    const double minRow = layout::minRowPixels(panel);
    for (QWidget *w : layout::shownWidgets(window)) {
        const QString name = layout::nameOf(w);
        const QString path = layout::pathOf(w, window);
        const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(inWindow))
            problems << QStringLiteral("%1 (%2) lies outside the window (%3)")
                            .arg(name, where(inWindow), where(window->rect()));
        else if (QWidget *p = w->parentWidget(); p && p != window && !p->rect().contains(w->geometry()))
            problems << QStringLiteral("%1 (%2) lies outside its panel %3 (%4)")
                            .arg(name, where(w->geometry()), layout::nameOf(p), where(p->rect()));
        const QString text = layout::textProblem(w);
        if (!text.isEmpty())
            problems << name + QStringLiteral(": ") + text;

        if (auto *b = qobject_cast<vel::ui::TouchButton *>(w); b && design.buttons.contains(path)) {
            const DesignFacts::Button at = design.buttons.value(path);
            // Against the larger of the face's two factors: a caption kept to
            // the narrow side of a face stretched the other way looks lost in it.
            const double scale = std::max(double(b->width()) / at.size.width(), double(b->height()) / at.size.height());
            const double expected = at.fittedPoints * scale;
            if (b->fittedPointSize() < expected * layout::kCaptionShare)
                problems << QStringLiteral("%1: caption \"%2\" at %3 pt, %4 % of the design's %5 pt for its face")
                                .arg(name, b->caption())
                                .arg(b->fittedPointSize(), 0, 'f', 1)
                                .arg(qRound(100 * b->fittedPointSize() / expected))
                                .arg(expected, 0, 'f', 1);
        }

        auto *g = qobject_cast<vel::grid::SpreadView *>(w);
        if (!g)
            continue;
        const QString fit = gridFitProblems(g);
        for (const QString &line : fit.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            problems << name + QStringLiteral(": ") + line;
        for (const QString &cell : cutCells(g))
            if (!design.cutCells.value(path).contains(cell))
                problems << QStringLiteral("%1: cell text \"%2\" is cut").arg(name, cell);
        if (g->horizontalScrollBar()->isVisible() && !design.sidewaysBar.value(path, true))
            problems << name + QStringLiteral(": a sideways scroll bar the design does not show");
        if (layout::headerOverCells(g) && !design.headerOverCells.value(path, true))
            problems << QStringLiteral("%1: header text %2 px high over cell text %3 px high")
                            .arg(name)
                            .arg(layout::textHeight(g->columnHeader()->headerFont(0)), 0, 'f', 1)
                            .arg(layout::textHeight(g->font()), 0, 'f', 1);
        for (int r = 1; r <= g->maxRows(); ++r) {
            if (g->rowHidden(r))
                continue;
            if (g->rowHeight(r) < minRow) {
                problems << QStringLiteral("%1: rows %2 px high, a finger needs %3 px")
                                .arg(name)
                                .arg(g->rowHeight(r))
                                .arg(std::ceil(minRow));
                break;
            }
        }
        if (g->verticalScrollBar()->isVisible() && g->verticalScrollBar()->width() < layout::kScrollBarExtent)
            problems
                << QStringLiteral("%1: vertical scroll bar %2 px wide").arg(name).arg(g->verticalScrollBar()->width());
        if (g->horizontalScrollBar()->isVisible() && g->horizontalScrollBar()->height() < layout::kScrollBarExtent)
            problems << QStringLiteral("%1: sideways scroll bar %2 px high")
                            .arg(name)
                            .arg(g->horizontalScrollBar()->height());
    }
    return problems;
}

} // namespace vel::test
