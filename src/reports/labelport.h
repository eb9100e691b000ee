#pragma once
// The label printer's serial port, opened for one label and closed again on
// every path: a port left open after a failure would refuse every later
// label. Each line of a label is one write, waited for until the port has
// taken it (at most kLabelWriteTimeoutMs); no flow control.
//
// The port sits behind LabelPort so that tests can put a failing one in its
// place (setLabelPortFactory).

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vel::reports {

inline constexpr int kLabelWriteTimeoutMs = 5000;

// "speed,parity,bits,stop" as [TERMINAL] LABELSETTINGS holds it: a whole
// speed, parity n (none), e, o, m (mark) or s (space), 5 to 8 data bits,
// 1 or 2 stop bits; any case, blanks ignored.
struct SerialSettings {
    qint32 baudRate = 9600;
    char parity = 'n';
    int dataBits = 8;
    int stopBits = 1;
};
std::optional<SerialSettings> parseSerialSettings(const QString &text);

class LabelPort {
public:
    virtual ~LabelPort() = default;
    // Opens `device` for writing with `settings`.
    virtual bool open(const QString &device, const SerialSettings &settings) = 0;
    // Writes `bytes` whole and waits until the port has taken them.
    virtual bool write(const QByteArray &bytes, int timeoutMs) = 0;
    // Closes the port (harmless when it is not open); false when closing failed.
    virtual bool close() = 0;
};

// The port on the serial device (QSerialPort).
std::unique_ptr<LabelPort> makeSerialLabelPort();

// What sendLabel opens its port with; an empty factory restores
// makeSerialLabelPort.
using LabelPortFactory = std::function<std::unique_ptr<LabelPort>()>;
void setLabelPortFactory(LabelPortFactory factory);

// Opens `device` with `settings` (LABELSETTINGS), writes `lines` one write
// each, and closes the port, also after any failure. True when the port
// opened, took every line and closed. An empty device or settings that
// cannot be read fail before anything is opened.
bool sendLabel(const QString &device, const QString &settings, const QList<QByteArray> &lines);

} // namespace vel::reports
