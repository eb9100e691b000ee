#include "handover.h"

#include "generallistscreen.h"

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
    // The run screen would list the opener again when it returns; without
    // it, the opener shows the job as it now stands at once.
    if (opener)
        opener->btnFind_Click();
}

void setGeneralRunHandler(GeneralRunHandler h) { handler() = std::move(h); }

} // namespace vel::general
