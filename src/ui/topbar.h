#pragma once
// The top bar every full screen carries: the two screen tabs, the date and
// the clock, minimise and exit. The screen keeps the controls under their
// own names, connects the buttons it answers and calls showTime on each tick
// of its clock; the tab of the screen itself is marked in the current-screen
// colour.
//
// The bar spans the design width at the top of the screen (design height
// kHeight); the resizer scales its controls with the screen's.

#include <QDateTime>
#include <QRect>
#include <QWidget>

class QLabel;

namespace vel::ui {

class TouchButton;

class TopBar : public QWidget {
    Q_OBJECT
public:
    enum class Tab { WorkOrders, DayReport };

    static constexpr int kHeight = 90;

    TopBar(QWidget *screen, Tab current);

    TouchButton *btnJakupJisi = nullptr; // "작업지시목록"
    TouchButton *btnDayReport = nullptr; // "생산작업현황"
    QLabel *lblDate = nullptr;           // "yyyy-mm-dd"
    QLabel *lblTime = nullptr;           // "HH:MM:SS"
    TouchButton *fpBtn1 = nullptr;       // "최소화"
    TouchButton *btnExit = nullptr;      // "종료"

    void showTime(const QDateTime &now);

    // A further button of the screen's own in the bar, styled as the tabs;
    // `rect` is in design coordinates of the bar. The free part lies between
    // the second tab and the date (x 590 to 1050).
    TouchButton *addButton(const char *name, const QString &caption, const QRect &rect);
    static constexpr int kFreeLeft = 590;
    static constexpr int kFreeRight = 1050;
};

} // namespace vel::ui
