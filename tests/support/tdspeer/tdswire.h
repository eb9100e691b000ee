#pragma once
// The TDS 7.x wire format as far as the test peer needs it: packet framing,
// the client's PRELOGIN, LOGIN7, SQL batch and transaction-manager messages
// in, and the server's token stream out (LOGINACK, ENVCHANGE, ERROR,
// COLMETADATA, ROW, DONE).
//
// All integers are little-endian on the wire except the packet header's
// length and the version in PRELOGIN and LOGINACK. Texts are UTF-16LE.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace tds {

// Packet types.
enum : quint8 {
    kSqlBatch = 0x01,
    kRpc = 0x03,
    kReply = 0x04,
    kAttention = 0x06,
    kTransactionManager = 0x0E,
    kLogin7 = 0x10,
    kPrelogin = 0x12,
};

// DONE status bits.
enum : quint16 {
    kDoneFinal = 0x0000,
    kDoneMore = 0x0001,
    kDoneError = 0x0002,
    kDoneInTransaction = 0x0004,
    kDoneCount = 0x0010,
    kDoneAttention = 0x0020,
};

// Transaction-manager request types.
enum : quint16 {
    kTmBegin = 5,
    kTmCommit = 7,
    kTmRollback = 8,
};

// One client message, its packets joined.
struct Message {
    quint8 type = 0;
    QByteArray payload;
};

// Takes whole messages off the front of `buffer` (bytes read from the
// socket); false when the stream is not TDS.
bool takeMessages(QByteArray &buffer, QByteArray &partial, quint8 &partialType, QList<Message> &out);

// Splits a reply payload into packets of at most `packetSize` bytes.
QByteArray framed(quint8 type, const QByteArray &payload, int packetSize);

// The negotiated protocol version, as LOGIN7 carries it (0x74000004 is 7.4).
struct Version {
    quint32 raw = 0x71000001;
    bool atLeast72() const { return (raw >> 24) >= 0x72; }
    QString text() const;
};

struct Login {
    Version version;
    int packetSize = 4096;
    QString hostName, userName, password, appName, serverName, library, language, database;
};

QByteArray preloginReply();
bool parseLogin(const QByteArray &payload, Login &out);
// The SQL text of a batch (its ALL_HEADERS skipped on 7.2 and later).
QString batchText(const QByteArray &payload, const Version &v);

// The procedure an RPC request names ("#<id>" for the well-known ones sent
// by number, such as 10 for sp_executesql).
QString rpcName(const QByteArray &payload, const Version &v);

struct TmRequest {
    quint16 type = 0;
    bool beginAfter = false; // commit or rollback that starts a new transaction
};
bool parseTmRequest(const QByteArray &payload, const Version &v, TmRequest &out);

// Builds the server's token stream.
class Writer {
public:
    explicit Writer(const Version &v) : m_v(v) {}
    const QByteArray &bytes() const { return m_out; }

    void loginAck();
    void envDatabase(const QString &now, const QString &before);
    void envPacketSize(int size);
    void envCollation();
    void envBeginTransaction(quint64 descriptor);
    void envEndTransaction(bool commit, quint64 descriptor);
    // An ERROR token: SQL Server's message number, state and class (16 is
    // a statement error the user can correct).
    void error(qint32 number, quint8 state, quint8 severity, const QString &text, const QString &server);
    // A result: column names and the types the embedded engine gave them,
    // then the cells row by row.
    void result(const QStringList &names, const QList<QMetaType> &types, const QList<QVariant> &cells);
    void done(quint16 status, quint64 rows, quint8 token = 0xFD);

private:
    void u8(quint8 v) { m_out.append(char(v)); }
    void u16(quint16 v);
    void u32(quint32 v);
    void u64(quint64 v);
    void bText(const QString &s);  // 1-byte length in characters
    void usText(const QString &s); // 2-byte length in characters

    Version m_v;
    QByteArray m_out;
};

// A datetime's two halves: days since 1900-01-01, 1/300 s since midnight.
struct DateTimeParts {
    qint32 days = 0;
    quint32 ticks = 0;
};
DateTimeParts dateTimeParts(const QDateTime &dt);

} // namespace tds
