#pragma once
// What the user-interface thread does while a statement waits for the
// database (another process holds its lock). The engine calls waitAWhile()
// again and again until the lock is gone or its time-out has passed; the
// default just sleeps a few milliseconds, as does every wait off the
// user-interface thread. The terminal installs a hook that
// keeps the screen painting instead, takes no input and, past a second,
// says that it is waiting for the database.

#include <functional>

namespace vel::db {

// `waitedMs`: how long this wait has lasted so far. The hook returns within
// a few milliseconds.
using WaitHook = std::function<void(int waitedMs)>;

void setWaitHook(WaitHook hook);

// One short pause of a wait: the hook, or a few milliseconds of sleep.
void waitAWhile(int waitedMs);
// The wait is over (the statement goes on or has failed); the hook is
// called once more with -1.
void waitEnded();

// Whether a wait is in progress. A statement started from inside one (a
// timer that fires while the screen keeps painting) must not reach the
// engine that is waiting.
bool isWaiting();

} // namespace vel::db
