#include "touchcalendar.h"

#include "housestyle.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLocale>
#include <QToolButton>

#include <algorithm>

namespace vel::ui {

void useTouchCalendar(QDateEdit *edit)
{
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    edit->setLocale(korean);
    edit->setCalendarPopup(true);
    auto *calendar = new QCalendarWidget(edit);
    calendar->setObjectName(QStringLiteral("touchCalendar"));
    calendar->setLocale(korean);
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar->setGridVisible(true);
    calendar->setFont(houseFont(20 * displayScale(), true));
    // Seven columns and a header row over six weeks, each cell at least a
    // finger wide and high (with room to spare: a date is chosen once).
    const int cell = std::max(fingerPixels() * 3 / 2, int(72 * displayScale()));
    calendar->setMinimumSize(cell * 7, cell * 8);
    // The month arrows as large as a day.
    for (const char *name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"})
        if (auto *arrow = calendar->findChild<QToolButton *>(QLatin1String(name))) {
            arrow->setMinimumSize(cell, cell * 3 / 4);
            arrow->setIconSize(QSize(cell / 2, cell / 2));
        }
    edit->setCalendarWidget(calendar);
}

} // namespace vel::ui
