#pragma once
// Road steps on the demo plant that several kiosk roads take: the demo's
// work orders of the roads' day, a job started on the customer home list,
// and a button of a button row found by its caption.

#include "kioskcase.h"
#include "kioskgrid.h"

#include "db/demodata.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "ui/touchbutton.h"

namespace vel::kiosk {

// The demo's work order `n` of the roads' day, and its step `step`.
inline QString demoOrder(int n) { return vel::db::demoWorkOrderNo(kKioskNow.date(), n); }
inline QString demoStep(int n, int step)
{
    return demoOrder(n) + QStringLiteral("-%1").arg(step, 2, 10, QLatin1Char('0'));
}

// Road steps: the demo's order 11, step 1, started from the customer home
// list, until the run screen shows the job.
inline KioskRoad &startCustomerJob(KioskRoad &road)
{
    using Home = frm_S_jakupjisi_list_Velmorak;
    using Run = frm_S_dayReport_Velmorak;
    touchGridRow(
        road, QStringLiteral("work order"), [] { return shown<Home>() ? shown<Home>()->ss : nullptr; },
        QStringLiteral("작업지시번호"), demoOrder(11), QStringLiteral("작업지시번호"));
    touchGridRow(
        road, QStringLiteral("its first step"), [] { return shown<Home>() ? shown<Home>()->ss2 : nullptr; },
        QStringLiteral("작업지시세부번호"), demoStep(11, 1), QStringLiteral("작업지시세부번호"));
    road.touch(QStringLiteral("작업시작"), [] { return shown<Home>() ? shown<Home>()->btnStart : nullptr; });
    return road.waitFor(QStringLiteral("the run screen"),
                        [] { return shown<Run>() && !shown<Run>()->lblOp_seq_sub->text().isEmpty(); });
}

// The shown button of the row `buttons()` gives whose caption is `caption`.
inline std::function<QWidget *()> buttonOf(std::function<QList<vel::ui::TouchButton *>()> buttons,
                                           const QString &caption)
{
    return [buttons, caption]() -> QWidget * {
        for (vel::ui::TouchButton *b : buttons())
            if (b->isVisible() && b->caption() == caption)
                return b;
        return nullptr;
    };
}

} // namespace vel::kiosk
