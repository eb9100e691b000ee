/*
 * Provides the sheets' font and paints a barcode cell. The start and stop stars are stripped from
 * the text, the rest is checked as Code 39 data, and the symbol is scaled to fit the cell with the
 * full text below it. Text that is not Code 39 data is written into the cell as it is.
 */
#include "sheetcells.h"

#include "code39.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace vel::print {

namespace {
constexpr double kMinNarrowMm = 0.19; // still read at 300 dpi
} // namespace

QFont sheetFont(double points, bool bold)
{
    QFont f(QStringLiteral("NanumGothic"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QString code39Symbol(const QString &barcode)
{
    // Both ends must be '*' and the text must be at least two characters long; "**" gives empty
    // data, which isCode39Data rejects.
    if (barcode.size() >= 2 && barcode.startsWith(QLatin1Char('*')) && barcode.endsWith(QLatin1Char('*')))
        return barcode.mid(1, barcode.size() - 2);
    return barcode;
}

void paintCode39Cell(QPainter &p, const QRectF &inner, double dotsPerMm, const QString &barcode, bool centred)
{
    const QString data = code39Symbol(barcode);
    p.setFont(sheetFont(11, false));
    if (!isCode39Data(data)) {
        p.drawText(inner, (centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter), barcode);
        return;
    }
    const double fullMm = code39WidthMm(data);
    // At 11.81 dots/mm a 60 mm symbol is 708.7 dots wide; in a 500-dot cell the narrow element
    // becomes 0.33 × 500 / 708.7 ≈ 0.233 mm. A wider cell keeps 0.33 mm, and a very small cell
    // stops at 0.19 mm.
    const double narrow =
        std::max(kMinNarrowMm, std::min(kCode39NarrowMm, kCode39NarrowMm * inner.width() / (fullMm * dotsPerMm)));
    const double width = code39WidthMm(data, narrow) * dotsPerMm;
    const double textHeight = p.fontMetrics().height();
    // The bars are at most 15 mm tall and always leave one text line below them inside the cell.
    const double bars = std::min(kCode39BarHeightMm * dotsPerMm, inner.height() - textHeight);
    // The quiet zone is part of the symbol: at the left its edge sits on the
    // cell's padding.
    const QPointF topLeft = centred ? QPointF(inner.left() + std::max(0.0, (inner.width() - width) / 2),
                                              inner.top() + (inner.height() - bars - textHeight) / 2)
                                    : inner.topLeft();
    paintCode39(p, topLeft, dotsPerMm, data, narrow, bars / dotsPerMm);
    // The full barcode, stars included, is centred under the symbol across its width, quiet zones
    // included.
    p.drawText(QRectF(topLeft.x(), topLeft.y() + bars, width, textHeight), Qt::AlignHCenter | Qt::AlignTop, barcode);
}

} // namespace vel::print
