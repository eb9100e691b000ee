/*
 * Serves canned HTTP replies to the start-up tests from a QTcpServer on the loopback address, on a
 * port the system picks. Each socket buffers input until the blank line that ends the request
 * header, then the request line is recorded. The socket then gets nothing in silent mode, an
 * endless body if setEndless chose one, or one reply from respond()'s status and body followed by
 * a close. These settings are read when a request completes.
 */
#pragma once
// A tiny HTTP responder for the start-up tests: listens on 127.0.0.1 only,
// answers every GET with one configured status and body, and records the
// request lines. In "silent" mode it accepts connections and never answers.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class TinyHttpServer : public QObject {
public:
    TinyHttpServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, since one newConnection signal can stand for
            // several; each socket deletes itself once the peer disconnects.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                m_sockets.append(s);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    void respond(int status, const QByteArray &body)
    {
        m_status = status;
        m_body = body;
    }
    void setSilent(bool silent) { m_silent = silent; }
    // A body without end: chunk after chunk, or a huge announced length.
    enum class Endless { No, Chunked, Announced };
    void setEndless(Endless e) { m_endless = e; }
    qint64 bytesSent() const { return m_sent; }
    const QList<QByteArray> &requestLines() const { return m_requests; }

    // A port on 127.0.0.1 that nothing listens on.
    static quint16 closedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 p = probe.serverPort();
        probe.close();
        return p;
    }

private:
    void onRead(QTcpSocket *s)
    {
        // A request split over several reads is gathered per socket until the blank line arrives;
        // the buffer is dropped once the request is taken.
        QByteArray &buffer = m_pending[s];
        buffer += s->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        m_requests.append(buffer.left(buffer.indexOf("\r\n")));
        m_pending.remove(s);
        // Silent mode still records the request, so a test can count it although no answer goes
        // out.
        if (m_silent)
            return;
        if (m_endless != Endless::No) {
            sendEndless(s);
            return;
        }
        // The reason phrase is "OK" only for 200; any other status, 500 included, is sent as "Not
        // Found".
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(m_status) + (m_status == 200 ? " OK" : " Not Found")
            + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(m_body.size())
            + "\r\nConnection: close\r\n\r\n" + m_body;
        s->write(reply);
        s->disconnectFromHost();
    }

    void sendEndless(QTcpSocket *s)
    {
        const bool chunked = m_endless == Endless::Chunked;
        s->write(chunked
                     ? QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n")
                     : QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 104857600\r\n\r\n"));
        const QByteArray piece(16384, '9');
        // Chunked mode frames each 16384-byte piece with its size in hex, "4000", so one chunk is
        // 16392 bytes.
        const QByteArray chunk = chunked ? QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n" : piece;
        QPointer<QTcpSocket> socket(s);
        // m_sent counts body bytes only, chunk framing included, summed over every connection.
        auto more = [this, socket, chunk] {
            // Keeps a little ahead of the reader, as a real stream would.
            while (socket && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 65536
                   && m_sent < 104857600) {
                socket->write(chunk);
                m_sent += chunk.size();
            }
        };
        // Each bytesWritten refills the queue; the QPointer ends the loop once the socket is
        // deleted.
        connect(s, &QTcpSocket::bytesWritten, this, more);
        more();
    }

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QList<QByteArray> m_requests;
    int m_status = 200;
    QByteArray m_body;
    bool m_silent = false;
    Endless m_endless = Endless::No;
    qint64 m_sent = 0;
};
