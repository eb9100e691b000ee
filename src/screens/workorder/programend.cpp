/*
 * Leaves the event loop with exit code 0 unless a handler is installed, in which case only that
 * handler runs.
 */
#include "programend.h"

#include <QCoreApplication>

namespace vel::screens {

namespace {
std::function<void()> &handler()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void endProgram()
{
    if (handler()) {
        handler()();
        return;
    }
    QCoreApplication::exit(0);
}

void setProgramEndHandler(std::function<void()> h) { handler() = std::move(h); }

} // namespace vel::screens
