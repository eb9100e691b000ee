#pragma once
// Paints grid cells by their type (text, check box, button, combo box) in the
// house colours, and gives each editable type its editor.

#include <QStyledItemDelegate>

namespace vel::grid {

class SpreadView;

class SpreadDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SpreadDelegate(SpreadView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // The font a one-line cell text is drawn with in `width` pixels: the
    // cell's own, or down to a fifth smaller when that makes it fit (a cut
    // number reads as another number); the text is cut only past that.
    static QFont fittedCellFont(const QFont &font, const QString &text, int width);
    // Room a cell's text has: the cell less its margins.
    static int textWidthOf(int cellWidth);

private:
    SpreadView *m_view;
};

} // namespace vel::grid
