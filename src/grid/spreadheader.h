#pragma once
// Header views of the grid: the column header paints several header rows and
// captions merged over several columns (or header rows); the row header shows
// each row's header text (its state marker) or else the row number.

#include <QHeaderView>

namespace vel::grid {

class SpreadModel;

class SpreadColumnHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit SpreadColumnHeader(QWidget *parent = nullptr);

    void setSpreadModel(SpreadModel *model) { m_model = model; }
    // Header rows' own heights and font sizes are at design size.
    void setDisplayScale(double scale) { m_scale = scale; }
    // Height of one header row in pixels (the last row takes what is left):
    // the row's own height, or more where a caption needs it (a two-line
    // caption, or one wrapped in a narrow column) at the header's font.
    int headerRowHeight(int headerRow) const;
    // Captions, widths or fonts changed: the row heights are measured again.
    void captionsChanged();
    // The rectangle (viewport coordinates) a header cell or its merged
    // caption occupies; empty when it is not shown.
    QRect captionRect(int col, int headerRow) const;

    // The font of a header row's captions: its own size, never smaller than
    // the cells' text.
    QFont headerFont(int headerRow) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void paintCaption(QPainter &p, const QRect &rect, const QString &text, int headerRow, int sortMark) const;
    QList<int> rowTops() const;
    int captionsHeight(int headerRow) const;

    SpreadModel *m_model = nullptr;
    double m_scale = 1.0;
    // Per header row, the height its captions need (measured on demand).
    mutable QList<int> m_captionHeights;
};

class SpreadRowHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit SpreadRowHeader(QWidget *parent = nullptr);

    void setSpreadModel(SpreadModel *model) { m_model = model; }
    void setHeaderWidth(int pixels);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    bool viewportEvent(QEvent *event) override;

private:
    SpreadModel *m_model = nullptr;
    int m_width = 40;
};

// Draws the house-style header cell background and edges.
void paintHeaderCell(QPainter &p, const QRect &rect);

// Whether `event` is the window becoming active or inactive while `view`
// looks the same either way (its palette's two groups are equal). Item
// views repaint their whole viewport on either, for a selection drawn in
// other colours; on the terminal every dialog and keypad makes the screen
// behind inactive and active again, which would repaint each grid twice.
bool activationLeavesLookUnchanged(const QWidget *view, const QEvent *event);
// Whether `view`'s palette draws the same in an active and an inactive window.
bool drawsTheSameInactive(const QWidget *view);

} // namespace vel::grid
