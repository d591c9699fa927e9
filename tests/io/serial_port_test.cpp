/*
 * Tests SerialPort over a PseudoTerminal, together with PortNameMapping, which turns names such as
 * COM3 into device paths from a mapping file or built-in defaults. The fixture writes a ports.ini
 * that maps com3 to the pseudo-terminal and COM9 to a missing path. It clears the mapping on
 * teardown so later tests fall back to the defaults. Cases cover exclusive opening, bytes in both
 * directions, clearing buffers, splitters attached to a port, and storing settings per port in an
 * INI file.
 */
#include "platform/io/packet_splitter.h"
#include "platform/io/port_name_mapping.h"
#include "platform/io/pseudo_terminal.h"
#include "platform/io/serial_port.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace korva::io;
using namespace std::chrono_literals;

namespace {

// Far beyond any busy machine: only a real fault reaches it, and the test then fails.
constexpr int kBoundMs = 30000;

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile f(dir.filePath(QStringLiteral("ports.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The key is written as "com3" and later looked up as "COM3", so the lookup must ignore
        // letter case.
        f.write("[ports]\ncom3=" + QFile::encodeName(line.devicePath()) + "\nCOM9=/nao/existe\n");
        f.close();
        PortNameMapping::setMappingFile(f.fileName());
    }
    // Clearing the mapping file keeps this fixture's mapping from reaching other tests.
    void TearDown() override { PortNameMapping::setMappingFile({}); }

    QTemporaryDir dir;
    PseudoTerminal line;
};

}  // namespace

TEST(PortNameMappingTest, DefaultsWithoutAMappingFile)
{
    PortNameMapping::setMappingFile(QStringLiteral("/nao/existe.ini"));
    // With no mapping entry, COMn becomes /dev/ttySn-1 and LPTn becomes /dev/lpn-1, so COM20 gives
    // /dev/ttyS19. Full paths pass through unchanged, bare tty names gain /dev/, and a blank name
    // gives an empty path.
    EXPECT_EQ(PortNameMapping::devicePath(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(PortNameMapping::devicePath(QStringLiteral("com20")), QStringLiteral("/dev/ttyS19"));
    EXPECT_EQ(PortNameMapping::devicePath(QStringLiteral("LPT1")), QStringLiteral("/dev/lp0"));
    EXPECT_EQ(PortNameMapping::devicePath(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(PortNameMapping::devicePath(QStringLiteral("ttyACM0")), QStringLiteral("/dev/ttyACM0"));
    EXPECT_EQ(PortNameMapping::devicePath(QStringLiteral("  ")), QString());
    PortNameMapping::setMappingFile({});
}

TEST_F(SerialPortTest, MappedNamesOpenTheirDeviceForExclusiveUse)
{
    EXPECT_EQ(PortNameMapping::devicePath(QStringLiteral("COM3")), line.devicePath());
    EXPECT_TRUE(SerialPort::isAvailable(QStringLiteral("COM3")));
    EXPECT_FALSE(SerialPort::isAvailable(QStringLiteral("COM9")));

    SerialPort first;
    first.setPort(QStringLiteral("COM3"));
    first.open();
    EXPECT_TRUE(first.connected());
    // Once a port is open it no longer counts as available.
    EXPECT_FALSE(SerialPort::isAvailable(QStringLiteral("COM3")));

    SerialPort second;
    second.setPort(line.devicePath());  // the same device under its path
    // Exclusivity follows the device, so opening it by its path is refused while first holds it
    // through COM3.
    EXPECT_THROW(second.open(), SerialPortError);
    first.close();
    EXPECT_NO_THROW(second.open());

    SerialPort missing;
    missing.setPort(QStringLiteral("COM9"));
    EXPECT_THROW(missing.open(), SerialPortError);
    SerialPort unnamed;
    EXPECT_THROW(unnamed.open(), SerialPortError);
}

TEST_F(SerialPortTest, BytesGoBothWaysAndBuffersClear)
{
    SerialPort port;
    port.setPort(QStringLiteral("COM3"));
    port.open();
    QSignalSpy received(&port, &SerialPort::dataReceived);
    line.write("abc");
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.bytesAvailable() == 3; }, kBoundMs));
    // The three bytes raise dataReceived exactly once.
    EXPECT_EQ(received.size(), 1);
    EXPECT_EQ(port.read(2), QByteArray("ab"));
    // Both buffers are cleared, so the unread "c" is gone.
    port.clearBuffers(true, true);
    EXPECT_EQ(port.bytesAvailable(), 0);

    port.write("200: OK\r");
    EXPECT_TRUE(QTest::qWaitFor([&] { return port.connected(); }, kBoundMs));
    QByteArray sent;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Each read waits up to 10 ms and the bytes are gathered until all 8 sent bytes have
        // arrived.
        sent += line.read(10ms);
        return sent.size() >= 8;
    }, kBoundMs));
    EXPECT_EQ(sent, QByteArray("200: OK\r"));
    port.close();
    // Writing to a closed port throws SerialPortError.
    EXPECT_THROW(port.write("x"), SerialPortError);
}

TEST_F(SerialPortTest, AttachedSplittersSeeTheBytesThatReadAlsoGets)
{
    SerialPort port;
    port.setPort(QStringLiteral("COM3"));
    PacketSplitter splitter;
    splitter.setComPort(&port);
    splitter.setStopString("\r");
    QSignalSpy packets(&splitter, &PacketSplitter::packet);
    port.open();
    line.write("E 1.000\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return packets.size() == 1; }, kBoundMs));
    // The splitter sees the bytes without taking them: read still returns the whole frame, stop
    // string included.
    EXPECT_EQ(port.read(1024), QByteArray("E 1.000\r"));
    splitter.setComPort(nullptr);
    line.write("E 2.000\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.bytesAvailable() > 0; }, kBoundMs));
    // After detaching, bytes still reach the port, but the splitter emits nothing more.
    EXPECT_EQ(packets.size(), 1);
}

TEST_F(SerialPortTest, SettingsAreStoredPerPortAndLoadedBack)
{
    const QString ini = dir.filePath(QStringLiteral("PORT.INI"));
    SerialPort scale;
    // The object name selects the INI section, so two ports can share PORT.INI without overwriting
    // each other.
    scale.setObjectName(QStringLiteral("ComPortBalanca"));
    scale.setPort(QStringLiteral("COM3"));
    scale.setBaudRate(19200);
    scale.setDataBits(7);
    scale.setStopBits(StopBits::OneAndHalf);
    scale.setParity(Parity::Odd);
    scale.setFlowControl(FlowControl::Hardware);
    scale.storeSettings(ini);
    SerialPort reader;
    reader.setObjectName(QStringLiteral("ComPortLeitor"));
    reader.setPort(QStringLiteral("COM4"));
    reader.storeSettings(ini);

    SerialPort loaded;
    loaded.setObjectName(QStringLiteral("ComPortBalanca"));
    // Only the object name is set before loading; every value below comes from the ComPortBalanca
    // section.
    loaded.loadSettings(ini);
    EXPECT_EQ(loaded.port(), QStringLiteral("COM3"));
    EXPECT_EQ(loaded.baudRate(), 19200);
    EXPECT_EQ(loaded.dataBits(), 7);
    EXPECT_EQ(loaded.stopBits(), StopBits::OneAndHalf);
    EXPECT_EQ(loaded.parity(), Parity::Odd);
    EXPECT_EQ(loaded.flowControl(), FlowControl::Hardware);
    loaded.open();  // settings a pseudo-terminal takes, 1.5 stop bits included
    EXPECT_TRUE(loaded.connected());

    // Values that make no sense leave the setting as it was; a section of its own is read.
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\n[Outra]\nBaudRate=rapido\nDataBits=12\nParity=Talvez\n");
    f.close();
    SerialPort other;
    other.setObjectName(QStringLiteral("Outra"));
    other.setBaudRate(2400);
    other.loadSettings(ini);
    // BaudRate, DataBits and Parity can't be used, so 2400, the default 8 and None stay. The
    // section has no port, so the port stays empty.
    EXPECT_EQ(other.baudRate(), 2400);
    EXPECT_EQ(other.dataBits(), 8);
    EXPECT_EQ(other.parity(), Parity::None);
    EXPECT_EQ(other.port(), QString());

    // A folder that cannot be: its parent is a file.
    EXPECT_THROW(scale.storeSettings(dir.filePath(QStringLiteral("ports.ini/PORT.INI"))), SerialPortError);
}
