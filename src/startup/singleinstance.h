#pragma once
// One running copy per program folder. The lock is an flock() on a file in
// the temporary folder whose name is derived from the program folder: the
// kernel drops it when the holding process ends in any way (a crashed copy
// leaves nothing behind), and it is not inherited by programs started from
// here (the updater must be able to start the terminal again).

#include <QString>

namespace vel::startup {

class SingleInstanceGuard {
public:
    // `programFolder` keys the lock; empty means the current program folder.
    explicit SingleInstanceGuard(const QString &programFolder = QString());
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    enum class Result {
        Acquired,      // this object holds the lock (now or already)
        HeldByAnother, // another process, or another guard, holds it
        Unavailable,   // the lock file cannot be opened: no way to tell
    };
    Result tryAcquire();
    bool isHeld() const { return m_fd >= 0; }
    void release();

    // The lock file of a program folder.
    static QString lockPathFor(const QString &programFolder);
    const QString &lockPath() const { return m_path; }
    int fileDescriptor() const { return m_fd; }

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace vel::startup
