#include "dbwait.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <thread>

namespace vel::db {
namespace {
WaitHook &hookSlot()
{
    static WaitHook hook;
    return hook;
}
int waitDepth = 0;
bool waiting = false;

// The hook serves the user-interface thread; an engine on another thread
// only sleeps.
bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

void setWaitHook(WaitHook hook) { hookSlot() = std::move(hook); }

void waitAWhile(int waitedMs)
{
    if (!onMainThread()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return;
    }
    waiting = true;
    // A hook that itself leads to a wait (it must not) only sleeps.
    if (hookSlot() && waitDepth == 0) {
        ++waitDepth;
        hookSlot()(waitedMs);
        --waitDepth;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void waitEnded()
{
    if (!waiting || !onMainThread())
        return;
    waiting = false;
    if (hookSlot() && waitDepth == 0) {
        ++waitDepth;
        hookSlot()(-1);
        --waitDepth;
    }
}

bool isWaiting() { return waiting && onMainThread(); }

} // namespace vel::db
