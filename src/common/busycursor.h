#pragma once
// The hourglass pointer. One state, set or reset: nested database calls that
// each set and reset it can never leave it stuck (the screen's MousePointer
// property behaves the same way).

namespace vel {

void setHourglass(bool busy);
bool isHourglass();

} // namespace vel
