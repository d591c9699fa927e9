/*
 * Wraps a QSerialPort so the station's devices get exclusive, configurable serial lines. The line
 * settings live in members, and applySettings pushes them to the QSerialPort after every setter,
 * before open and after loading. open() resolves the configured name to a device path, opens it
 * and takes a non-blocking flock, so another opener of this class, or isAvailable(), sees the port
 * as busy. Incoming bytes go from readyRead into receive(), which re-emits each chunk and also
 * appends it to a bounded buffer that read() drains. storeSettings and loadSettings translate
 * enumerations through the name tables below by index.
 */
#include "platform/io/serial_port.h"

#include "platform/io/port_name_mapping.h"

#include <QFile>
#include <QSerialPort>
#include <QSettings>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace korva::io {

namespace {

// Received bytes kept for read() when nobody takes them: enough for several scale frames.
constexpr qsizetype unreadLimit = 4096;

// Names of the settings in the settings file, in the order of their enumerations.
constexpr const char *parityNames[] = {"None", "Even", "Odd", "Mark", "Space"};
// Same rule as parityNames: index i must name the enumerator whose value is i, so store and load
// round-trip.
constexpr const char *flowNames[] = {"None", "Hardware", "Software"};
// "1.5" is index 1 and matches StopBits::OneAndHalf.
constexpr const char *stopBitsNames[] = {"1", "1.5", "2"};

// The setting named by `text`; unchanged when no name matches.
template <typename Enum, size_t N>
void fromName(const QString &text, const char *const (&names)[N], Enum &setting)
{
    // Case-insensitive match, for example "even" matches index 1 and yields Parity::Even; the cast
    // relies on the table order matching the enumeration.
    for (size_t i = 0; i < N; ++i) {
        if (text.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) {
            setting = Enum(i);
            return;
        }
    }
}

// 5 to 8 are also the values of QSerialPort's Data5..Data8, so applySettings can cast dataBits_
// directly.
bool validDataBits(int bits)
{
    return bits >= 5 && bits <= 8;
}

// Exclusive use between every opener that asks for it: this program's ports, and the
// availability check. (The serial driver's own exclusive mode does not bind root.)
bool lockExclusively(int fd)
{
    // LOCK_NB makes this fail at once instead of waiting when another descriptor holds the lock;
    // the lock lasts until that descriptor is closed.
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

}  // namespace

// The QString is kept so message() returns the original text without a round trip through
// std::string.
SerialPortError::SerialPortError(const QString &message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

// The QSerialPort is owned through the unique_ptr, not as a Qt child.
SerialPort::SerialPort(QObject *parent)
    : QObject(parent), serial_(std::make_unique<QSerialPort>())
{
    // Every chunk the driver delivers passes through receive(), which fills unread_ and emits
    // dataReceived.
    connect(serial_.get(), &QSerialPort::readyRead, this, &SerialPort::receive);
    connect(serial_.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A device that went away (unplugged adapter, closed terminal) is closed, so that
        // its dead descriptor does not keep waking the event loop.
        if (error == QSerialPort::ResourceError)
            close();
    });
}

SerialPort::~SerialPort() = default;

QString SerialPort::devicePath() const
{
    // Resolved on each call, so a changed mapping takes effect at the next open().
    return PortNameMapping::devicePath(port_);
}

void SerialPort::setBaudRate(qint32 rate)
{
    baudRate_ = rate;
    // Called on a closed port too; a refusal is thrown only while the port is open.
    applySettings();
}

void SerialPort::setDataBits(int bits)
{
    // Checked before storing, so dataBits_ always stays within 5..8.
    if (!validDataBits(bits))
        throw SerialPortError(QStringLiteral("Bits de dados inválidos: %1").arg(bits));
    dataBits_ = bits;
    applySettings();
}

void SerialPort::setStopBits(StopBits bits)
{
    stopBits_ = bits;
    applySettings();
}

void SerialPort::setParity(Parity parity)
{
    parity_ = parity;
    applySettings();
}

void SerialPort::setFlowControl(FlowControl flow)
{
    flowControl_ = flow;
    applySettings();
}

void SerialPort::applySettings()
{
    QSerialPort &s = *serial_;
    static constexpr QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::EvenParity, QSerialPort::OddParity,
                                                       QSerialPort::MarkParity, QSerialPort::SpaceParity};
    static constexpr QSerialPort::FlowControl flows[] = {QSerialPort::NoFlowControl, QSerialPort::HardwareControl,
                                                         QSerialPort::SoftwareControl};
    // Linux drivers know one or two stop bits; with the second bit set a UART sends one and
    // a half at five data bits, so 1.5 is asked for that way.
    const QSerialPort::StopBits stop = stopBits_ == StopBits::One ? QSerialPort::OneStop : QSerialPort::TwoStop;
    // Every setting is applied, whichever the driver refuses.
    bool ok = s.setBaudRate(baudRate_);
    // The ok flags are combined with &= rather than &&, so a refused setting does not skip the
    // ones after it.
    ok &= s.setDataBits(QSerialPort::DataBits(dataBits_));
    ok &= s.setParity(parities[int(parity_)]);
    ok &= s.setStopBits(stop);
    ok &= s.setFlowControl(flows[int(flowControl_)]);
    // While the port is closed a refusal is not reported here.
    if (!ok && s.isOpen())
        throw SerialPortError(QStringLiteral("A porta %1 recusou a configuração: %2").arg(port_, s.errorString()));
}

void SerialPort::open()
{
    // Opening an open port changes nothing: settings are not reapplied and unread bytes are kept.
    if (connected())
        return;
    const QString path = devicePath();
    if (path.isEmpty())
        throw SerialPortError(QStringLiteral("Porta serial não informada."));
    QSerialPort &s = *serial_;
    // Name and settings are set before opening, so the device is opened with them.
    s.setPortName(path);
    applySettings();
    if (!s.open(QIODevice::ReadWrite))
        throw SerialPortError(QStringLiteral("Não foi possível abrir a porta %1 (%2): %3").arg(port_, path, s.errorString()));
    // The lock is taken after opening; when another holder has it, the port is closed again so it
    // is not left half-owned.
    if (!lockExclusively(int(s.handle()))) {
        s.close();
        throw SerialPortError(QStringLiteral("A porta %1 (%2) está em uso.").arg(port_, path));
    }
    // Bytes from an earlier session must not be read as new.
    unread_.clear();
}

void SerialPort::close()
{
    // close() also clears unread_ when the port was already closed.
    if (serial_->isOpen())
        serial_->close();  // closing the descriptor drops its lock
    unread_.clear();
}

bool SerialPort::connected() const
{
    return serial_->isOpen();
}

void SerialPort::clearBuffers(bool input, bool output)
{
    // Unread bytes are dropped even when the port is closed.
    if (input)
        unread_.clear();
    if (!serial_->isOpen())
        return;
    if (input && output)
        serial_->clear(QSerialPort::AllDirections);
    else if (input)
        serial_->clear(QSerialPort::Input);
    else if (output)
        serial_->clear(QSerialPort::Output);
    // Whatever the port object still holds is read and thrown away, so it reaches neither unread_
    // nor dataReceived.
    if (input)
        serial_->readAll();  // what the port object had read ahead
}

QByteArray SerialPort::read(qsizetype maxBytes)
{
    // With 10 bytes unread, read(4) returns the first 4 and leaves 6; asking for more than is held
    // returns everything.
    const QByteArray taken = unread_.left(maxBytes);
    unread_.remove(0, taken.size());
    return taken;
}

void SerialPort::write(const QByteArray &data)
{
    if (!connected())
        throw SerialPortError(QStringLiteral("A porta %1 está fechada.").arg(port_));
    // QSerialPort queues the data and sends it later; a short count means it could not even be
    // queued.
    if (serial_->write(data) != data.size())
        throw SerialPortError(QStringLiteral("Falha ao escrever na porta %1: %2").arg(port_, serial_->errorString()));
}

void SerialPort::receive()
{
    const QByteArray data = serial_->readAll();
    // An empty readyRead read leaves the buffer and listeners untouched.
    if (data.isEmpty())
        return;
    unread_ += data;
    // Oldest bytes go first: 4000 held plus 200 received gives 4200, so the first 104 are removed
    // to keep 4096.
    if (unread_.size() > unreadLimit)
        unread_.remove(0, unread_.size() - unreadLimit);
    // Listeners get only the new chunk, not the whole buffer.
    emit dataReceived(data);
}

QString SerialPort::settingsSection() const
{
    // Ports without an objectName all share the "ComPort" section.
    return objectName().isEmpty() ? QStringLiteral("ComPort") : objectName();
}

void SerialPort::storeSettings(const QString &iniFile) const
{
    QSettings ini(iniFile, QSettings::IniFormat);
    ini.beginGroup(settingsSection());
    ini.setValue(QStringLiteral("Port"), port_);
    ini.setValue(QStringLiteral("BaudRate"), QString::number(baudRate_));
    // Enumerations are stored by name through the tables, so they stay readable in the INI file.
    ini.setValue(QStringLiteral("StopBits"), QLatin1String(stopBitsNames[int(stopBits_)]));
    ini.setValue(QStringLiteral("DataBits"), QString::number(dataBits_));
    ini.setValue(QStringLiteral("Parity"), QLatin1String(parityNames[int(parity_)]));
    ini.setValue(QStringLiteral("FlowControl"), QLatin1String(flowNames[int(flowControl_)]));
    ini.endGroup();
    // sync() writes the file now so that status() can report a failure before returning.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw SerialPortError(QStringLiteral("Não foi possível gravar as configurações da porta em %1.").arg(iniFile));
}

void SerialPort::loadSettings(const QString &iniFile)
{
    QSettings ini(iniFile, QSettings::IniFormat);
    ini.beginGroup(settingsSection());
    // Values are trimmed, so "9600 " reads as 9600.
    auto text = [&ini](const char *key) { return ini.value(QLatin1String(key)).toString().trimmed(); };
    // A Port key that is present but empty empties the port name; an absent key keeps it.
    if (ini.contains(QStringLiteral("Port")))
        port_ = text("Port");
    bool ok = false;
    // A value must parse and be positive: "abc" or "0" keeps the current rate.
    if (const int rate = text("BaudRate").toInt(&ok); ok && rate > 0)
        baudRate_ = rate;
    if (const int bits = text("DataBits").toInt(&ok); ok && validDataBits(bits))
        dataBits_ = bits;
    // Unknown names leave the current setting unchanged.
    fromName(text("StopBits"), stopBitsNames, stopBits_);
    fromName(text("Parity"), parityNames, parity_);
    fromName(text("FlowControl"), flowNames, flowControl_);
    // Applies the loaded values at once; this throws if the port is open and the driver refuses
    // them.
    applySettings();
}

bool SerialPort::isAvailable(const QString &portName)
{
    const QString path = PortNameMapping::devicePath(portName);
    if (path.isEmpty())
        return false;
    // O_NONBLOCK keeps the open from waiting on modem lines, and O_NOCTTY keeps the device from
    // becoming the process's controlling terminal.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Closing the descriptor releases a lock it just took, so the check leaves the port free.
    const bool free = lockExclusively(fd);
    ::close(fd);
    return free;
}

}  // namespace korva::io
