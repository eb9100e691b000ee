/*
 * Sends a label over a serial port. sendLabel reads the settings text with parseSerialSettings,
 * then gets a port from the factory set by setLabelPortFactory, or else a SerialLabelPort. It
 * opens the port, writes each line and closes it on every path once a port exists. SerialLabelPort
 * wraps one QSerialPort and turns each write into a wait bounded by the timeout.
 */
#include "labelport.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSerialPort>

namespace vel::reports {

namespace {

class SerialLabelPort : public LabelPort {
public:
    bool open(const QString &device, const SerialSettings &s) override
    {
        m_port.setPortName(device);
        if (!m_port.open(QIODevice::WriteOnly))
            return false;
        // The chain stops at the first setting the port refuses and returns false with the port
        // still open; sendLabel's close still runs. DataBits takes the count directly because the
        // parser allows only 5 to 8.
        return m_port.setBaudRate(s.baudRate) && m_port.setParity(parity(s.parity))
            && m_port.setDataBits(QSerialPort::DataBits(s.dataBits))
            && m_port.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop)
            && m_port.setFlowControl(QSerialPort::NoFlowControl);
    }

    bool write(const QByteArray &bytes, int timeoutMs) override
    {
        if (!m_port.isOpen() || m_port.write(bytes) != bytes.size())
            return false;
        const QDeadlineTimer deadline(timeoutMs);
        // Each wait gets only what remains of the one deadline. With 5000 ms and 1200 spent, the
        // next wait may take 3800.
        while (m_port.bytesToWrite() > 0)
            if (deadline.hasExpired() || !m_port.waitForBytesWritten(int(deadline.remainingTime())))
                return false;
        return m_port.error() == QSerialPort::NoError;
    }

    bool close() override
    {
        if (!m_port.isOpen())
            return true;
        // Clearing first makes the result reflect only the close.
        m_port.clearError();
        m_port.close();
        return m_port.error() == QSerialPort::NoError;
    }

private:
    // Takes the lower-case letter the parser stores; 'n' and any other letter give no parity.
    static QSerialPort::Parity parity(char p)
    {
        switch (p) {
        case 'e': return QSerialPort::EvenParity;
        case 'o': return QSerialPort::OddParity;
        case 'm': return QSerialPort::MarkParity;
        case 's': return QSerialPort::SpaceParity;
        default: return QSerialPort::NoParity;
        }
    }

    QSerialPort m_port;
};

LabelPortFactory &factory()
{
    static LabelPortFactory f;
    return f;
}

} // namespace

std::optional<SerialSettings> parseSerialSettings(const QString &text)
{
    // Example: " 9600, N, 8, 1" loses its blanks and matches as 9600, 'n', 8 data bits and 1 stop
    // bit. "96,n,8,1" fails, because the speed needs 3 to 7 digits.
    static const QRegularExpression form(QStringLiteral("^([1-9][0-9]{2,6}),([neoms]),([5-8]),([12])$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(QString(text).remove(QLatin1Char(' ')));
    if (!m.hasMatch())
        return std::nullopt;
    SerialSettings s;
    s.baudRate = m.captured(1).toInt();
    s.parity = m.captured(2).toLower().at(0).toLatin1();
    s.dataBits = m.captured(3).toInt();
    s.stopBits = m.captured(4).toInt();
    return s;
}

std::unique_ptr<LabelPort> makeSerialLabelPort() { return std::make_unique<SerialLabelPort>(); }

void setLabelPortFactory(LabelPortFactory f) { factory() = std::move(f); }

bool sendLabel(const QString &device, const QString &settings, const QList<QByteArray> &lines)
{
    const std::optional<SerialSettings> s = parseSerialSettings(settings);
    if (device.isEmpty() || !s)
        return false;
    // An empty factory falls back to the serial port. A factory that returns null fails before
    // anything is opened.
    std::unique_ptr<LabelPort> port = factory() ? factory()() : makeSerialLabelPort();
    if (!port)
        return false;
    bool ok = port->open(device, *s);
    for (qsizetype i = 0; ok && i < lines.size(); ++i)
        ok = port->write(lines.at(i), kLabelWriteTimeoutMs);
    // Closed whatever happened above; a failed close fails the label too.
    const bool closed = port->close();
    return ok && closed;
}

} // namespace vel::reports
