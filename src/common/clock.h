#pragma once
// The program's one source of "now". Screens, the database layer and the
// embedded engine's GETDATE() all read it, so tests can pin or advance time.

#include <QDateTime>

namespace vel {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// The clock in force; the system clock unless a test installed another.
const Clock &clock();
// Installs `c` (not owned); nullptr restores the system clock.
void setClock(const Clock *c);

inline QDateTime now() { return clock().now(); }

// A clock for tests and benchmarks: stands still until set or advanced.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t = QDateTime(QDate(2026, 12, 12), QTime(9, 0, 0))) : m_now(std::move(t)) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &t) { m_now = t; }
    void advanceSecs(qint64 s) { m_now = m_now.addSecs(s); }

private:
    QDateTime m_now;
};

// Installs a clock for the lifetime of a scope.
class ScopedClock {
public:
    explicit ScopedClock(const Clock &c) { setClock(&c); }
    ~ScopedClock() { setClock(nullptr); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
};

} // namespace vel
