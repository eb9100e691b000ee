/*
 * Draws each cell and supplies its editor for a SpreadView, reading cell type, lock state,
 * picture, alignment and colours from SpreadModel's item roles. paint fills the background, draws
 * the picture, then a check box, a push button or text depending on the type, and finally the
 * current-cell frame. createEditor picks the editor widget from the cell's CellFormat.
 * setEditorData and setModelData move text between that widget and the model, choosing the
 * conversion by the widget's class, so those two methods must match the widgets createEditor
 * makes. Text that is too wide is first drawn in a smaller font by fittedCellFont, and is cut with
 * an ellipsis only after that.
 */
#include "spreaddelegate.h"
#include "spreadmodel.h"
#include "spreadpalette.h"
#include "spreadview.h"
#include "ui/touchcalendar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QTimer>

namespace vel::grid {

namespace {

// Pixels left blank on each side of a cell's text; textWidthOf and the check-box placement use the
// same value.
const int kTextMargin = 4;

QStyle *styleOf(const QStyleOptionViewItem &option)
{
    // Without a widget on the option, the application style draws the check boxes and buttons.
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

SpreadDelegate::SpreadDelegate(SpreadView *view) : QStyledItemDelegate(view), m_view(view) {}

void SpreadDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The model is asked through its own roles rather than the Qt defaults, so a cell's type and
    // lock state reach painting without the view knowing about CellFormat.
    const int type = index.data(SpreadModel::CellTypeRole).toInt();
    const bool locked = index.data(SpreadModel::LockedRole).toBool();
    const bool selected = option.state & QStyle::State_Selected;
    const QRect rect = option.rect;

    // save/restore keeps the font, pen and brush changes made here from leaking into the next cell
    // painted with the same painter.
    painter->save();
    painter->fillRect(rect, selected ? palette::selectionBackground() : index.data(Qt::BackgroundRole).value<QColor>());
    painter->setFont(option.font);

    // A cell picture is stretched over the whole cell, under its text.
    if (const QVariant pic = index.data(SpreadModel::PictureRole); pic.isValid())
        painter->drawImage(rect, pic.value<QImage>());

    if (type == CellTypeCheckBox) {
        const bool checked = index.data(SpreadModel::ValueTextRole).toString() == QLatin1String("1");
        // The box is the shorter cell side less 10, kept between 12 and 28 pixels: a 20-pixel-high
        // cell gives 10, raised to 12; a 30 by 100 cell gives 20.
        const int side = qBound(12, qMin(rect.height(), rect.width()) - 10, 28);
        QStyleOptionButton box;
        box.rect = QRect(0, 0, side, side);
        // Only the horizontal alignment bits matter; with neither left nor right set, the box
        // stays centred.
        const int h = index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
        QPoint centre = rect.center();
        if (h & Qt::AlignLeft)
            centre.setX(rect.left() + kTextMargin + side / 2);
        else if (h & Qt::AlignRight)
            centre.setX(rect.right() - kTextMargin - side / 2);
        box.rect.moveCenter(centre);
        box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        // A locked box is drawn read-only, and that state does not stop it showing as checked.
        if (locked)
            box.state |= QStyle::State_ReadOnly;
        styleOf(option)->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
    } else if (type == CellTypeButton) {
        QStyleOptionButton button;
        button.rect = rect.adjusted(2, 2, -2, -2);
        button.text = index.data(Qt::DisplayRole).toString();
        // Leaving out State_Enabled makes the style draw a locked cell's button greyed.
        button.state = QStyle::State_Raised | (locked ? QStyle::State_None : QStyle::State_Enabled);
        button.palette = option.palette;
        button.fontMetrics = QFontMetrics(option.font);
        styleOf(option)->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    } else {
        QRect textRect = rect.adjusted(kTextMargin, 1, -kTextMargin, -1);
        // Locked combo cells get no arrow, so they look like plain text.
        if (type == CellTypeComboBox && !locked) {
            // The drop-down mark of an editable combo cell.
            const int cx = rect.right() - 10;
            const int cy = rect.center().y();
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette::headerDarkEdge());
            painter->drawPolygon(QPolygon({QPoint(cx - 5, cy - 3), QPoint(cx + 5, cy - 3), QPoint(cx, cy + 3)}));
            painter->setBrush(Qt::NoBrush);
            // The text loses 16 pixels on the right so it does not run under the arrow drawn at
            // right minus 10 plus or minus 5.
            textRect.setRight(textRect.right() - 16);
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        // A cell narrower than its two margins gets no text at all.
        if (!text.isEmpty() && textRect.width() > 0) {
            const int align = index.data(Qt::TextAlignmentRole).toInt();
            painter->setPen(selected ? palette::cellText() : index.data(Qt::ForegroundRole).value<QColor>());
            // Multi-line cells wrap and are never shrunk or cut.
            if (index.data(SpreadModel::MultiLineRole).toBool()) {
                painter->drawText(textRect, align | Qt::TextWordWrap, text);
            } else if (QFontMetrics(option.font).horizontalAdvance(text) <= textRect.width()) {
                // Most cells fit: drawn as they are, without measuring twice more.
                painter->drawText(textRect, align, text);
            } else {
                // fittedCellFont may still return a font that is too wide, so the elision below is
                // still needed.
                const QFont font = fittedCellFont(option.font, text, textRect.width());
                const QFontMetrics metrics(font);
                painter->setFont(font);
                painter->drawText(textRect, align, metrics.elidedText(text, Qt::ElideRight, textRect.width()));
            }
        }
    }

    // The current cell's frame shows while the grid is its window's focus
    // widget, also while a dialog over the window is the active one: the
    // grid looks the same whether or not its window is active, so a dialog
    // coming and going does not make it paint again (see SpreadView).
    const bool focusFrame = m_view ? m_view->currentIndex() == index && m_view->window()->focusWidget() == m_view
                                   : bool(option.state & QStyle::State_HasFocus);
    // A two-pixel frame inset by one, so it stays inside the cell's rect and is not clipped by its
    // neighbours.
    if (focusFrame) {
        QPen pen(palette::headerDarkEdge());
        pen.setWidth(2);
        painter->setPen(pen);
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

QFont SpreadDelegate::fittedCellFont(const QFont &font, const QString &text, int width)
{
    QFont fitted = font;
    // A font sized in pixels has no point size (pointSizeF is -1), so it is returned as it is and
    // the caller elides the text.
    if (font.pointSizeF() <= 0 || QFontMetrics(font).horizontalAdvance(text) <= width)
        return fitted;
    // Steps of half a point down to 80% of the size: a 10-point font tries 9.5, 9.0, 8.5 and 8.0,
    // stopping at the first that fits, and stops at 8.0 even if the text is still too wide.
    const double floor = font.pointSizeF() * 0.8;
    while (fitted.pointSizeF() - 0.5 >= floor) {
        fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
        if (QFontMetrics(fitted).horizontalAdvance(text) <= width)
            break;
    }
    return fitted;
}

int SpreadDelegate::textWidthOf(int cellWidth) { return cellWidth - 2 * kTextMargin; }

QWidget *SpreadDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    Q_UNUSED(option);
    // The model's format look-up is 1-based, column first, while QModelIndex is 0-based, row
    // first.
    const CellFormat f = m_view->spreadModel()->format(index.column() + 1, index.row() + 1);
    switch (f.type) {
    case CellTypeEdit: {
        if (f.multiLine) {
            auto *edit = new QPlainTextEdit(parent);
            edit->setFrameShape(QFrame::NoFrame);
            return edit;
        }
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (f.maxLength > 0)
            edit->setMaxLength(f.maxLength);
        return edit;
    }
    case CellTypeNumber:
    case CellTypeCurrency: {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // With 2 decimal places the pattern is ^-?[0-9,]*(\.[0-9]{0,2})?$, so "1,234.5" is
        // accepted and a third decimal digit is refused; with 0 places no point can be typed at
        // all.
        const QString decimals =
            f.decimalPlaces > 0 ? QStringLiteral("(\\.[0-9]{0,%1})?").arg(f.decimalPlaces) : QString();
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^-?[0-9,]*") + decimals + QLatin1Char('$')), edit));
        return edit;
    }
    case CellTypeDate: {
        auto *edit = new QDateEdit(parent);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        vel::ui::useTouchCalendar(edit);
        return edit;
    }
    case CellTypeTime: {
        auto *edit = new QTimeEdit(parent);
        edit->setDisplayFormat(f.hour24 ? QStringLiteral("HH:mm") : QStringLiteral("hh:mm AP"));
        return edit;
    }
    case CellTypeComboBox: {
        auto *combo = new QComboBox(parent);
        combo->addItems(f.comboItems);
        if (f.comboWidth > 0)
            combo->view()->setMinimumWidth(qRound(f.comboWidth * m_view->columnUnitPixels()));
        // createEditor is const, but emitting the delegate's signals needs a non-const pointer.
        auto *self = const_cast<SpreadDelegate *>(this);
        // Picking an item writes it and closes the editor at once, without waiting for the editor
        // to lose focus.
        connect(combo, &QComboBox::activated, self, [self, combo](int) {
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        // One touch opens the list.
        QTimer::singleShot(0, combo, [combo] {
            if (combo->isVisible())
                combo->showPopup();
        });
        return combo;
    }
    default: return nullptr;
    }
}

void SpreadDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(text);
        line->selectAll(); // typing replaces the cell's text
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        plain->setPlainText(text);
        plain->selectAll();
    } else if (auto *date = qobject_cast<QDateEdit *>(editor)) {
        const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        // Text that is not yyyy-MM-dd, including an empty cell, opens the editor on today's date.
        date->setDate(d.isValid() ? d : QDate::currentDate());
    } else if (auto *time = qobject_cast<QTimeEdit *>(editor)) {
        // The stored value text in HH:mm:ss is read, not the shown text, because the display can
        // be HH:mm or hh:mm AP.
        const QString value = index.data(SpreadModel::ValueTextRole).toString();
        const QTime t = QTime::fromString(value, QStringLiteral("HH:mm:ss"));
        time->setTime(t.isValid() ? t : QTime(0, 0));
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Text not in the list gives index -1, which leaves nothing selected.
        combo->setCurrentIndex(combo->findText(text));
    }
}

void SpreadDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        model->setData(index, line->text(), Qt::EditRole);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        model->setData(index, plain->toPlainText(), Qt::EditRole);
    else if (auto *date = qobject_cast<QDateEdit *>(editor))
        model->setData(index, date->date().toString(QStringLiteral("yyyy-MM-dd")), Qt::EditRole);
    else if (auto *time = qobject_cast<QTimeEdit *>(editor))
        model->setData(index, time->time().toString(QStringLiteral("HH:mm:ss")), Qt::EditRole);
    else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // With nothing selected the cell keeps its old value instead of being set to an empty
        // string.
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentText(), Qt::EditRole);
    }
}

void SpreadDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    Q_UNUSED(index);
    // Every editor covers exactly the cell rect, including the multi-line one, which scrolls
    // inside it.
    editor->setGeometry(option.rect);
}

} // namespace vel::grid
