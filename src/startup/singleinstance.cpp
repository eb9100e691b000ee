#include "singleinstance.h"

#include "common/programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vel::startup {

SingleInstanceGuard::SingleInstanceGuard(const QString &folder)
    : m_path(lockPathFor(folder.isEmpty() ? programFolder() : folder))
{}

SingleInstanceGuard::~SingleInstanceGuard() { release(); }

QString SingleInstanceGuard::lockPathFor(const QString &folder)
{
    // The same folder reached by another spelling (a symbolic link, a
    // trailing slash) must give the same lock.
    QString key = QFileInfo(folder).canonicalFilePath();
    if (key.isEmpty())
        key = QDir(folder).absolutePath();
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("velmorak-") + QString::fromLatin1(hash) + QStringLiteral(".lock"));
}

SingleInstanceGuard::Result SingleInstanceGuard::tryAcquire()
{
    if (m_fd >= 0)
        return Result::Acquired;
    const QByteArray path = QFile::encodeName(m_path);
    // Readable by everyone so that another user's copy can take the same lock.
    const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Result::Unavailable;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int failure = errno;
        ::close(fd);
        return failure == EWOULDBLOCK ? Result::HeldByAnother : Result::Unavailable;
    }
    m_fd = fd;
    return Result::Acquired;
}

void SingleInstanceGuard::release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace vel::startup
