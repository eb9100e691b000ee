/*
 * Builds the site-choice screen: a title and two large touch buttons, one per site, on the shared
 * log-in backdrop. Each button's click runs choose with the site it stands for, and choose passes
 * that to onSiteChosen, which decides whether the form unloads.
 */
#include "frm_s_login.h"
#include "frmlogin.h"

#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/touchbutton.h"

#include <QLabel>
#include <QPainter>

using vel::ui::TouchButton;

namespace {

// The buttons take no focus, so a touch never moves the keyboard focus. The caption is white on
// the given back colour in the 54-point bold house font.
TouchButton *siteLabel(QWidget *parent, const char *name, const QString &caption, const QRect &rect, const QColor &back)
{
    auto *b = new TouchButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(rect);
    b->setFont(vel::ui::houseFont(54, true));
    b->setBackColor(back);
    b->setForeColor(Qt::white);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

frm_S_Login::frm_S_Login(const QString &secondSiteName, QWidget *parent) : TouchScreen(parent)
{
    setObjectName(QStringLiteral("frm_S_Login"));
    setWindowTitle(QStringLiteral("사업장 선택"));

    lblTitle = new QLabel(QStringLiteral("사업장을 선택하여 주십시오."), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(160, 170, 1600, 110);
    lblTitle->setFont(vel::ui::houseFont(36, true));
    lblTitle->setAlignment(Qt::AlignCenter);
    QPalette pal = lblTitle->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    lblTitle->setPalette(pal);

    // Only the second label's caption comes from the constructor; the head-office caption is fixed
    // here.
    Label1 = siteLabel(this, "Label1", QStringLiteral("본 사"), QRect(200, 360, 700, 400), vel::ui::colors::button());
    Label2 = siteLabel(this, "Label2", secondSiteName, QRect(1020, 360, 700, 400), vel::ui::colors::orange());
    connect(Label1, &QAbstractButton::clicked, this, &frm_S_Login::Label1_Click);
    connect(Label2, &QAbstractButton::clicked, this, &frm_S_Login::Label2_Click);
}

void frm_S_Login::Label1_Click() { choose(false); }

void frm_S_Login::Label2_Click() { choose(true); }

void frm_S_Login::choose(bool secondSite)
{
    if (!onSiteChosen)
        return;
    // The form unloads only after the callback has opened the next window and returned true.
    if (onSiteChosen(secondSite))
        vel::ui::unload(this);
}

void frm_S_Login::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The backdrop is drawn at design size and scaled to this form's current size, so it fills the
    // form at any size.
    vel::login::paintBackdrop(p, size());
}
