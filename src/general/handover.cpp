#include "handover.h"

#include "frm_s_dayreport.h"
#include "generallistscreen.h"

#include "ui/forms.h"

namespace vel::general {

namespace {
GeneralRunHandler &handler()
{
    static GeneralRunHandler h;
    return h;
}
} // namespace

void openGeneralRunScreen(const GeneralRunJob &job, GeneralListScreen *opener)
{
    if (handler()) {
        handler()(job, opener);
        return;
    }
    // The run screen comes in front of the opener, which stays loaded behind
    // it until "작업지시목록" brings it back.
    auto *run = vel::ui::form<frm_S_dayReport>();
    run->show();
    run->raise();
    run->activateWindow();
    run->lsOpen(job, opener);
}

void setGeneralRunHandler(GeneralRunHandler h) { handler() = std::move(h); }

} // namespace vel::general
