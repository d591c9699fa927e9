// The PLC simulator as the station reaches it: through WTClient.so, loaded with dlopen and
// called by its entry points, with the simulator on a thread of its own (the library
// blocks its caller while it waits for the tag server).
#include "korva/wtclient.h"
#include "plc_simulator.h"
#include "simulator_thread.h"

#include "../support/dead_port.h"

#include <QDateTime>
#include <QTcpServer>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace korva::sim;
using namespace std::chrono_literals;

namespace {

// The library's entry points, taken by name as the station takes them.
struct WtClient {
    // Loads the library with RTLD_NOW, so any symbol it cannot resolve fails here rather than on a
    // first call. Each take() throws when an entry point is absent, so a test never starts with a
    // null function pointer.
    WtClient()
    {
        handle = ::dlopen(WTCLIENT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw std::runtime_error(::dlerror());
        take(ConnectOPC, "ConnectOPC");
        take(AddOPCGroup, "AddOPCGroup");
        take(NumberOfOPCItems, "NumberOfOPCItems");
        take(GetOPCItemName, "GetOPCItemName");
        take(AddOPCItem, "AddOPCItem");
        take(ReadOPCItem, "ReadOPCItem");
        take(ConvertFileTimeToVBDate, "ConvertFileTimeToVBDate");
        take(WriteOPCItem, "WriteOPCItem");
        take(RemoveOPCItem, "RemoveOPCItem");
        take(RemoveOPCGroup, "RemoveOPCGroup");
        take(DisconnectOPC, "DisconnectOPC");
        take(LastOPCError, "LastOPCError");
    }
    // Every entry point belongs to the loaded library and stops being valid once it is closed, so
    // a WtClient must outlive each call made through it.
    ~WtClient() { ::dlclose(handle); }

    // F is deduced from the member it fills, so the dlsym result is cast to that member's own
    // function-pointer type; a missing name throws with the name in the message.
    template <typename F>
    void take(F &f, const char *name)
    {
        f = reinterpret_cast<F>(::dlsym(handle, name));
        if (!f)
            throw std::runtime_error(std::string("sem ") + name);
    }

    // The value of an item as the station takes it: its text.
    std::string text(int32_t connection, int32_t group, int32_t item, int32_t *quality = nullptr)
    {
        // The variant and time are zeroed, so when the library writes no text the result is an
        // empty string; the tests read "" as a failed read.
        OpcVariant v{};
        OpcFileTime t{};
        // The quality starts at -1 and is handed to the caller exactly as the library left it.
        int32_t q = -1;
        ReadOPCItem(connection, group, item, &v, &t, &q);
        if (quality)
            *quality = q;
        return v.text;
    }
    // Values are always written as text; snprintf cuts an over-long text to the buffer and still
    // ends it with a NUL. The tests read 0 as success and -1 as failure.
    int32_t write(int32_t connection, int32_t group, int32_t item, const char *text)
    {
        OpcVariant v{};
        v.kind = OPC_VARIANT_TEXT;
        std::snprintf(v.text, sizeof v.text, "%s", text);
        return WriteOPCItem(connection, group, item, &v, 0);
    }

    void *handle = nullptr;
    ConnectOPCFn ConnectOPC;
    AddOPCGroupFn AddOPCGroup;
    NumberOfOPCItemsFn NumberOfOPCItems;
    GetOPCItemNameFn GetOPCItemName;
    AddOPCItemFn AddOPCItem;
    ReadOPCItemFn ReadOPCItem;
    ConvertFileTimeToVBDateFn ConvertFileTimeToVBDate;
    WriteOPCItemFn WriteOPCItem;
    RemoveOPCItemFn RemoveOPCItem;
    RemoveOPCGroupFn RemoveOPCGroup;
    DisconnectOPCFn DisconnectOPC;
    LastOPCErrorFn LastOPCError;
};

std::unique_ptr<SimulatorThread> plcPlaying(const QString &script, quint16 port = 0)
{
    // The lambda copies script and port, so it does not refer back to this call's arguments.
    return std::make_unique<SimulatorThread>([script, port] {
        PlcSimulator::Options o;
        // A port of 0 is passed on as is; portOf asks the simulator which port it actually has.
        o.port = port;
        auto plc = std::make_unique<PlcSimulator>(o);
        plc->setScript(parseScript(script));
        return plc;
    });
}

quint16 portOf(SimulatorThread &plc)
{
    // Runs the lambda through the SimulatorThread and returns its result; the cast holds because
    // plcPlaying builds only PlcSimulator instances.
    return plc.run<quint16>([](Simulator &s) { return static_cast<PlcSimulator &>(s).port(); });
}

// A connection with the station's items: the write tag, the identifier tag, 32 data tags.
struct StationItems {
    // The station's items are added in a fixed order: DSR, DTR, then Dados[0] to Dados[31]. The
    // tests rely on this order when they look names up by index: index 2 is Dados[0] and index 33
    // is Dados[31].
    StationItems(WtClient &opc, quint16 port) : opc(opc)
    {
        const std::string server = "127.0.0.1:" + std::to_string(port);
        connection = opc.ConnectOPC("", server.c_str(), -1);
        int32_t rate = 0;
        float deadBand = 0;
        group = opc.AddOPCGroup(connection, "", &rate, &deadBand);
        dsr = opc.AddOPCItem(connection, group, "Esteira.DSR");
        dtr = opc.AddOPCItem(connection, group, "Esteira.DTR");
        for (int i = 0; i < 32; ++i)
            data[i] = opc.AddOPCItem(connection, group, ("Esteira.Dados[" + std::to_string(i) + "]").c_str());
    }

    // The record string, one character per non-empty data tag.
    std::string record()
    {
        // Each non-empty data tag holds a decimal character code, and std::stoi turns it into one
        // character, so a tag holding text such as "X" makes stoi throw. Empty tags are skipped,
        // so a shorter record leaves its last tags empty.
        std::string r;
        for (const int32_t item : data) {
            if (const std::string t = opc.text(connection, group, item); !t.empty())
                r += char(std::stoi(t));
        }
        return r;
    }

    // A reference only: the WtClient must outlive this object.
    WtClient &opc;
    int32_t connection, group, dsr, dtr;
    int32_t data[32];
};

}  // namespace

// The handshake for each box runs: the station writes DSR=1 (ready), the PLC shows the box and
// journals Sent, DTR reads 1, then the station writes DSR=0 and DTR=0 and the PLC journals
// Received.
TEST(PlcSimulatorTest, TheHandshakeMovesTheTagsBoxAfterBox)
{
    auto plc = plcPlaying(QStringLiteral("caixa produto=12345 etiqueta=123456 pecas=12 peso=10,25\n"
                                         "caixa produto=12345 etiqueta=123457 pecas=11 peso=100\n"));
    WtClient opc;
    StationItems station(opc, portOf(*plc));
    ASSERT_GT(station.connection, 0) << opc.LastOPCError();
    ASSERT_GT(station.group, 0);
    ASSERT_GT(station.dsr, 0);
    for (const int32_t item : station.data)
        ASSERT_GT(item, 0) << opc.LastOPCError();
    // 34 items: DSR, DTR and the 32 data tags.
    ASSERT_EQ(opc.NumberOfOPCItems(station.connection), 34);
    char name[101];
    // The buffer length of 100 leaves the 101st byte of the array for the terminator.
    ASSERT_EQ(opc.GetOPCItemName(station.connection, 33, name, 100), 0);
    EXPECT_STREQ(name, "Esteira.Dados[31]");

    int32_t quality = -1;
    EXPECT_EQ(opc.text(station.connection, station.group, station.dtr, &quality), "0");
    EXPECT_EQ(quality, OPC_QUALITY_GOOD);
    // DSR has not been raised yet, so no box may be shown at this point.
    EXPECT_EQ(plc->journal().count(SimEvent::Kind::Sent), 0) << "a box shown before the station was ready";

    // The records encode the script's fields: product 12345 padded to nine digits, label padded to
    // ten, pieces at offset 22, and weight 10,25 kg written as 10250 before the final 'g'.
    const std::string expected[] = {"0000123450000123456R1012%10250g", "0000123450000123457R1011%100000g"};
    for (int box = 0; box < 2; ++box) {
        ASSERT_EQ(opc.write(station.connection, station.group, station.dsr, "1"), 0) << opc.LastOPCError();  // ready
        // Journal counts add up over the whole test, so box n waits for n Sent events in total.
        ASSERT_TRUE(plc->journal().waitFor(SimEvent::Kind::Sent, box + 1, 30s));
        EXPECT_EQ(opc.text(station.connection, station.group, station.dtr), "1");
        EXPECT_EQ(station.record(), expected[box]);
        EXPECT_EQ(opc.write(station.connection, station.group, station.dsr, "0"), 0);  // busy
        EXPECT_EQ(opc.write(station.connection, station.group, station.dtr, "0"), 0);  // taken
        // Waiting for Received before the loop raises DSR again keeps each journal count equal to
        // the box number.
        ASSERT_TRUE(plc->journal().waitFor(SimEvent::Kind::Received, box + 1, 30s));
    }
    EXPECT_EQ(plc->journal().texts(SimEvent::Kind::Received),
              (QStringList{QStringLiteral("Esteira.DTR = 0"), QStringLiteral("Esteira.DTR = 0")}));
    // For each box the state log holds DSR=1, DSR=0 and DTR=0, in the order the station wrote
    // them.
    EXPECT_EQ(plc->journal().texts(SimEvent::Kind::State),
              (QStringList{QStringLiteral("Esteira.DSR = 1"), QStringLiteral("Esteira.DSR = 0"), QStringLiteral("Esteira.DTR = 0"),
                           QStringLiteral("Esteira.DSR = 1"), QStringLiteral("Esteira.DSR = 0"),
                           QStringLiteral("Esteira.DTR = 0")}));

    // The station stops: items, group and connection go; a second disconnect does nothing.
    for (const int32_t item : station.data)
        EXPECT_EQ(opc.RemoveOPCItem(station.connection, station.group, item), 0);
    EXPECT_EQ(opc.RemoveOPCGroup(station.connection, station.group), 0);
    EXPECT_EQ(opc.DisconnectOPC(station.connection), 0);
    // The handle is already closed, so the second disconnect fails with -1.
    EXPECT_EQ(opc.DisconnectOPC(station.connection), -1);
    // Once the connection is closed, a read gives empty text with bad quality.
    EXPECT_EQ(opc.text(station.connection, station.group, station.dtr, &quality), "");
    EXPECT_EQ(quality, OPC_QUALITY_BAD);
}

// The script's first step is a fault: the shown box carries "X" in its first data tag. The station
// raises DSR again without clearing DTR, so the PLC withdraws that box and shows the next one.
TEST(PlcSimulatorTest, ABoxWithAnUnreadableTagIsWithdrawnWhenTheStationIsReadyAgain)
{
    auto plc = plcPlaying(QStringLiteral("falha tag-invalida\ncaixa produto=1 etiqueta=2 pecas=3 peso=4\n"));
    WtClient opc;
    StationItems station(opc, portOf(*plc));
    ASSERT_EQ(opc.write(station.connection, station.group, station.dsr, "1"), 0);
    ASSERT_TRUE(plc->journal().waitFor(SimEvent::Kind::Sent, 1, 30s));
    OpcVariant first{};
    // Read directly rather than through record(), because std::stoi would throw on "X". Null time
    // and quality pointers are passed here.
    opc.ReadOPCItem(station.connection, station.group, station.data[0], &first, nullptr, nullptr);
    EXPECT_EQ(first.kind, OPC_VARIANT_TEXT);
    EXPECT_STREQ(first.text, "X");
    // The station records its error and raises DSR again: the PLC withdraws the box and shows the next.
    ASSERT_EQ(opc.write(station.connection, station.group, station.dsr, "1"), 0);
    ASSERT_TRUE(plc->journal().waitFor(SimEvent::Kind::Sent, 2, 30s));
    EXPECT_EQ(plc->journal().texts(SimEvent::Kind::Received),
              QStringList{QStringLiteral("Esteira.DSR = 1: caixa com tag inválida retirada")});
    // Product 1, label 2, pieces 3 and 4 kg give the same layout, with the weight as 4000.
    EXPECT_EQ(station.record(), "0000000010000000002R1003%4000g");
}

TEST(PlcSimulatorTest, FailuresGiveTheDocumentedResults)
{
    auto plc = plcPlaying({});
    const quint16 port = portOf(*plc);
    WtClient opc;
    StationItems station(opc, port);

    // An item name the server lacks gives -1, with the reason in LastOPCError.
    EXPECT_EQ(opc.AddOPCItem(station.connection, station.group, "Esteira.Nada"), -1);
    EXPECT_NE(std::string(opc.LastOPCError()).find("tag desconhecida"), std::string::npos) << opc.LastOPCError();
    // "sim" is not a value DSR accepts, so the write fails.
    EXPECT_EQ(opc.write(station.connection, station.group, station.dsr, "sim"), -1);
    EXPECT_NE(std::string(opc.LastOPCError()).find("não serve"), std::string::npos) << opc.LastOPCError();
    int32_t quality = -1;
    // An item handle that was never issued reads as empty text with bad quality.
    EXPECT_EQ(opc.text(station.connection, station.group, 999999, &quality), "");
    EXPECT_EQ(quality, OPC_QUALITY_BAD);
    // The buffer starts out non-empty to show that a failed lookup clears it: index 34 is one past
    // the last item.
    char name[8] = "lixo";
    EXPECT_EQ(opc.GetOPCItemName(station.connection, 34, name, sizeof name), -1);
    EXPECT_STREQ(name, "");
    // Index 2 is "Esteira.Dados[0]"; an 8-byte buffer holds 7 characters plus the NUL, which gives
    // "Esteira".
    EXPECT_EQ(opc.GetOPCItemName(station.connection, 2, name, sizeof name), 0);
    EXPECT_STREQ(name, "Esteira") << "cut to the buffer";
    // An unknown connection gives -1 from AddOPCGroup and 0 items; null rate and dead-band
    // pointers are passed here.
    EXPECT_EQ(opc.AddOPCGroup(999999, "", nullptr, nullptr), -1);
    EXPECT_EQ(opc.NumberOfOPCItems(999999), 0);

    const std::string nobody = "127.0.0.1:" + std::to_string(korva::test::deadPort());
    QTcpServer silent;  // the system takes the connection; nobody ever answers on it
    silent.listen(QHostAddress::LocalHost, 0);
    const std::string hung = "127.0.0.1:" + std::to_string(silent.serverPort());
    const std::string here = "127.0.0.1:" + std::to_string(port);
    // For the two cases that connect, why is "", and find("") always returns 0, so their error
    // text goes unchecked.
    const struct {
        const char *server;
        const char *environment;  // KORVA_OPC_SERVER, nullptr: unset
        bool connects;
        const char *why;
    } cases[] = {
        {nobody.c_str(), nullptr, false, "não atende"},
        {hung.c_str(), nullptr, false, "não respondeu a tempo"},
        {"opc.tcp://127.0.0.1:4840", nullptr, false, "OPC UA"},
        {"Korva.CLP.Simulador", nullptr, false, "KORVA_OPC_SERVER"},
        {"Korva.CLP.Simulador", "sem-porta", false, "KORVA_OPC_SERVER inválido"},
        {"Outro.Servidor", here.c_str(), false, "este servidor é"},
        {"korva.clp.simulador", here.c_str(), true, ""},
        {here.c_str(), nullptr, true, ""},
    };
    // Each case sets or clears KORVA_OPC_SERVER before its own ConnectOPC call, because some cases
    // differ only in that variable. For example, "korva.clp.simulador" connects when the variable
    // names this server, which shows the name match ignores case.
    for (const auto &c : cases) {
        if (c.environment)
            ::setenv("KORVA_OPC_SERVER", c.environment, 1);
        else
            ::unsetenv("KORVA_OPC_SERVER");
        const int32_t connection = opc.ConnectOPC("", c.server, -1);
        EXPECT_EQ(connection > 0, c.connects) << c.server;
        EXPECT_NE(std::string(opc.LastOPCError()).find(c.why), std::string::npos) << c.server << ": " << opc.LastOPCError();
        // Each connection that opens is closed again, so later cases start without extra
        // connections.
        if (connection > 0) {
            EXPECT_EQ(opc.DisconnectOPC(connection), 0);
        }
    }
    ::unsetenv("KORVA_OPC_SERVER");
}

// The same connection handle reads DSR as 0 from the new PLC, where the old one had been set to 1,
// so the library reached the fresh server without a new ConnectOPC.
TEST(PlcSimulatorTest, TheLibraryFindsARestartedServerAgain)
{
    auto plc = plcPlaying({});
    const quint16 port = portOf(*plc);
    WtClient opc;
    StationItems station(opc, port);
    ASSERT_EQ(opc.write(station.connection, station.group, station.dsr, "1"), 0);
    // The old simulator is destroyed first, so it is gone before the new one is given the same
    // port.
    plc.reset();  // the PLC goes away and comes back on the same port
    plc = plcPlaying({}, port);
    EXPECT_EQ(opc.text(station.connection, station.group, station.dsr), "0") << opc.LastOPCError();
}

TEST(PlcSimulatorTest, TimeStampsBecomeDayCountsInLocalTime)
{
    // TZ is saved so it can be restored; tzset is called after each change so local-time
    // conversion sees it.
    const char *zone = std::getenv("TZ");
    const std::string saved = zone ? zone : "";
    ::setenv("TZ", "<-03>3", 1);  // three hours behind UTC, no daylight saving
    ::tzset();
    WtClient opc;
    // Converts Unix seconds to a FILETIME: 10,000,000 ticks of 100 ns per second, plus the tick
    // count from the FILETIME epoch to the Unix epoch. For example, at(0) is 116444736000000000
    // ticks.
    const auto at = [](std::int64_t unixSeconds, std::int64_t extraTicks = 0) {
        const auto ticks = std::uint64_t(unixSeconds * 10000000 + 116444736000000000LL + extraTicks);
        // The FILETIME holds the low 32 bits first, then the high 32 bits.
        return OpcFileTime{std::uint32_t(ticks & 0xffffffffu), std::uint32_t(ticks >> 32)};
    };
    // VB dates count days, with 25569 at the Unix epoch. Each expected value subtracts 3/24 of a
    // day for the -03 zone, and 5,000,000 extra ticks add 0.5/86400 of a day.
    const struct {
        OpcFileTime time;
        double date;
    } cases[] = {
        {at(0), 25569.0 - 3.0 / 24},                        // 1970-01-01 00:00 UTC is 21:00 the day before
        {at(1704110400), 45292.5 - 3.0 / 24},               // 2024-01-01 12:00 UTC
        {at(1704110400, 5000000), 45292.5 - 3.0 / 24 + 0.5 / 86400},  // and half a second
    };
    for (const auto &c : cases) {
        double date = 0;
        // 0 means the conversion succeeded.
        ASSERT_EQ(opc.ConvertFileTimeToVBDate(&c.time, &date), 0);
        EXPECT_NEAR(date, c.date, 1e-9);
    }
    // Null arguments give -1.
    EXPECT_EQ(opc.ConvertFileTimeToVBDate(nullptr, nullptr), -1);
    if (zone)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}
