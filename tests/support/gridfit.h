#pragma once
// Whether a grid reads well on the panel: every caption fits its header cell
// whole, at a size no smaller than the cells' text; the last shown column
// reaches the frame's right edge; no sideways scroll bar while the columns'
// own widths fit. Gives the problems found, one per line (empty: none).

#include "grid/spreadheader.h"
#include "grid/spreadmodel.h"
#include "grid/spreadview.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStringList>

namespace vel::test {

inline QString gridFitProblems(vel::grid::SpreadView *view)
{
    QStringList problems;
    vel::grid::SpreadColumnHeader *header = view->columnHeader();
    vel::grid::SpreadModel *model = view->spreadModel();
    const double unit = view->columnUnitPixels();
    int lastShown = 0;
    int ownWidths = 0;
    for (int c = 1; c <= model->maxCols(); ++c) {
        if (view->isColumnHidden(c - 1))
            continue;
        lastShown = c;
        ownWidths += qRound(model->colWidth(c) * unit);
        for (int hr = 0; hr < model->colHeaderRows(); ++hr) {
            const QRect rect = header->captionRect(c, hr);
            const QString caption = model->headerText(c, hr);
            if (rect.isEmpty() || caption.isEmpty())
                continue;
            const QFont font = header->headerFont(hr);
            if (font.pointSizeF() < view->font().pointSizeF())
                problems << QStringLiteral("caption \"%1\" at %2 pt under cells at %3 pt")
                                .arg(caption)
                                .arg(font.pointSizeF())
                                .arg(view->font().pointSizeF());
            const QRect need = QFontMetrics(font).boundingRect(QRect(0, 0, rect.width() - 6, 10000),
                                                               Qt::AlignCenter | Qt::TextWordWrap, caption);
            if (need.height() > rect.height() - 4 || need.width() > rect.width() - 6)
                problems << QStringLiteral("caption \"%1\" needs %2x%3 px in a %4x%5 px cell")
                                .arg(caption)
                                .arg(need.width())
                                .arg(need.height())
                                .arg(rect.width())
                                .arg(rect.height());
        }
    }
    if (lastShown > 0) {
        const int right = view->columnViewportPosition(lastShown - 1) + view->columnWidth(lastShown - 1);
        const int frame = view->viewport()->width();
        if (ownWidths <= frame && right != frame)
            problems << QStringLiteral("the columns end at %1 px in a frame of %2 px").arg(right).arg(frame);
        if (ownWidths <= frame && view->horizontalScrollBar()->isVisible())
            problems << QStringLiteral("a sideways scroll bar although %1 px of columns fit in %2 px")
                            .arg(ownWidths)
                            .arg(frame);
    }
    return problems.join(QLatin1Char('\n'));
}

} // namespace vel::test
