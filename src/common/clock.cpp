/*
 * Holds a pointer to the clock in force, which defaults to a file-local clock reading the wall
 * time.
 */
#include "clock.h"

namespace vel {
namespace {
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
const SystemClock systemClock;
const Clock *current = &systemClock;
} // namespace

const Clock &clock() { return *current; }
void setClock(const Clock *c) { current = c ? c : &systemClock; }

} // namespace vel
