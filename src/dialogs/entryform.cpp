/*
 * Provides what the entry dialogs build on top of ModalForm: the save and close touch buttons,
 * caption labels, hidden labels that hold copied values, and the final scaling and centring.
 * Derived forms call these helpers from their constructors, connect cmdSave and Command14 only
 * after addSaveClose has created them, and call loadCentred last.
 */
#include "entryform.h"

#include "ui/forms.h"
#include "ui/housestyle.h"

#include <QLabel>

namespace vel::dialogs {

using vel::ui::TouchButton;

EntryForm::EntryForm(QWidget *parent, const QString &formName, QSize designSize, const QColor &background)
    : ModalForm(parent, formName, designSize, background)
{}

void EntryForm::addSaveClose(const QRect &saveRect, const QRect &closeRect)
{
    // Both pointers stay null until this runs, so a derived form must call it before connecting
    // the buttons' clicked signals.
    cmdSave = new TouchButton(QStringLiteral("저장"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setGeometry(saveRect);
    cmdSave->setBackColor(vel::ui::colors::confirm());
    cmdSave->setForeColor(Qt::white);
    cmdSave->setGlyph(TouchButton::Glyph::Confirm);
    cmdSave->setFont(vel::ui::houseFont(22, true));
    // With auto-repeat off, a held touch gives one click, so one save cannot run twice.
    cmdSave->setAutoRepeat(false);

    Command14 = new TouchButton(QStringLiteral("닫기"), this);
    Command14->setObjectName(QStringLiteral("Command14"));
    Command14->setGeometry(closeRect);
    Command14->setBackColor(vel::ui::colors::cancel());
    Command14->setForeColor(Qt::white);
    Command14->setGlyph(TouchButton::Glyph::Cancel);
    Command14->setFont(vel::ui::houseFont(22, true));
    Command14->setAutoRepeat(false);
}

QLabel *EntryForm::addCaption(const QString &objectName, const QString &text, const QRect &rect, qreal points)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(objectName);
    l->setGeometry(rect);
    l->setFont(vel::ui::houseFont(points, true));
    l->setAlignment(Qt::AlignCenter);
    QPalette pal = l->palette();
    // The text colour is derived from the form's window colour at call time, so captions added
    // after the background is set match it.
    pal.setColor(QPalette::WindowText, vel::ui::readableTextOn(palette().color(QPalette::Window)));
    l->setPalette(pal);
    return l;
}

QLabel *EntryForm::addHiddenLabel(const QString &objectName, const QString &text)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(objectName);
    // The label is never shown; it exists only to carry its text.
    l->setGeometry(0, 0, 1, 1);
    l->setVisible(false);
    return l;
}

void EntryForm::loadCentred()
{
    // Scaling first makes width() and height() the final sizes: on a display 1920 wide, a form 860
    // wide lands at left + 530.
    loadScaled();
    const QRect screen = vel::ui::screenGeometryOf(QString::fromLatin1(kRunScreenName));
    move(screen.left() + (screen.width() - width()) / 2, screen.top() + (screen.height() - height()) / 2);
}

} // namespace vel::dialogs
