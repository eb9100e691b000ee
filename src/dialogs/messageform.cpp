#include "messageform.h"

#include "ui/forms.h"
#include "ui/housestyle.h"

#include <QLabel>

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
    loadScaled();
    const QRect screen = vel::ui::screenGeometryOf(screenName);
    move(screen.left() + int(std::lround(screen.width() * fx)), screen.top() + int(std::lround(screen.height() * fy)));
}

} // namespace vel::dialogs
