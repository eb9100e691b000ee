#pragma once
// A pseudo-terminal pair made by socat standing in for a serial printer:
// the terminal writes to writeEnd() (a symbolic link to one pty, as a site's
// LABELPORT), the test reads what arrived at the other end. The pair ends
// with the object.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vel::test {

class PtyPair {
public:
    PtyPair() = default;
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;
    ~PtyPair() { stop(); }

    // Starts socat; false (with the reason in `why`) when the pair could not
    // be made.
    bool start(QString &why)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty()) {
            why = QStringLiteral("socat missing; scripts/setup-deps.sh installs it");
            return false;
        }
        m_writeEnd = m_dir.filePath(QStringLiteral("A"));
        const QString readEnd = m_dir.filePath(QStringLiteral("B"));
        m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_socat.start(QStringLiteral("socat"),
                      {QStringLiteral("-d"), QStringLiteral("-d"), QStringLiteral("pty,raw,echo=0,link=") + m_writeEnd,
                       QStringLiteral("pty,raw,echo=0,link=") + readEnd});
        if (!m_socat.waitForStarted()) {
            why = QStringLiteral("socat did not start");
            return false;
        }
        const QDeadlineTimer made(5000);
        while (!(QFileInfo::exists(m_writeEnd) && QFileInfo::exists(readEnd)) && !made.hasExpired())
            QTest::qWait(20);
        m_device = QFileInfo(m_writeEnd).symLinkTarget();
        if (!m_device.startsWith(QStringLiteral("/dev/pts/"))) {
            why = QStringLiteral("socat made no pty pair");
            return false;
        }
        m_reader = ::open(QFile::encodeName(readEnd).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        if (m_reader < 0) {
            why = QStringLiteral("cannot open the printer's end");
            return false;
        }
        return true;
    }

    void stop()
    {
        if (m_reader >= 0)
            ::close(m_reader);
        m_reader = -1;
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            if (!m_socat.waitForFinished(3000))
                m_socat.kill();
            m_socat.waitForFinished(3000);
        }
    }

    // The terminal's end (a symbolic link) and the pty it links to.
    const QString &writeEnd() const { return m_writeEnd; }
    const QString &device() const { return m_device; }

    // What reached the printer's end: read until `expected` bytes came (or
    // five seconds passed), then until nothing more comes for `quietMs`.
    QByteArray received(qsizetype expected = 0, int quietMs = 300)
    {
        QByteArray out;
        const QDeadlineTimer deadline(5000);
        char buf[4096];
        for (;;) {
            const bool waiting = out.size() < expected && !deadline.hasExpired();
            pollfd p{m_reader, POLLIN, 0};
            if (::poll(&p, 1, waiting ? 50 : quietMs) <= 0) {
                if (waiting)
                    continue;
                break;
            }
            const ssize_t n = ::read(m_reader, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, n);
        }
        return out;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
    QString m_writeEnd;
    QString m_device;
    int m_reader = -1;
};

} // namespace vel::test
