/*
 * Works out the terminal's own IPv4 address as dotted text. A replaceable HostResolver supplies
 * the facts; the default one wraps gethostname, gethostbyname_r and Qt's interface list.
 * gfGetLocalIP first returns any configured address; otherwise it resolves the host name, takes
 * the last non-loopback address of that list, then the last non-loopback interface address, and
 * finally the resolver's last address. The resolver pointer and the configured text are
 * module-level state shared by every call.
 */
#include "localip.h"

#include "common/apptitle.h"
#include "common/messagebox.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QStringList>
#include <QVarLengthArray>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

namespace vel::db {
namespace {

class SystemResolver : public HostResolver {
public:
    std::optional<QString> localHostName(int &errorCode) override
    {
        // The buffer starts zeroed and one byte is held back, so the name stays terminated even
        // when gethostname truncates it.
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0) {
            errorCode = errno;
            return std::nullopt;
        }
        return QString::fromLocal8Bit(name);
    }

    std::optional<QList<quint32>> addressesOf(const QString &hostName) override
    {
        // gethostbyname_r keeps the host entry's own order of addresses,
        // which getaddrinfo's address sorting would not.
        const QByteArray name = hostName.toLocal8Bit();
        hostent entry{};
        hostent *found = nullptr;
        int herr = 0;
        QVarLengthArray<char, 2048> buffer(2048);
        // On ERANGE the buffer doubles: 2048, 4096, and so on up to 1048576, where the loop stops
        // and that call's result stands.
        while (::gethostbyname_r(name.constData(), &entry, buffer.data(), size_t(buffer.size()), &found, &herr)
                   == ERANGE
               && buffer.size() < (1 << 20))
            buffer.resize(buffer.size() * 2);
        // Only IPv4 entries with four-byte addresses and at least one address pass; anything else
        // yields nullopt, and the caller reports that no address was found.
        if (!found || found->h_addrtype != AF_INET || found->h_length != 4 || !found->h_addr_list
            || !found->h_addr_list[0])
            return std::nullopt;
        QList<quint32> out;
        for (char **p = found->h_addr_list; *p; ++p) {
            in_addr a{};
            std::memcpy(&a, *p, sizeof a);
            out.append(ntohl(a.s_addr));
        }
        return out;
    }

    QList<quint32> interfaceAddresses() override
    {
        QList<quint32> out;
        const QList<QHostAddress> all = QNetworkInterface::allAddresses();
        for (const QHostAddress &a : all) {
            bool ok = false;
            const quint32 v4 = a.toIPv4Address(&ok);
            // toIPv4Address also accepts IPv4-mapped IPv6 addresses; the protocol check keeps only
            // true IPv4 entries.
            if (ok && a.protocol() == QAbstractSocket::IPv4Protocol)
                out.append(v4);
        }
        return out;
    }
};

SystemResolver systemResolver;
HostResolver *current = &systemResolver;

QString &configured()
{
    static QString address;
    return address;
}

} // namespace

// The resolver is not owned, so it must outlive its installation; nullptr falls back to the system
// resolver.
void setHostResolver(HostResolver *resolver) { current = resolver ? resolver : &systemResolver; }
HostResolver &hostResolver() { return *current; }

void setConfiguredAddress(const QString &address) { configured() = address; }
QString configuredAddress() { return configured(); }

QString dottedQuad(quint32 a)
{
    return QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 0xFF).arg((a >> 8) & 0xFF).arg(a & 0xFF);
}

std::optional<quint32> parseDottedQuad(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    quint32 address = 0;
    for (const QString &part : parts) {
        // Rejects "", "1234" and "01"; a lone "0" passes.
        if (part.isEmpty() || part.size() > 3 || (part.size() > 1 && part.startsWith(QLatin1Char('0'))))
            return std::nullopt;
        uint value = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            value = value * 10 + uint(c.unicode() - u'0');
        }
        if (value > 255)
            return std::nullopt;
        address = (address << 8) | value;
    }
    return address;
}

bool isLoopback(quint32 a) { return (a >> 24) == 127; }

} // namespace vel::db

QString gfGetLocalIP()
{
    using namespace vel::db;
    // A configured address is returned exactly as stored, without parsing or lookup.
    if (const QString own = configuredAddress(); !own.isEmpty())
        return own;
    HostResolver &r = hostResolver();

    int code = 0;
    const std::optional<QString> name = r.localHostName(code);
    if (!name) {
        vel::gfMsgBox(QStringLiteral("Windows Sockets Error ") + QString::number(code), vel::MsgButtons::Ok,
                      vel::MsgIcon::None, vel::appTitle());
        return QString();
    }

    const std::optional<QList<quint32>> list = r.addressesOf(name->trimmed());
    if (!list || list->isEmpty()) {
        vel::gfMsgBox(QStringLiteral("Winsock.dll is not responding."), vel::MsgButtons::Ok, vel::MsgIcon::None,
                      vel::appTitle());
        return QString();
    }

    for (qsizetype i = list->size() - 1; i >= 0; --i)
        if (!isLoopback(list->at(i)))
            return dottedQuad(list->at(i));

    // The host name resolves to loopback only: the address the machines are
    // registered under is the one of the network interfaces.
    const QList<quint32> interfaces = r.interfaceAddresses();
    // The interfaces are scanned the same way, last first.
    for (qsizetype i = interfaces.size() - 1; i >= 0; --i)
        if (!isLoopback(interfaces.at(i)))
            return dottedQuad(interfaces.at(i));

    // No network at all: the resolver's own answer, as it stands.
    return dottedQuad(list->last());
}
