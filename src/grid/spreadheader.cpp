/*
 * Paints the grid's column and row headers from a SpreadModel. The column header stacks the
 * model's header rows top to bottom. Each row's height comes from headerRowHeight: the model's
 * style height at display scale, or else the font height, raised to what the wrapped captions
 * need. That caption need is cached per row in m_captionHeights until captionsChanged clears it.
 * rowTops turns the heights into y offsets, captionRect turns a cell or merged span into a
 * rectangle, and paintEvent draws each caption or span once through paintCaption. The row header
 * draws one section per row, showing the model's row header text or else the row number. Both
 * headers skip the full repaint on window activation when their palette looks the same either way.
 */
#include "spreadheader.h"
#include "spreadmodel.h"
#include "spreadpalette.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

namespace vel::grid {

// Light top and left edges and dark right and bottom edges over the header background; every
// caption and row section is drawn through this.
void paintHeaderCell(QPainter &p, const QRect &rect)
{
    p.fillRect(rect, palette::headerBackground());
    p.setPen(Qt::white);
    p.drawLine(rect.topLeft(), rect.topRight());
    p.drawLine(rect.topLeft(), rect.bottomLeft());
    p.setPen(palette::headerDarkEdge());
    p.drawLine(rect.topRight(), rect.bottomRight());
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
}

// ---- column header -------------------------------------------------------

SpreadColumnHeader::SpreadColumnHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // Columns can be hidden by a zero width, so the size may reach 0; the loops below skip such
    // sections. The signal connected below clears the cached caption heights on every resize,
    // because a narrower column may wrap its caption onto more lines.
    setSectionsClickable(true);
    setHighlightSections(false);
    setMinimumSectionSize(0);
    connect(this, &QHeaderView::sectionResized, this, &SpreadColumnHeader::captionsChanged);
}

QFont SpreadColumnHeader::headerFont(int headerRow) const
{
    // The header's own font is the sheet's, the one the cells use.
    QFont f = font();
    if (!m_model)
        return f;
    const SpreadModel::HeaderRowStyle s = m_model->headerRowStyle(headerRow);
    // The row's own size can only enlarge the font. For example, style size 8 at scale 1.5 gives
    // 12 points, used only when the sheet font is below 12; a size of 0 never shrinks it.
    if (s.fontSize * m_scale > f.pointSizeF())
        f.setPointSizeF(s.fontSize * m_scale);
    // A negative bold value means unset, so the sheet font's weight stays.
    if (s.bold >= 0)
        f.setBold(s.bold != 0);
    return f;
}

namespace {
// Room around a caption inside its cell (see paintCaption).
constexpr int kCaptionMarginX = 3;
constexpr int kCaptionMarginY = 2;
// The same flags are used to measure in captionsHeight and to draw in paintCaption, so the
// measured height matches the drawn text.
constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;
} // namespace

int SpreadColumnHeader::captionsHeight(int headerRow) const
{
    if (!m_model)
        return 0;
    const int rows = m_model->colHeaderRows();
    // The cache is rebuilt with -1 ("not measured") entries whenever its size differs from the
    // model's header row count; headerRow must lie inside that count.
    if (m_captionHeights.size() != rows)
        m_captionHeights = QList<int>(rows, -1);
    // A reference into the cache, filled by the loop below and kept for later calls.
    int &known = m_captionHeights[headerRow];
    if (known >= 0)
        return known;
    known = 0;
    const QFontMetrics fm(headerFont(headerRow));
    // Model columns are 1-based and header sections 0-based; li is the section index.
    for (int col = 1; col <= count(); ++col) {
        const int li = col - 1;
        if (isSectionHidden(li) || sectionSize(li) == 0)
            continue;
        // A caption merged over several header rows shares out their
        // heights; one merged over several columns is measured at its
        // first column with the width of them all.
        const SpreadModel::Span *span = m_model->headerSpanAt(col, headerRow);
        // Cells covered by a span are measured only at the span's own first column, and only when
        // it covers a single header row.
        if (span && (span->rows != 1 || span->col != col))
            continue;
        int width = 0;
        // The width is the sum of the visible sections the span covers, stopping at the last
        // section. For example, a span from column 3 over 2 columns with sections of 60 and 40 px
        // gives 100, so the caption wraps within 94.
        for (int c = col; c < col + (span ? span->cols : 1) && c <= count(); ++c)
            if (!isSectionHidden(c - 1))
                width += sectionSize(c - 1);
        const QString text = m_model->headerText(col, headerRow);
        const int inner = width - 2 * kCaptionMarginX;
        if (text.isEmpty() || inner <= 0)
            continue;
        // The 10000-pixel-tall box lets the wrapped text take as many lines as it needs, so the
        // full height is measured.
        const QRect need = fm.boundingRect(QRect(0, 0, inner, 10000), kCaptionFlags, text);
        // For example, a caption needing 30 px gets 30 + 4 (margins) + 4 = 38; the row keeps the
        // largest such value among its captions.
        known = qMax(known, need.height() + 2 * kCaptionMarginY + 4);
    }
    return known;
}

void SpreadColumnHeader::captionsChanged()
{
    // An empty cache makes the next captionsHeight refill it with -1 entries; updateGeometry makes
    // the layout ask for sizeHint again.
    m_captionHeights.clear();
    updateGeometry();
}

void SpreadColumnHeader::changeEvent(QEvent *event)
{
    QHeaderView::changeEvent(event);
    // A new font changes headerFont and so every measured caption height.
    if (event->type() == QEvent::FontChange)
        captionsChanged();
}

int SpreadColumnHeader::headerRowHeight(int headerRow) const
{
    int h = -1;
    // The style height is at design size and is scaled; 0 or less means unset, which falls back to
    // the font height plus 10.
    if (m_model)
        h = qRound(m_model->headerRowStyle(headerRow).height * m_scale);
    if (h <= 0)
        h = QFontMetrics(headerFont(headerRow)).height() + 10;
    // Never lower than its captions need.
    return qMax(h, captionsHeight(headerRow));
}

QSize SpreadColumnHeader::sizeHint() const
{
    // The height is the header rows' own; the base class's hint would measure
    // every caption in the style's font only for a height that is replaced
    // here, and the table asks for it at every geometry update.
    int h = 0;
    // Without a model, one header row is counted, at font height plus 10.
    const int rows = m_model ? m_model->colHeaderRows() : 1;
    for (int r = 0; r < rows; ++r)
        h += headerRowHeight(r);
    return QSize(length(), h);
}

QList<int> SpreadColumnHeader::rowTops() const
{
    const int rows = m_model ? m_model->colHeaderRows() : 1;
    QList<int> top(rows + 1, 0);
    for (int r = 0; r < rows; ++r)
        top[r + 1] = top[r] + headerRowHeight(r);
    // The last boundary reaches at least the viewport bottom, so the bottom header row fills any
    // extra height the layout gives the header.
    top[rows] = qMax(top[rows], viewport()->height());
    return top;
}

QRect SpreadColumnHeader::captionRect(int col, int headerRow) const
{
    if (!m_model || col < 1 || col > count() || headerRow < 0 || headerRow >= m_model->colHeaderRows())
        return QRect();
    const QList<int> top = rowTops();
    int firstCol = col, lastCol = col, firstRow = headerRow, lastRow = headerRow;
    // A cell inside a span maps to the whole merged block, whichever of its cells is asked for.
    if (const SpreadModel::Span *s = m_model->headerSpanAt(col, headerRow)) {
        firstCol = s->col;
        lastCol = s->col + s->cols - 1;
        firstRow = s->row;
        lastRow = s->row + s->rows - 1;
    }
    int x1 = INT_MAX, x2 = INT_MIN;
    for (int c = firstCol; c <= lastCol; ++c) {
        const int li = c - 1;
        // Hidden or zero-width columns add nothing. Viewport positions make the rectangle follow
        // horizontal scrolling.
        if (li >= count() || isSectionHidden(li) || sectionSize(li) == 0)
            continue;
        const int x = sectionViewportPosition(li);
        x1 = qMin(x1, x);
        x2 = qMax(x2, x + sectionSize(li));
    }
    // Empty when none of the columns is visible.
    if (x1 >= x2)
        return QRect();
    return QRect(x1, top[firstRow], x2 - x1, top[lastRow + 1] - top[firstRow]);
}

void SpreadColumnHeader::paintCaption(QPainter &p, const QRect &rect, const QString &text, int headerRow,
                                      int sortMark) const
{
    paintHeaderCell(p, rect);
    // The right margin is widened by 12 px when a sort triangle is drawn, so text never runs under
    // it.
    const QRect textRect =
        rect.adjusted(kCaptionMarginX, kCaptionMarginY, -kCaptionMarginX - (sortMark ? 12 : 0), -kCaptionMarginY);
    if (!text.isEmpty() && textRect.width() > 0 && textRect.height() > 0) {
        // The row is as tall as its captions need; a word wider than its
        // column is drawn smaller rather than cut.
        QFont f = headerFont(headerRow);
        const int flags = kCaptionFlags;
        // Shrinks by 1 point up to 12 times and never below 7. For example, a 12-point caption
        // that first fits at 9 points is tried at 12, 11, 10 and 9.
        for (int i = 0; i < 12; ++i) {
            const QRect need = QFontMetrics(f).boundingRect(textRect, flags, text);
            if ((need.width() <= textRect.width() && need.height() <= textRect.height()) || f.pointSizeF() <= 7)
                break;
            f.setPointSizeF(qMax(7.0, f.pointSizeF() - 1));
        }
        p.setFont(f);
        p.setPen(palette::headerText());
        p.drawText(textRect, flags, text);
    }
    if (sortMark) {
        // The triangle is centred 9 px from the right edge, inside the 12 px kept free; a positive
        // mark points up and a negative one points down.
        const int cx = rect.right() - 9;
        const int cy = rect.center().y();
        QPolygon tri;
        if (sortMark > 0)
            tri << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 3);
        else
            tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::headerText());
        p.drawPolygon(tri);
        // The brush is reset so the next caption, painted with the same painter, starts unfilled.
        p.setBrush(Qt::NoBrush);
    }
}

void SpreadColumnHeader::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    // The whole exposed area is filled first, so space beyond the last section shows the cell
    // background.
    p.fillRect(event->rect(), palette::cellBackground());
    if (!m_model || count() == 0)
        return;
    const int rows = m_model->colHeaderRows();
    // visualIndexAt returns -1 outside the sections; the defaults then cover from the first to the
    // last section.
    int first = visualIndexAt(event->rect().left());
    int last = visualIndexAt(event->rect().right());
    if (first < 0)
        first = 0;
    if (last < 0)
        last = count() - 1;
    // A span is met once for each column and header row it covers but is drawn only the first
    // time. It is drawn whole from captionRect, even when its anchor column lies left of the
    // exposed area.
    QList<const SpreadModel::Span *> done;
    for (int v = first; v <= last; ++v) {
        const int logical = logicalIndex(v);
        if (isSectionHidden(logical) || sectionSize(logical) == 0)
            continue;
        const int col = logical + 1;
        for (int hr = 0; hr < rows; ++hr) {
            const SpreadModel::Span *s = m_model->headerSpanAt(col, hr);
            if (s) {
                if (done.contains(s))
                    continue;
                done.append(s);
            }
            const int anchorCol = s ? s->col : col;
            const int anchorRow = s ? s->row : hr;
            const QRect r = captionRect(col, hr);
            if (r.isEmpty())
                continue;
            // Only a caption ending on the bottom header row and one column wide can carry the
            // sort mark, so a caption merged over several columns never does.
            const bool lastRow = (s ? s->row + s->rows : hr + 1) == rows;
            int mark = 0;
            if (lastRow && m_model->sortColumn() == col && (!s || s->cols == 1))
                mark = m_model->sortOrder() == Qt::AscendingOrder ? 1 : -1;
            paintCaption(p, r, m_model->headerText(anchorCol, anchorRow), anchorRow, mark);
        }
    }
}

// ---- row header ----------------------------------------------------------

bool drawsTheSameInactive(const QWidget *view) { return view->palette().isEqual(QPalette::Active, QPalette::Inactive); }

bool activationLeavesLookUnchanged(const QWidget *view, const QEvent *event)
{
    return (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        && drawsTheSameInactive(view);
}

bool SpreadColumnHeader::viewportEvent(QEvent *event)
{
    // Activation changes are handled by QAbstractScrollArea, passing over the item view's handling
    // that repaints the whole viewport; every other event takes the normal path.
    if (activationLeavesLookUnchanged(this, event))
        return QAbstractScrollArea::viewportEvent(event);
    return QHeaderView::viewportEvent(event);
}

bool SpreadRowHeader::viewportEvent(QEvent *event)
{
    if (activationLeavesLookUnchanged(this, event))
        return QAbstractScrollArea::viewportEvent(event);
    return QHeaderView::viewportEvent(event);
}

SpreadRowHeader::SpreadRowHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    // Rows are at least 1 px tall and cannot be resized by dragging.
    setMinimumSectionSize(1);
    setSectionResizeMode(QHeaderView::Fixed);
}

void SpreadRowHeader::setHeaderWidth(int pixels)
{
    // An unchanged width causes no new layout.
    if (pixels == m_width)
        return;
    m_width = pixels;
    updateGeometry();
}

QSize SpreadRowHeader::sizeHint() const
{
    // The width is set by the grid; measuring the row texts for a hint whose
    // width is replaced anyway would only cost time.
    return QSize(m_width, length());
}

void SpreadRowHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // Nothing is drawn for an invalid rectangle.
    if (!rect.isValid())
        return;
    painter->save();
    paintHeaderCell(*painter, rect);
    // Section 0 is model row 1. An empty header text falls back to the row number, as headerData
    // does.
    QString text = m_model ? m_model->rowHeaderText(logicalIndex + 1) : QString();
    if (text.isEmpty())
        text = QString::number(logicalIndex + 1);
    painter->setPen(palette::headerText());
    // The row-header column's own font size and weight, when set.
    QFont f = font();
    if (m_model) {
        const SpreadModel::HeaderRowStyle style = m_model->rowHeaderStyle();
        // Unlike the column header, this size is used as given: it is not scaled and may be
        // smaller than the sheet font. Only bold == 1 makes the text bold; any other value of 0 or
        // more clears it.
        if (style.fontSize > 0)
            f.setPointSizeF(style.fontSize);
        if (style.bold >= 0)
            f.setBold(style.bold == 1);
    }
    painter->setFont(f);
    // The text is elided to the width minus 4, matching the 2 px kept free on each side.
    painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                      QFontMetrics(f).elidedText(text, Qt::ElideRight, rect.width() - 4));
    // Restored so the state QHeaderView set up is unchanged for the next section.
    painter->restore();
}

} // namespace vel::grid
