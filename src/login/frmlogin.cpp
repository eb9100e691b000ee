/*
 * Builds the log-in form and sends every press of OK to LogInAttempts, whose outcome picks one of
 * three paths. On success the form shows a welcome, sets gUserID, opens the next window and
 * unloads. On the final failure it ends the program, and on any other failure it shows a message
 * and stays. An event filter on the boxes and buttons turns touches on a box into a keypad and
 * Enter into OK. paintEvent draws the shared backdrop, a cached product picture and the white card
 * behind the controls.
 */
#include "frmlogin.h"

#include "common/session.h"
#include "db/dbhelpers.h"
#include "db/errorlog.h"
#include "dialogs/frmkey2_letters.h"
#include "screens/navigation.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "startup/splash.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/imeoff.h"
#include "ui/resizer.h"
#include "ui/touchbutton.h"

#include "common/messagebox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

using vel::ui::FlatEdit;
using vel::ui::TouchButton;
namespace colors = vel::ui::colors;

namespace {

// The card that holds the boxes and the place of the product picture, in
// design coordinates.
const QRect kCard(1090, 170, 720, 700);
// Both rectangles are in design coordinates; paintEvent scales them through the form's resizer
// before drawing.
const QRect kPicture(110, 250, 880, 550);

// The text colour is set as the palette's WindowText, and the font is always the bold house font
// at the given point size.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &rect, qreal points,
                  const QColor &color, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(rect);
    l->setFont(vel::ui::houseFont(points, true));
    l->setAlignment(align);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

// QLineEdit truncates text put in with setText to the length limit too, so a longer keypad entry
// is cut to maxLength.
FlatEdit *makeBox(QWidget *parent, const char *name, const QRect &rect, int maxLength)
{
    auto *b = new FlatEdit(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(rect);
    b->setFont(vel::ui::houseFont(32, true));
    b->setAlignment(Qt::AlignCenter);
    b->setMaxLength(maxLength);
    return b;
}

// The buttons take no focus, so the box being typed in keeps it while OK or 종료 is touched.
TouchButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &rect,
                        const QColor &back, TouchButton::Glyph glyph)
{
    auto *b = new TouchButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(rect);
    b->setFont(vel::ui::houseFont(28, true));
    b->setBackColor(back);
    b->setForeColor(Qt::white);
    b->setGlyph(glyph);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

namespace vel::login {

// x and y are scaled separately, so a window with a different aspect ratio stretches the backdrop
// instead of leaving a margin. For example, a window half the design width and height gives fx =
// fy = 0.5. The grid lines fall every 40 design units, and the orange strip is 16 units tall along
// the bottom. save and restore hand the painter back unscaled.
void paintBackdrop(QPainter &p, const QSize &size)
{
    const qreal fx = size.width() / qreal(vel::ui::kDesignWidth);
    const qreal fy = size.height() / qreal(vel::ui::kDesignHeight);
    p.save();
    p.scale(fx, fy);
    QLinearGradient ground(0, 0, 0, vel::ui::kDesignHeight);
    ground.setColorAt(0, QColor(14, 38, 66));
    ground.setColorAt(1, QColor(28, 76, 122));
    p.fillRect(QRectF(0, 0, vel::ui::kDesignWidth, vel::ui::kDesignHeight), ground);
    p.setPen(QPen(QColor(255, 255, 255, 16), 1));
    for (int x = 0; x <= vel::ui::kDesignWidth; x += 40)
        p.drawLine(QPointF(x, 0), QPointF(x, vel::ui::kDesignHeight));
    for (int y = 0; y <= vel::ui::kDesignHeight; y += 40)
        p.drawLine(QPointF(0, y), QPointF(vel::ui::kDesignWidth, y));
    p.fillRect(QRectF(0, vel::ui::kDesignHeight - 16, vel::ui::kDesignWidth, 16), colors::orange());
    p.restore();
}

} // namespace vel::login

FrmLogIn::FrmLogIn(QWidget *parent) : TouchScreen(parent)
{
    setObjectName(QStringLiteral("FrmLogIn"));
    setWindowTitle(vel::login::kLogInCaption);

    // The controls sit 50 design units in from each side of the card.
    const QRect inner = kCard.adjusted(50, 0, -50, 0);
    auto *title = makeLabel(this, "lblTitle", QStringLiteral("작업자 로그인"),
                            QRect(inner.left(), 200, inner.width(), 80), 34, colors::titleBar(), Qt::AlignCenter);
    // The title lies over the card and lets touches through to the form beneath it.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblMemberCode = makeLabel(this, "lblMemberCode", QStringLiteral("사원번호"), QRect(inner.left(), 300, 400, 50), 22,
                              colors::keyText());
    txt_member_code = makeBox(this, "txt_member_code", QRect(inner.left(), 352, inner.width(), 96), 10);
    lblMemberPass = makeLabel(this, "lblMemberPass", QStringLiteral("비밀번호"), QRect(inner.left(), 478, 400, 50), 22,
                              colors::keyText());
    txt_member_pass = makeBox(this, "txt_member_pass", QRect(inner.left(), 530, inner.width(), 96), 8);
    txt_member_pass->setEchoMode(QLineEdit::Password);
    // The box reads its password character when its sheet changes, but a
    // box not yet polished keeps the one of its first sheet.
    txt_member_pass->ensurePolished();
    // The rule is appended so that whatever sheet the box already carries still applies.
    txt_member_pass->setStyleSheet(txt_member_pass->styleSheet()
                                   + QStringLiteral(" vel--ui--FlatEdit { lineedit-password-character: 42; }"));

    btn_ok = makeButton(this, "btn_ok", QStringLiteral("확인"), QRect(inner.left(), 690, 380, 120), colors::confirm(),
                        TouchButton::Glyph::Confirm);
    // inner.right() + 1 is one past the inner area's last pixel, so the exit button's right edge
    // meets the inner edge exactly.
    btn_exit = makeButton(this, "btn_exit", QStringLiteral("종료"), QRect(inner.right() + 1 - 220, 690, 220, 120),
                          colors::cancel(), TouchButton::Glyph::Cancel);
    Label1 = makeLabel(this, "Label1", QStringLiteral("VERSION 1.0"), QRect(1480, 960, 400, 50), 16,
                       QColor(220, 230, 242), Qt::AlignRight | Qt::AlignVCenter);

    connect(btn_ok, &QAbstractButton::clicked, this, &FrmLogIn::btn_ok_Click);
    connect(btn_exit, &QAbstractButton::clicked, this, &FrmLogIn::btn_exit_Click);

    // The form sees the keys before its controls, and the touches on the boxes.
    for (QWidget *w : {static_cast<QWidget *>(txt_member_code), static_cast<QWidget *>(txt_member_pass),
                       static_cast<QWidget *>(btn_ok), static_cast<QWidget *>(btn_exit)})
        w->installEventFilter(this);

    // Load: the first attempt; the boxes take Latin letters and digits only.
    gsImeOff(txt_member_code);
    gsImeOff(txt_member_pass);
    // A keyboard types into the code box first.
    txt_member_code->setFocus();
}

void FrmLogIn::btn_ok_Click()
{
    using Outcome = vel::login::LogInAttempts::Outcome;
    // LogInAttempts upper-cases both texts and keeps the counter between presses.
    const auto r = m_attempts.attempt(txt_member_code->text(), txt_member_pass->text());
    switch (r.outcome) {
    case Outcome::Accepted:
        // The name is empty when the master code was used.
        gsMsgInfo(vel::login::confirmedMessage(r.name));
        // gUserID is set before the next window opens, because that window may read it.
        gUserID = r.code;
        // The next window first: the program ends when its last window closes.
        if (onLoggedIn) {
            onLoggedIn();
        } else {
            auto *home = vel::ui::form<frm_S_jakupjisi_list_Velmorak>();
            home->show();
        }
        vel::ui::unload(this);
        return;
    // With the counter starting at 1, the first failure is shown as 1 and the counter becomes 2.
    // The second is shown as 2 and the counter becomes 3. A failure at 3 lands here, so the third
    // wrong press ends the program.
    case Outcome::Final:
        vel::gfMsgBox(vel::login::kFinalMessage, vel::MsgButtons::Ok, vel::MsgIcon::Critical,
                      vel::login::kFailedCaption);
        gCon.reset();
        vel::screens::endProgram();
        return;
    case Outcome::Failed:
        // r.attempt is the counter as it stood when this press was judged, not the raised one.
        vel::gfMsgBox(vel::login::failedMessage(r.attempt), vel::MsgButtons::Ok, vel::MsgIcon::Information,
                      vel::login::kFailedCaption);
        return;
    }
}

void FrmLogIn::btn_exit_Click() { vel::screens::endProgram(); }

void FrmLogIn::txt_member_code_Click() { askKeypad(txt_member_code); }

void FrmLogIn::txt_member_pass_Click() { askKeypad(txt_member_pass); }

void FrmLogIn::askKeypad(FlatEdit *box)
{
    // The keypad is modal; its entry is read from the static KEYPAD_no after exec returns.
    frmKey2_EnglishandNum keypad(this);
    // A password is shown masked on the keypad too: the panel stands where
    // anyone passing reads it.
    keypad.Text2->setEchoMode(box->echoMode());
    keypad.placeBeside(box);
    keypad.exec();
    // An empty entry leaves the box's text as it was.
    if (!frmKey2_EnglishandNum::KEYPAD_no.isEmpty())
        box->setText(frmKey2_EnglishandNum::KEYPAD_no);
}

bool FrmLogIn::enterPressed(QKeyEvent *event)
{
    // Both the main Return key and the number pad's Enter count as OK.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // A held key repeats; only the press itself is an "OK".
    if (!event->isAutoRepeat())
        btn_ok_Click();
    // A repeat is also reported as taken, so it is swallowed here and never reaches the control.
    return true;
}

bool FrmLogIn::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // Enter on a box or a button is handled here; any other key returns false and reaches the
    // control.
    case QEvent::KeyPress: return enterPressed(static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonRelease: {
        auto *box = qobject_cast<FlatEdit *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left-button release (a finger) inside the box opens the keypad, so a finger
        // dragged off the box opens nothing. The buttons fail the FlatEdit cast and keep their own
        // click handling.
        if (!box || mouse->button() != Qt::LeftButton || !box->rect().contains(mouse->position().toPoint()))
            return false;
        if (box == txt_member_code)
            txt_member_code_Click();
        else
            txt_member_pass_Click();
        // The box does not receive this release.
        return true;
    }
    default: return false;
    }
}

void FrmLogIn::keyPressEvent(QKeyEvent *event)
{
    // Enter also works when the form itself has the key, for example when no box has focus.
    if (!enterPressed(event))
        TouchScreen::keyPressEvent(event);
}

void FrmLogIn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Antialiasing smooths the card's rounded corners.
    p.setRenderHint(QPainter::Antialiasing);
    vel::login::paintBackdrop(p, size());

    const vel::ui::Resizer *r = resizer();
    // The product picture on the left, the white card behind the boxes.
    const QRect picture = r->scaledRect(kPicture);
    // The picture is rebuilt only when its scaled size changes. On the first paint the null
    // pixmap's size differs, so the picture is always loaded then.
    if (m_picture.size() != picture.size())
        m_picture = FrmSplash::productPicture(picture.size());
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    // The pen set above draws the frame drawn around the picture.
    p.drawPixmap(picture.topLeft(), m_picture);
    p.setBrush(Qt::NoBrush);
    p.drawRect(picture);

    const QRect card = r->scaledRect(kCard);
    // The radius and the shadow offset (6, 8) scale with the font factor, so the card keeps its
    // proportions at any size.
    const qreal radius = 18 * r->fontFactor();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(QRectF(card).translated(6 * r->fontFactor(), 8 * r->fontFactor()), radius, radius);
    p.setBrush(QColor(246, 248, 251));
    p.drawRoundedRect(QRectF(card), radius, radius);
    p.setBrush(colors::orange());
    // The orange strip begins and ends one radius in from each side, so it covers only the
    // straight part of the top edge.
    p.drawRect(QRectF(card.left() + radius, card.top(), card.width() - 2 * radius, 8 * r->fontFactor()));
}
