/*
 * Turns text into Code 39 bars. A character table gives each character's pattern, the data is
 * checked against it, and the bars are laid out in millimetres with start and stop characters and
 * a quiet zone. paintCode39 converts that layout to device dots; code39WidthMm counts the same
 * units to give the width without building the bars.
 */
#include "code39.h"

#include <QPainter>

namespace vel::print {

namespace {

// A table entry pairs a character with its nine elements, which alternate bar and space and start
// with a bar.
struct Symbol {
    char c;
    const char *elements; // bar, space, bar, ... : 'n' narrow, 'w' wide
};

// The standard table: 43 data characters and the start/stop character.
constexpr Symbol kTable[] = {
    {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"}, {'4', "nnnwwnnnw"},
    {'5', "wnnwwnnnn"}, {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"}, {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"},
    {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"}, {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"},
    {'F', "nnwnwwnnn"}, {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"}, {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"},
    {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"}, {'O', "wnnnwnnwn"},
    {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"}, {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"},
    {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"}, {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"},
    {'Z', "nwwnwnnnn"}, {'-', "nwnnnnwnw"}, {'.', "wwnnnnwnn"}, {' ', "nwwnnnwnn"}, {'$', "nwnwnwnnn"},
    {'/', "nwnwnnnwn"}, {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"}, {'*', "nwnnwnwnn"},
};

// Narrow units of one character with its trailing gap: six narrow and
// three wide elements, one narrow gap.
double characterUnits() { return 6 + 3 * kCode39WideRatio + 1; }

} // namespace

// Only ASCII characters can match the table. The lookup is case-sensitive, so a lower-case letter
// gets an empty pattern.
QString code39Pattern(QChar c)
{
    if (c.unicode() > 0x7f)
        return QString();
    for (const Symbol &s : kTable)
        if (s.c == c.toLatin1())
            return QString::fromLatin1(s.elements);
    return QString();
}

bool isCode39Data(const QString &text)
{
    // Empty data has nothing to encode.
    if (text.isEmpty())
        return false;
    // The start/stop character is refused in the data because code39Bars adds it around the data
    // itself.
    for (QChar c : text)
        if (c == QLatin1Char('*') || code39Pattern(c).isEmpty())
            return false;
    return true;
}

QList<QRectF> code39Bars(const QString &data, double narrowMm, double heightMm)
{
    QList<QRectF> bars;
    if (!isCode39Data(data))
        return bars;
    const double wideMm = narrowMm * kCode39WideRatio;
    // Bars start after the leading quiet zone, measured in narrow widths.
    double x = kCode39QuietNarrow * narrowMm;
    const QString symbol = QLatin1Char('*') + data + QLatin1Char('*');
    for (QChar c : symbol) {
        const QString elements = code39Pattern(c);
        for (int i = 0; i < elements.size(); ++i) {
            const double w = elements.at(i) == QLatin1Char('w') ? wideMm : narrowMm;
            // Even elements are bars; odd ones are spaces, which only move x forward.
            if (i % 2 == 0)
                bars << QRectF(x, 0, w, heightMm);
            x += w;
        }
        // A gap is also added after the stop character, but no bar follows it.
        x += narrowMm; // the gap between characters
    }
    return bars;
}

double code39WidthMm(const QString &data, double narrowMm)
{
    if (!isCode39Data(data))
        return 0;
    // (data + start + stop) characters, no gap after the last one.
    const double units = (data.size() + 2) * characterUnits() - 1 + 2 * kCode39QuietNarrow;
    return units * narrowMm;
}

bool paintCode39(QPainter &painter, const QPointF &topLeft, double dotsPerMm, const QString &data, double narrowMm,
                 double heightMm)
{
    // Invalid data gives no bars, so nothing is painted and the call returns false.
    const QList<QRectF> bars = code39Bars(data, narrowMm, heightMm);
    if (bars.isEmpty())
        return false;
    painter.save();
    // With no pen, each bar is exactly its rectangle and no outline widens it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF &b : bars)
        painter.drawRect(QRectF(topLeft.x() + b.x() * dotsPerMm, topLeft.y() + b.y() * dotsPerMm, b.width() * dotsPerMm,
                                b.height() * dotsPerMm));
    // Restoring hands the caller's pen and brush back unchanged.
    painter.restore();
    return true;
}

} // namespace vel::print
