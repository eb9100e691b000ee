#pragma once
#include <QString>

namespace vel {
// Caption of the system message boxes ("the application's title") and of the
// reconnect boxes ("the product name"). Both are the program's name.
inline QString appTitle() { return QStringLiteral("Velmorak"); }
inline QString appProductName() { return QStringLiteral("Velmorak"); }
} // namespace vel
