/*
 * Builds the base of every keypad: a modal form with one display line, helpers that add keys
 * styled by kind, an optional title, confirm and cancel, and placement. Subclasses add their keys
 * in the constructor and call loadCentred last; the ask helpers may then call setTitle and
 * placeBeside before exec. Confirm copies the display into m_keypadNo, the answer string passed in
 * by the subclass, and closes as accepted; cancel empties it and closes as rejected.
 */
#include "keypadform.h"

#include "messageform.h"
#include "ui/forms.h"
#include "ui/housestyle.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace vel::dialogs {

using vel::ui::TouchButton;

KeypadForm::KeypadForm(QWidget *parent, const QString &formName, QSize designSize, const QColor &background,
                       QString &keypadNo, const QRect &displayRect)
    : ModalForm(parent, formName, designSize, background)
    , m_keypadNo(keypadNo)
{
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(displayRect);
    Text2->setReadOnly(true);
    Text2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text2->setFont(vel::ui::namedFont(QStringLiteral("굴림"), 36, true));
    // Read-only, with no focus and no context menu, so only keys change the text unless a subclass
    // lifts this.
    Text2->setFocusPolicy(Qt::NoFocus);
    Text2->setContextMenuPolicy(Qt::NoContextMenu);
    Text2->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; border: 3px solid #303a48;"
                                        " border-radius: 6px; padding: 0px 12px; }"));
}

QString KeypadForm::display() const { return Text2->text(); }

void KeypadForm::setDisplay(const QString &text) { Text2->setText(text); }

void KeypadForm::addTitle(const QRect &rect)
{
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(rect);
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblTitle->setFont(vel::ui::houseFont(24, true));
    QPalette pal = lblTitle->palette();
    // The colour is chosen from the form's own background, so the title stays readable on each
    // keypad's colour.
    pal.setColor(QPalette::WindowText, vel::ui::readableTextOn(palette().color(QPalette::Window)));
    lblTitle->setPalette(pal);
}

void KeypadForm::setTitle(const QString &title)
{
    // Without addTitle there is no label, and the title is dropped.
    if (lblTitle)
        lblTitle->setText(title);
}

void KeypadForm::placeBeside(const QWidget *box)
{
    if (!box)
        return;
    // The box in global coordinates, so it can be compared with the whole display area.
    const QRect b(box->mapToGlobal(QPoint(0, 0)), box->size());
    const QRect area = vel::ui::displayGeometry();
    const int gap = std::max(8, int(16 * vel::ui::displayScale()));
    const int w = width();
    const int h = height();
    // The max keeps the range valid when the form is larger than the area; the form then sits at
    // the area's left or top edge.
    const auto clampX = [&](int x) { return std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - w)); };
    const auto clampY = [&](int y) { return std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - h)); };
    const int besideY = clampY(b.center().y() - h / 2);
    const int belowX = clampX(b.center().x() - w / 2);
    QPoint at;
    // Places are tried in the order right, left, below, above; QRect's right() and bottom() are
    // inclusive, hence the + 1. For a box ending at x 299 on a 1920-wide area starting at 0, with
    // gap 16 and a 558-wide form, 873 fits, so the form goes to x 316. When none fits, the form
    // keeps its centred place.
    if (b.right() + gap + w <= area.right() + 1)
        at = QPoint(b.right() + 1 + gap, besideY);
    else if (b.left() - gap - w >= area.left())
        at = QPoint(b.left() - gap - w, besideY);
    else if (b.bottom() + gap + h <= area.bottom() + 1)
        at = QPoint(belowX, b.bottom() + 1 + gap);
    else if (b.top() - gap - h >= area.top())
        at = QPoint(belowX, b.top() - gap - h);
    else
        return;
    move(at);
}

void KeypadForm::appendToDisplay(const QString &text) { Text2->setText(Text2->text() + text); }

TouchButton *KeypadForm::addKey(const QString &objectName, const QString &caption, const QRect &rect, KeyKind kind,
                                TouchButton::Glyph glyph)
{
    auto *b = new TouchButton(caption, this);
    b->setObjectName(objectName);
    b->setGeometry(rect);
    b->setGlyph(glyph);
    // Held keys do not repeat, so each touch types once.
    b->setAutoRepeat(false);
    switch (kind) {
    case KeyKind::Digit:
        b->setBackColor(vel::ui::colors::key());
        b->setFont(vel::ui::houseFont(30, true));
        break;
    case KeyKind::Letter:
        b->setBackColor(vel::ui::colors::letterKey());
        b->setFont(vel::ui::houseFont(36, true));
        break;
    case KeyKind::Function:
        b->setBackColor(QColor(255, 196, 64));
        b->setFont(vel::ui::houseFont(16, true));
        break;
    case KeyKind::Confirm:
        b->setBackColor(vel::ui::colors::confirm());
        b->setForeColor(Qt::white);
        b->setFont(vel::ui::houseFont(20, true));
        break;
    case KeyKind::Cancel:
        b->setBackColor(vel::ui::colors::cancel());
        b->setForeColor(Qt::white);
        b->setFont(vel::ui::houseFont(20, true));
        break;
    // Result keys get no background here; the caller sets one.
    case KeyKind::Result:
        b->setFont(vel::ui::houseFont(30, true));
        b->setForeColor(Qt::white);
        break;
    case KeyKind::Blank:
        // A place in the block without a function: left empty, so that no
        // finger looks for an answer there.
        b->setEnabled(false);
        b->hide();
        break;
    }
    return b;
}

void KeypadForm::addConfirmCancel(const QRect &confirmRect, const QRect &cancelRect)
{
    Command13 = addKey(QStringLiteral("Command13"), QStringLiteral("확인"), confirmRect, KeyKind::Confirm,
                       TouchButton::Glyph::Confirm);
    Command14 = addKey(QStringLiteral("Command14"), QStringLiteral("취소"), cancelRect, KeyKind::Cancel,
                       TouchButton::Glyph::Cancel);
    connect(Command13, &QAbstractButton::clicked, this, &KeypadForm::Command13_Click);
    connect(Command14, &QAbstractButton::clicked, this, &KeypadForm::Command14_Click);
}

void KeypadForm::Command13_Click()
{
    // An empty display does not confirm unless setEmptyConfirms turned that on; the form stays
    // open.
    if (Text2->text().isEmpty() && !m_emptyConfirms)
        return;
    m_keypadNo = Text2->text();
    unloadForm(QDialog::Accepted);
}

void KeypadForm::Command14_Click()
{
    m_keypadNo = QString();
    unloadForm(QDialog::Rejected);
}

void KeypadForm::loadCentred()
{
    loadScaled();
    // The form is centred on the screen named by kHomeScreenName, not on the parent, using the
    // width and height read after loadScaled has run.
    const QRect screen = vel::ui::screenGeometryOf(QString::fromLatin1(kHomeScreenName));
    move(screen.left() + (screen.width() - width()) / 2, screen.top() + (screen.height() - height()) / 2);
}

} // namespace vel::dialogs
