#pragma once
// The terminal's own network address, which binds it to its machines in the
// equipment master (B_EQUIPMENT.ip_address / ipaddress).
//
// gfGetLocalIP: the configured address when a site set one (conf.ini,
// [TERMINAL] TERMINALIP), as it stands and without asking the resolver: a
// panel with several network cards, or a machine running the demo plant,
// names the address its machines are registered under. Otherwise the host
// name, resolved by the system resolver; the result is
// the dotted text of the last IPv4 address of that list. Loopback addresses
// are skipped (Debian resolves the host name to 127.0.1.1, and no equipment
// is ever registered under a loopback address); when the list holds nothing
// else, the last non-loopback IPv4 address of the network interfaces is
// taken. Failures show "Windows Sockets Error <code>" (no host name) or
// "Winsock.dll is not responding." (no address for it) and give empty text.

#include <QList>
#include <QString>

#include <optional>

namespace vel::db {

// Where gfGetLocalIP gets its facts; tests install their own.
class HostResolver {
public:
    virtual ~HostResolver() = default;
    // The local host name; nullopt with the system's error code on failure.
    virtual std::optional<QString> localHostName(int &errorCode) = 0;
    // The IPv4 addresses of `hostName` in the resolver's order (host byte
    // order); nullopt when the lookup returns nothing.
    virtual std::optional<QList<quint32>> addressesOf(const QString &hostName) = 0;
    // The IPv4 addresses of the machine's network interfaces, in the
    // system's order (host byte order).
    virtual QList<quint32> interfaceAddresses() = 0;
};

// Installs `resolver` (not owned); nullptr restores the system resolver.
void setHostResolver(HostResolver *resolver);
HostResolver &hostResolver();

// The configured address gfGetLocalIP answers; empty (the default) lets the
// resolver answer. The start-up sets it from conf.ini.
void setConfiguredAddress(const QString &address);
QString configuredAddress();

// Dotted decimal text of an IPv4 address given in host byte order.
QString dottedQuad(quint32 address);
// The reverse, strictly: four decimal numbers 0..255 joined by full stops,
// without blanks, signs or leading zeros ("010" could be read as octal), so
// that the text is the one dottedQuad writes; nullopt for anything else.
std::optional<quint32> parseDottedQuad(const QString &text);
bool isLoopback(quint32 address);

} // namespace vel::db

QString gfGetLocalIP();
