/*
 * Implements the test peer's side of the TDS byte format. takeMessages joins client packets into
 * whole messages, and the parse functions read the login fields, batch text, RPC name and
 * transaction request from those payloads. Writer appends server tokens to one growing buffer. Its
 * methods only append, so tokens appear in the order they are called, and the Version it holds
 * sets the field widths that grew at 7.2. framed splits any payload into packets, and shared
 * helpers convert little-endian integers and UTF-16 text for both reading and writing.
 */
#include "tdswire.h"

#include <QDateTime>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace tds {
namespace {

// Every packet starts with this many header bytes, and the packet's length field counts them:
// takeMessages skips them and framed writes them.
constexpr int kHeader = 8;

// These read without bounds checks, so every caller must first make sure that at + 2 (or at + 4)
// bytes exist in b.
quint16 le16(const QByteArray &b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 le32(const QByteArray &b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// Returns a null QString instead of failing when the range is negative, empty or runs past the
// buffer. For example, offset 90 with 4 characters in a 96-byte buffer needs byte 98, so it yields
// an empty string.
QString utf16At(const QByteArray &b, int offset, int chars)
{
    if (offset < 0 || chars <= 0 || offset + 2 * chars > b.size())
        return QString();
    QString s(chars, Qt::Uninitialized);
    // Each QChar is one UTF-16 code unit built from two little-endian bytes, so surrogate pairs
    // pass through as two units.
    for (int i = 0; i < chars; ++i)
        s[i] = QChar(le16(b, offset + 2 * i));
    return s;
}

// Writes each UTF-16 code unit low byte first, so the result is always 2 * s.size() bytes; every
// length field Writer computes relies on that.
QByteArray utf16(const QString &s)
{
    QByteArray out;
    out.reserve(s.size() * 2);
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// SQL Server's column types used in results.
enum : quint8 {
    kIntN = 0x26,
    kBitN = 0x68,
    kFloatN = 0x6D,
    kDecimalN = 0x6A,
    kDateTimeN = 0x6F,
    kNVarChar = 0xE7,
    kVarBinary = 0xA5,
};

// Latin1_General_CI_AS: what a plant's server answers with; our texts travel
// as UTF-16 anyway.
const char kCollation[5] = {0x09, 0x04, char(0xD0), 0x00, 0x34};

constexpr int kMaxNChars = 4000; // nvarchar(4000): longer texts go as nvarchar(max)
// The largest scale decimalScale tries; a value that needs more digits sends its whole column as
// float.
constexpr int kMaxScale = 6;

// An invalid QVariant and a typed null count alike, so a missing cell and a SQL null both go out
// as null.
bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

// The scale a column of reals needs to travel as decimal; -1 when a value
// has more digits than that (it goes as float).
int decimalScale(const QList<QVariant> &cells, int columns, int column)
{
    // Walks one column of the row-major cell list: with 3 columns and column 1 it reads cells 1,
    // 4, 7 and so on.
    int scale = 0;
    for (qsizetype i = column; i < cells.size(); i += columns) {
        if (isNull(cells.at(i)))
            continue;
        const double v = std::fabs(cells.at(i).toDouble());
        // Infinities, NaN and magnitudes above 1e12 can't be carried as a scaled 64-bit magnitude,
        // so the whole column falls back to float.
        if (!std::isfinite(v) || v > 1e12)
            return -1;
        int s = 0;
        double p = 1;
        // Finds the smallest power of ten that makes the value whole within a relative 1e-7. For
        // 2.5, p = 1 leaves 0.5 and p = 10 gives exactly 25, so s = 1. For 1/3 no power up to 10^6
        // works, s reaches 7, and the column goes as float.
        while (s <= kMaxScale && std::fabs(v * p - std::round(v * p)) > 1e-7 * std::max(1.0, v * p)) {
            ++s;
            p *= 10;
        }
        if (s > kMaxScale)
            return -1;
        // The column takes the largest scale of its values, so 2.5 and 0.125 together give 3; a
        // column of nulls only stays at scale 0.
        scale = std::max(scale, s);
    }
    return scale;
}

} // namespace

QString Version::text() const
{
    // Only the top byte chooses the name: 0x74000004 gives "7.4", and anything else, such as
    // 0x75000000, is shown as eight hex digits, "0x75000000".
    switch (raw >> 24) {
    case 0x70: return QStringLiteral("7.0");
    case 0x71: return QStringLiteral("7.1");
    case 0x72: return QStringLiteral("7.2");
    case 0x73: return QStringLiteral("7.3");
    case 0x74: return QStringLiteral("7.4");
    }
    return QStringLiteral("0x%1").arg(raw, 8, 16, QLatin1Char('0'));
}

// buffer, partial and partialType live with the caller between calls, so a message spread over
// several socket reads is joined across calls. Each complete message is appended to out and
// partial is emptied again.
bool takeMessages(QByteArray &buffer, QByteArray &partial, quint8 &partialType, QList<Message> &out)
{
    // Only complete packets are consumed. A packet longer than what has arrived stays in buffer
    // for the next call, and the function still returns true.
    while (buffer.size() >= kHeader) {
        // The length is big-endian and includes the header, so a header-only packet has length 8.
        // Anything smaller can't be TDS and makes the call return false, leaving that packet in
        // buffer.
        const int length = qFromBigEndian<quint16>(buffer.constData() + 2);
        if (length < kHeader)
            return false;
        if (buffer.size() < length)
            break;
        const quint8 type = quint8(buffer.at(0));
        const bool last = buffer.at(1) & 0x01;
        // The first packet of a message fixes its type; the types of the packets that follow are
        // not compared with it.
        if (partial.isEmpty())
            partialType = type;
        partial.append(buffer.constData() + kHeader, length - kHeader);
        buffer.remove(0, length);
        // A message ends at the packet carrying the end-of-message bit, or at any attention packet
        // whatever its status byte says.
        if (last || type == kAttention) {
            out.append(Message{partialType, partial});
            partial.clear();
        }
    }
    return true;
}

QByteArray framed(quint8 type, const QByteArray &payload, int packetSize)
{
    // Packets are never smaller than 512 bytes in total. With packetSize 4096 each one carries
    // 4088 payload bytes, so 10000 bytes go as 4088, 4088 and 1824, and only the last is marked
    // end-of-message.
    const int chunk = std::max(512, packetSize) - kHeader;
    QByteArray out;
    quint8 id = 1;
    int at = 0;
    // A do-while, so an empty payload still yields one 8-byte, header-only packet flagged as last.
    do {
        const int n = std::min<int>(chunk, int(payload.size()) - at);
        const bool last = at + n >= payload.size();
        // Packet ids count up from 1 per call; as a quint8 the counter wraps after 255 packets.
        char head[kHeader] = {char(type), char(last ? 0x01 : 0x00), 0, 0, 0, 0, char(id++), 0};
        qToBigEndian<quint16>(quint16(n + kHeader), head + 2);
        out.append(head, kHeader);
        out.append(payload.constData() + at, n);
        at += n;
    } while (at < payload.size());
    return out;
}

// The reply is a table of 5-byte entries (option, big-endian offset, big-endian length), ended by
// a terminator byte and followed by the data the entries point to.
QByteArray preloginReply()
{
    // Options: VERSION (6 bytes), ENCRYPTION (1: not supported, so the
    // driver stays in the clear), INSTOPT (empty name), MARS (off).
    const quint8 options[][2] = {{0, 6}, {1, 1}, {2, 1}, {4, 1}};
    const int count = int(std::size(options));
    QByteArray head, data;
    // Offsets count from the start of the reply: 4 entries of 5 bytes plus the terminator put
    // VERSION's data at 21, ENCRYPTION's at 27, INSTOPT's at 28 and MARS's at 29.
    int offset = count * 5 + 1;
    for (const auto &o : options) {
        head.append(char(o[0]));
        char pos[4];
        qToBigEndian<quint16>(quint16(offset + data.size()), pos);
        qToBigEndian<quint16>(quint16(o[1]), pos + 2);
        head.append(pos, 4);
        switch (o[0]) {
        case 0: data.append("\x0B\x00\x0C\x38\x00\x00", 6); break; // 11.0.3128
        case 1: data.append(char(2)); break;
        default: data.append(char(0)); break;
        }
    }
    head.append(char(0xFF));
    return head + data;
}

// The text fields are offset/length pairs inside LOGIN7's fixed part; offsets are bytes from the
// start of the payload, lengths are in characters.
bool parseLogin(const QByteArray &p, Login &out)
{
    // Needs the whole 94-byte fixed part and a declared total length no larger than what arrived;
    // otherwise it returns false and leaves out unfilled.
    if (p.size() < 94 || int(le32(p, 0)) > p.size())
        return false;
    out.version.raw = le32(p, 4);
    out.packetSize = int(le32(p, 8));
    // A field that points outside the payload yields an empty string; it does not fail the login.
    const auto field = [&p](int at) { return utf16At(p, le16(p, at), le16(p, at + 2)); };
    out.hostName = field(36);
    out.userName = field(40);
    // The password's bytes are scrambled: nibbles swapped, then XOR 0xA5.
    QByteArray pwd = p.mid(le16(p, 44), 2 * le16(p, 46));
    // Undoes the scramble byte by byte, XOR first and then the nibble swap. mid clips a range that
    // runs past the payload, and an odd trailing byte is dropped by the division below.
    for (char &c : pwd) {
        const quint8 x = quint8(c) ^ 0xA5;
        c = char(quint8((x << 4) | (x >> 4)));
    }
    out.password = utf16At(pwd, 0, int(pwd.size() / 2));
    out.appName = field(48);
    out.serverName = field(52);
    out.library = field(60);
    out.language = field(64);
    out.database = field(68);
    return true;
}

// On 7.2 and later the payload starts with ALL_HEADERS, whose first 4 bytes give its total length.
// A value outside 4..size is ignored and the text is read from byte 0. An odd final byte is
// dropped.
QString batchText(const QByteArray &payload, const Version &v)
{
    int at = 0;
    if (v.atLeast72() && payload.size() >= 4) {
        const int headers = int(le32(payload, 0));
        if (headers >= 4 && headers <= payload.size())
            at = headers;
    }
    return utf16At(payload, at, int((payload.size() - at) / 2));
}

QString rpcName(const QByteArray &p, const Version &v)
{
    // The ALL_HEADERS length is taken as it stands; the next check only rejects a value that
    // leaves no room for the 2-byte name length.
    int at = v.atLeast72() && p.size() >= 4 ? int(le32(p, 0)) : 0;
    if (at + 2 > p.size())
        return QString();
    const quint16 n = le16(p, at);
    // A length of 0xFFFF means the procedure is sent by number, which comes back as "#" plus the
    // number, such as "#10". Otherwise the name is n UTF-16 characters.
    if (n == 0xFFFF)
        return at + 4 <= p.size() ? QStringLiteral("#%1").arg(le16(p, at + 2)) : QString();
    return utf16At(p, at + 2, n);
}

bool parseTmRequest(const QByteArray &p, const Version &v, TmRequest &out)
{
    // Returns false only when not even the 2-byte request type fits. A commit or rollback cut
    // short after its type still returns true, and beginAfter keeps its prior value.
    int at = v.atLeast72() && p.size() >= 4 ? int(le32(p, 0)) : 0;
    if (at + 2 > p.size())
        return false;
    out.type = le16(p, at);
    at += 2;
    if (out.type == kTmCommit || out.type == kTmRollback) {
        // XACT_NAME (B_VARBYTE), then the flags byte.
        if (at >= p.size())
            return true;
        // The transaction name is a length byte followed by that many bytes, so a 3-byte name
        // moves at by 4, onto the flags byte.
        at += 1 + quint8(p.at(at));
        out.beginAfter = at < p.size() && (p.at(at) & 0x01);
    }
    return true;
}

// Writer's integer helpers append in little-endian order, the rule for all token fields except the
// version in loginAck.
void Writer::u16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    m_out.append(b, 2);
}

void Writer::u32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    m_out.append(b, 4);
}

void Writer::u64(quint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    m_out.append(b, 8);
}

void Writer::bText(const QString &s)
{
    // Text over 255 characters is cut so that the 1-byte length stays exact. The length counts
    // UTF-16 units, and twice as many bytes follow.
    const QString t = s.left(255);
    u8(quint8(t.size()));
    m_out.append(utf16(t));
}

void Writer::usText(const QString &s)
{
    // Same rule with a 2-byte length: the text is cut at 65535 units.
    const QString t = s.left(65535);
    u16(quint16(t.size()));
    m_out.append(utf16(t));
}

void Writer::loginAck()
{
    const QString prog = QStringLiteral("Microsoft SQL Server");
    u8(0xAD);
    // The length counts everything after itself: interface byte, 4-byte version, name length byte,
    // the name's bytes and the 4-byte program version. With this 20-character name that is 1 + 4 +
    // 1 + 40 + 4 = 50.
    u16(quint16(1 + 4 + 1 + 2 * prog.size() + 4));
    u8(1); // T-SQL
    char ver[4];
    // The TDS version in this token is big-endian, so m_v.raw is written high byte first.
    qToBigEndian(m_v.raw, ver);
    m_out.append(ver, 4);
    bText(prog);
    m_out.append("\x0B\x00\x0C\x38", 4);
}

void Writer::envDatabase(const QString &now, const QString &before)
{
    u8(0xE3);
    // ENVCHANGE length: the type byte, then new and old values, each a 1-byte length plus UTF-16
    // bytes. For now "AB" and before "", that is 1 + 1 + 4 + 1 + 0 = 7.
    u16(quint16(1 + 1 + 2 * now.size() + 1 + 2 * before.size()));
    u8(1);
    bText(now);
    bText(before);
}

void Writer::envPacketSize(int size)
{
    // The size travels as decimal text in both the new and old values: 4096 gives "4096", so the
    // length is 1 + 1 + 8 + 1 + 8 = 19.
    const QString s = QString::number(size);
    u8(0xE3);
    u16(quint16(1 + 1 + 2 * s.size() + 1 + 2 * s.size()));
    u8(4);
    bText(s);
    bText(s);
}

void Writer::envCollation()
{
    u8(0xE3);
    // The new value is the 5-byte collation with its 1-byte length; the old value is empty, hence
    // the final 0.
    u16(1 + 1 + 5 + 1);
    u8(7);
    u8(5);
    m_out.append(kCollation, 5);
    u8(0);
}

void Writer::envBeginTransaction(quint64 descriptor)
{
    u8(0xE3);
    // The new value is the 8-byte descriptor, little-endian; the old value is empty.
    u16(1 + 1 + 8 + 1);
    u8(8);
    u8(8);
    u64(descriptor);
    u8(0);
}

void Writer::envEndTransaction(bool commit, quint64 descriptor)
{
    u8(0xE3);
    // The fields swap places here: the new value is empty and the descriptor is the old value.
    // Commit and rollback differ only in the type byte.
    u16(1 + 1 + 1 + 8);
    u8(commit ? 9 : 10);
    u8(0);
    u8(8);
    u64(descriptor);
}

void Writer::error(qint32 number, quint8 state, quint8 severity, const QString &text, const QString &server)
{
    // Cutting both texts first keeps the computed length in step with what usText and bText then
    // write.
    const QString msg = text.left(65535);
    const QString srv = server.left(255);
    // The line-number field is 4 bytes from 7.2 on and 2 before; its value is always 1.
    const int line = m_v.atLeast72() ? 4 : 2;
    u8(0xAA);
    // The length sums number (4), state, class, the message with its 2-byte length, the server
    // with its 1-byte length, an empty procedure name and the line field. For "x" from server "S"
    // on 7.2: 4 + 1 + 1 + 2 + 2 + 1 + 2 + 1 + 4 = 18.
    u16(quint16(4 + 1 + 1 + 2 + 2 * msg.size() + 1 + 2 * srv.size() + 1 + line));
    u32(quint32(number));
    u8(state);
    u8(severity);
    usText(msg);
    bText(srv);
    bText(QString());
    if (line == 4)
        u32(1);
    else
        u16(1);
}

DateTimeParts dateTimeParts(const QDateTime &dt)
{
    static const QDate epoch(1900, 1, 1);
    DateTimeParts p;
    // Uses the QDateTime's own date and time fields without time-zone conversion; dates before
    // 1900-01-01 give negative days.
    p.days = qint32(epoch.daysTo(dt.date()));
    const qint64 ms = dt.time().msecsSinceStartOfDay();
    // Converts milliseconds to 1/300-second ticks, rounded to nearest by the +500. 09:00 is
    // 32,400,000 ms, which gives (32,400,000 × 300 + 500) / 1000 = 9,720,000 ticks.
    qint64 ticks = (ms * 300 + 500) / 1000;
    // Rounding can reach a whole day: 23:59:59.999 gives 25,920,000 ticks, which is 300 × 86400,
    // so the value becomes tick 0 of the next day.
    if (ticks >= 300LL * 86400) {
        ticks = 0;
        ++p.days;
    }
    p.ticks = quint32(ticks);
    return p;
}

// Writes COLMETADATA, then one ROW per complete row of the row-major cells. The first pass picks a
// wire kind for each column before anything is written, because integer width, decimal scale and
// long text depend on all of a column's values while the metadata comes first.
void Writer::result(const QStringList &names, const QList<QMetaType> &types, const QList<QVariant> &cells)
{
    const int columns = int(names.size());
    enum class Kind { Int4, Int8, Bit, Float, Decimal, DateTime, Binary, Text, LongText };
    QList<Kind> kinds;
    QList<int> scales;
    for (int c = 0; c < columns; ++c) {
        // types.value gives an invalid QMetaType for a missing entry, which matches nothing below
        // and leaves the column as Text.
        const QMetaType t = types.value(c);
        int scale = 0;
        Kind k = Kind::Text;
        // Integers go as 4 bytes unless some value lies outside qint32; a single 3,000,000,000
        // makes the whole column 8 bytes.
        if (t == QMetaType::fromType<qlonglong>() || t == QMetaType::fromType<int>()) {
            k = Kind::Int4;
            for (qsizetype i = c; i < cells.size(); i += columns)
                if (!isNull(cells.at(i))) {
                    const qlonglong v = cells.at(i).toLongLong();
                    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
                        k = Kind::Int8;
                }
        } else if (t == QMetaType::fromType<bool>()) {
            k = Kind::Bit;
        } else if (t == QMetaType::fromType<double>()) {
            scale = decimalScale(cells, columns, c);
            k = scale < 0 ? Kind::Float : Kind::Decimal;
        } else if (t == QMetaType::fromType<QDateTime>()) {
            k = Kind::DateTime;
        } else if (t == QMetaType::fromType<QByteArray>()) {
            k = Kind::Binary;
        } else if (m_v.atLeast72()) {
            for (qsizetype i = c; i < cells.size(); i += columns)
                if (cells.at(i).toString().size() > kMaxNChars)
                    k = Kind::LongText;
        }
        kinds.append(k);
        scales.append(scale);
    }

    u8(0x81);
    u16(quint16(columns));
    for (int c = 0; c < columns; ++c) {
        // The user type field is 4 bytes from 7.2 on and 2 before; it is always 0 here.
        if (m_v.atLeast72())
            u32(0);
        else
            u16(0);
        u16(0x0001); // nullable
        switch (kinds.at(c)) {
        case Kind::Int4:
            u8(kIntN);
            u8(4);
            break;
        case Kind::Int8:
            u8(kIntN);
            u8(8);
            break;
        case Kind::Bit:
            u8(kBitN);
            u8(1);
            break;
        case Kind::Float:
            u8(kFloatN);
            u8(8);
            break;
        case Kind::Decimal:
            // Length 17 (a sign byte plus a 16-byte magnitude), precision 38, then the column's
            // scale; the row writer emits exactly those 17 bytes.
            u8(kDecimalN);
            u8(17);
            u8(38);
            u8(quint8(scales.at(c)));
            break;
        case Kind::DateTime:
            u8(kDateTimeN);
            u8(8);
            break;
        case Kind::Binary:
            u8(kVarBinary);
            u16(8000);
            break;
        case Kind::Text:
            u8(kNVarChar);
            // The declared maximum is in bytes: 4000 characters are 8000 bytes.
            u16(2 * kMaxNChars);
            m_out.append(kCollation, 5);
            break;
        case Kind::LongText:
            u8(kNVarChar);
            // 0xFFFF as maximum length selects the partially length-prefixed form that LongText
            // rows use.
            u16(0xFFFF);
            m_out.append(kCollation, 5);
            break;
        }
        bText(names.at(c));
    }

    // Only whole rows are written: with 3 columns, 7 cells give 2 rows and the last cell is left
    // out.
    for (qsizetype i = 0; i + columns <= cells.size(); i += columns) {
        u8(0xD1);
        for (int c = 0; c < columns; ++c) {
            const QVariant &v = cells.at(i + c);
            const bool null = isNull(v);
            switch (kinds.at(c)) {
            case Kind::Int4:
                // Fixed-size nullable types mark null with a zero length byte. Binary and Text use
                // 0xFFFF, and LongText uses an all-ones 64-bit length.
                if (null) {
                    u8(0);
                    break;
                }
                u8(4);
                // The cast to qint32 loses nothing, because the first pass moved any column with a
                // wider value to Int8.
                u32(quint32(qint32(v.toLongLong())));
                break;
            case Kind::Int8:
                if (null) {
                    u8(0);
                    break;
                }
                u8(8);
                u64(quint64(v.toLongLong()));
                break;
            case Kind::Bit:
                if (null) {
                    u8(0);
                    break;
                }
                u8(1);
                u8(v.toBool() ? 1 : 0);
                break;
            case Kind::Float: {
                if (null) {
                    u8(0);
                    break;
                }
                const double d = v.toDouble();
                quint64 bits;
                // The double's IEEE bits go out as a little-endian 64-bit integer.
                std::memcpy(&bits, &d, 8);
                u8(8);
                u64(bits);
                break;
            }
            case Kind::Decimal: {
                if (null) {
                    u8(0);
                    break;
                }
                const double d = v.toDouble();
                // -12.345 at scale 3 gives magnitude 12345 with sign byte 0, and 2.5 at scale 1
                // gives 25 with sign 1. A negative value that rounds to 0 goes out as positive
                // zero.
                const quint64 mag = quint64(std::llround(std::fabs(d) * std::pow(10.0, scales.at(c))));
                u8(17);
                u8(d < 0 && mag != 0 ? 0 : 1);
                u64(mag);
                // The upper 8 magnitude bytes stay zero: decimalScale allows at most 1e12 at scale
                // 6, so the magnitude is at most 1e18, which fits 64 bits.
                u64(0);
                break;
            }
            case Kind::DateTime: {
                // A cell that doesn't convert to a valid QDateTime goes out as null rather than as
                // a made-up date.
                if (null || !v.toDateTime().isValid()) {
                    u8(0);
                    break;
                }
                const DateTimeParts p = dateTimeParts(v.toDateTime());
                u8(8);
                u32(quint32(p.days));
                u32(p.ticks);
                break;
            }
            case Kind::Binary: {
                if (null) {
                    u16(0xFFFF);
                    break;
                }
                // Cut to 8000 bytes to match the maximum declared in the metadata.
                const QByteArray b = v.toByteArray().left(8000);
                u16(quint16(b.size()));
                m_out.append(b);
                break;
            }
            case Kind::Text: {
                if (null) {
                    u16(0xFFFF);
                    break;
                }
                // Cutting at 4000 characters keeps the length within the declared 8000 bytes;
                // before 7.2 longer texts lose their tail here.
                const QByteArray b = utf16(v.toString().left(kMaxNChars));
                u16(quint16(b.size()));
                m_out.append(b);
                break;
            }
            case Kind::LongText: {
                // Partially length-prefixed: total length, chunks, a zero chunk.
                if (null) {
                    // An all-ones total length marks a null value, with no chunks following.
                    u64(~quint64(0));
                    break;
                }
                const QByteArray b = utf16(v.toString());
                // The total length is followed by the whole text as one chunk and a zero-length
                // chunk that ends the value. An empty text gets total 0 and only the terminator.
                u64(quint64(b.size()));
                if (!b.isEmpty()) {
                    u32(quint32(b.size()));
                    m_out.append(b);
                }
                u32(0);
                break;
            }
            }
        }
    }
}

// token lets a caller write another token with the same layout; the default is the one the header
// declares.
void Writer::done(quint16 status, quint64 rows, quint8 token)
{
    u8(token);
    u16(status);
    u16(0xC1); // the current command: SELECT (the driver does not read it)
    // The row count is 8 bytes from 7.2 on and 4 before, so on older versions counts above
    // 4,294,967,295 are cut.
    if (m_v.atLeast72())
        u64(rows);
    else
        u32(quint32(rows));
}

} // namespace tds
