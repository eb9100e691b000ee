#pragma once
// The large touch button of the screens and dialogs: a caption in large type
// on a coloured face, a tag for the screen's own use and an index for button
// arrays. The caption shrinks to fit its face rather than being clipped.

#include <QAbstractButton>
#include <QColor>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>

namespace vel::ui {

class TouchButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QColor foreColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(QString tag READ tag WRITE setTag)
    Q_PROPERTY(int index READ index WRITE setIndex)

public:
    // A drawn symbol beside (or instead of) the caption: the pictures of
    // the confirm, cancel, backspace and clear keys.
    enum class Glyph { None, Confirm, Cancel, Backspace, Clear };

    explicit TouchButton(QWidget *parent = nullptr);
    TouchButton(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString &caption);

    QColor backColor() const { return m_back; }
    void setBackColor(const QColor &c);
    // The caption colour; by default black or white, whichever reads better.
    QColor foreColor() const;
    void setForeColor(const QColor &c);

    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    Glyph glyph() const { return m_glyph; }
    void setGlyph(Glyph g);

    // The font size the caption is drawn at after shrinking to fit (points).
    qreal fittedPointSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Emitted with index() on every click.
    void clickedIndex(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What an enabled button shows (face, symbol, caption), drawn once for
    // each size, colour, state, symbol, font and caption and then reused:
    // the touched button repaints pressed and released before its action
    // runs, and laying out and drawing the caption and the antialiased face
    // were most of those paints.
    QPixmap picture() const;
    void drawFace(QPainter &p) const;
    void drawContents(QPainter &p) const;
    QFont fittedFont(const QRect &area) const;
    void drawGlyph(QPainter &p, const QRectF &box, const QColor &color) const;

    QColor m_back;
    QColor m_fore;
    QString m_tag;
    int m_index = -1;
    Glyph m_glyph = Glyph::None;
};

// A control array of touch buttons: the buttons get indexes 0, 1, 2 ... in
// the order they are added, and a click on any of them is reported with it.
class TouchButtonArray : public QObject {
    Q_OBJECT
public:
    explicit TouchButtonArray(QObject *parent = nullptr) : QObject(parent) {}

    // Adds `b` with the next index (or `index` when given) and returns it.
    int add(TouchButton *b, int index = -1);
    TouchButton *button(int index) const;
    int count() const { return int(m_buttons.size()); } // buttons added
    QList<TouchButton *> buttons() const;

signals:
    void clicked(int index);

private:
    QMap<int, QPointer<TouchButton>> m_buttons;
};

// The flat text box of the screens; only its text is used.
class FlatEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FlatEdit(QWidget *parent = nullptr);
};

} // namespace vel::ui
