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
    // Height of one header row in pixels (the last row takes what is left).
    int headerRowHeight(int headerRow) const;
    // The rectangle (viewport coordinates) a header cell or its merged
    // caption occupies; empty when it is not shown.
    QRect captionRect(int col, int headerRow) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintCaption(QPainter &p, const QRect &rect, const QString &text, int headerRow, int sortMark) const;
    QFont headerFont(int headerRow) const;
    QList<int> rowTops() const;

    SpreadModel *m_model = nullptr;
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

private:
    SpreadModel *m_model = nullptr;
    int m_width = 40;
};

// Draws the house-style header cell background and edges.
void paintHeaderCell(QPainter &p, const QRect &rect);

} // namespace vel::grid
