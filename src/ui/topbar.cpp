/*
 * Builds the top bar's fixed controls at design coordinates inside a widget flagged as a resizer
 * container, so the resizer scales them with the screen. Each child is made by one of the two
 * helpers, which set its object name, geometry and the bold 20-point house font. The constructor
 * then colours the exit button and the current tab, and showTime only refills the two clock
 * labels.
 */
#include "topbar.h"

#include "housestyle.h"
#include "resizer.h"
#include "touchbutton.h"

#include <QLabel>

namespace vel::ui {

namespace {

// Shared with addButton, so a screen's extra buttons match the tabs in font and default colour.
TouchButton *tab(QWidget *bar, const char *name, const QString &caption, const QRect &rect)
{
    auto *b = new TouchButton(caption, bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(rect);
    b->setFont(houseFont(20, true));
    return b;
}

QLabel *clockLabel(QWidget *bar, const char *name, const QRect &rect)
{
    auto *l = new QLabel(bar);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(rect);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(houseFont(20, true));
    return l;
}

} // namespace

TopBar::TopBar(QWidget *screen, Tab current) : QWidget(screen)
{
    setObjectName(QStringLiteral("topBar"));
    // Flags the bar for the resizer, which then scales these design rectangles, all within the
    // 90-high bar.
    setProperty(Resizer::kContainerProperty, true);
    setGeometry(0, 0, kDesignWidth, kHeight);
    btnJakupJisi = tab(this, "btnJakupJisi", QStringLiteral("작업지시목록"), QRect(10, 8, 280, 74));
    btnDayReport = tab(this, "btnDayReport", QStringLiteral("생산작업현황"), QRect(300, 8, 280, 74));
    lblDate = clockLabel(this, "lblDate", QRect(1060, 8, 250, 74));
    lblTime = clockLabel(this, "lblTime", QRect(1310, 8, 200, 74));
    fpBtn1 = tab(this, "fpBtn1", QStringLiteral("최소화"), QRect(1530, 8, 180, 74));
    btnExit = tab(this, "btnExit", QStringLiteral("종료"), QRect(1720, 8, 190, 74));
    // Exit takes the cancel colour; the current screen's tab is marked orange, while the other tab
    // keeps the default button colour.
    btnExit->setBackColor(colors::cancel());
    (current == Tab::WorkOrders ? btnJakupJisi : btnDayReport)->setBackColor(colors::orange());
}

TouchButton *TopBar::addButton(const char *name, const QString &caption, const QRect &rect)
{
    return tab(this, name, caption, rect);
}

void TopBar::showTime(const QDateTime &now)
{
    // Fixed formats, independent of locale: for example "2024-03-05" and "14:07:09".
    lblDate->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    lblTime->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

} // namespace vel::ui
