/*
 * Lays out the shared body of the terminal's message forms. The constructor adds a wrapped,
 * centred message label in text that reads well on the form's colour. confirmButton and
 * cancelButton make the two answer pictures, which differ only in colour and glyph. loadAt scales
 * the finished form and places it on a named screen.
 */
#include "messageform.h"

#include "ui/forms.h"
#include "ui/housestyle.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace vel::dialogs {

using vel::ui::TouchButton;

MessageForm::MessageForm(QWidget *parent, const QString &formName, QSize designSize, const QColor &background,
                         const QRect &messageRect)
    : ModalForm(parent, formName, designSize, background)
{
    Lb_msg = new QLabel(this);
    Lb_msg->setObjectName(QStringLiteral("Lb_msg"));
    Lb_msg->setGeometry(messageRect);
    Lb_msg->setFont(vel::ui::namedFont(QStringLiteral("굴림"), 18, true));
    Lb_msg->setAttribute(Qt::WA_TranslucentBackground);
    Lb_msg->setAutoFillBackground(false);
    Lb_msg->setAlignment(Qt::AlignCenter);
    Lb_msg->setWordWrap(true);
    QPalette pal = Lb_msg->palette();
    // The text colour is derived from the background passed in, so a dark or a light form keeps a
    // legible message.
    pal.setColor(QPalette::WindowText, vel::ui::readableTextOn(background));
    Lb_msg->setPalette(pal);
}

TouchButton *MessageForm::confirmButton(const QString &objectName, const QString &caption, const QRect &rect)
{
    auto *b = new TouchButton(caption, this);
    b->setObjectName(objectName);
    b->setGeometry(rect);
    b->setBackColor(vel::ui::colors::confirm());
    b->setForeColor(Qt::white);
    b->setGlyph(TouchButton::Glyph::Confirm);
    b->setFont(vel::ui::houseFont(22, true));
    return b;
}

TouchButton *MessageForm::cancelButton(const QString &objectName, const QString &caption, const QRect &rect)
{
    auto *b = new TouchButton(caption, this);
    b->setObjectName(objectName);
    b->setGeometry(rect);
    b->setBackColor(vel::ui::colors::cancel());
    b->setForeColor(Qt::white);
    b->setGlyph(TouchButton::Glyph::Cancel);
    b->setFont(vel::ui::houseFont(22, true));
    return b;
}

void MessageForm::loadAt(const QString &screenName, double fx, double fy)
{
    // Scaling comes first, because the placement below uses width() and height(), which are the
    // scaled size.
    loadScaled();
    // The form keeps the place it has on the design-size screen, taken by
    // its centre so that a form centred there stays centred on any panel.
    const QRect screen = vel::ui::screenGeometryOf(screenName);
    const QSize design = vel::ui::designSize();
    const QSize own = formDesignSize();
    // Example: a design width of 1000, fx 0.25 and an own width of 400 give cx = (250 + 200) /
    // 1000 = 0.45. On a screen 2000 wide with a scaled width of 800, x = left + 900 - 400 = left +
    // 500.
    const double cx = (design.width() * fx + own.width() / 2.0) / design.width();
    const double cy = (design.height() * fy + own.height() / 2.0) / design.height();
    QPoint at(screen.left() + int(std::lround(screen.width() * cx - width() / 2.0)),
              screen.top() + int(std::lround(screen.height() * cy - height() / 2.0)));
    // Never past the screen's edges.
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - width())));
    // As for x above, std::max keeps the upper bound no lower than the edge, as std::clamp
    // requires. A form larger than the screen is pinned to the top or left edge.
    at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - height())));
    move(at);
}

} // namespace vel::dialogs
