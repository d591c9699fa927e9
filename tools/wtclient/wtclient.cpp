// The entry points of WTClient.so (see korva/wtclient.h). Each one catches every failure,
// keeps its text for LastOPCError() and returns the documented failure result: no C++
// exception crosses into the caller.
#include "korva/wtclient.h"

#include "opc_client.h"

#include <cstring>
#include <ctime>
#include <string>
#include <utility>

using korva::opc::OpcClient;
using korva::opc::TagReading;
using korva::opc::TagValue;

namespace {

// Kept per thread, so LastOPCError reports the last entry point called on the caller's own thread.
thread_local std::string lastError;

// Runs call and clears lastError when it succeeds. Otherwise it stores the exception text and
// returns failure, whose type must match the call's result.
template <typename Call>
auto guarded(decltype(std::declval<Call>()()) failure, Call call) noexcept
{
    try {
        auto result = call();
        lastError.clear();
        return result;
    } catch (const std::exception &e) {
        lastError = e.what();
    } catch (...) {
        lastError = "falha desconhecida na biblioteca OPC";
    }
    return failure;
}

std::string textOf(const char *text)
{
    return text ? std::string(text) : std::string();
}

// Truncates to size - 1 bytes and always terminates the string: "Tank1" copied into a size of 4
// gives "Tan". A null buffer or a size of 0 writes nothing.
void copyText(const std::string &text, char *buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return;
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

void fill(OpcVariant *variant, const TagValue &value)
{
    if (!variant)
        return;
    // Zeroed first so the fields that do not belong to the kind read as zero. The text field then
    // holds the toText form for every kind, numbers included.
    std::memset(variant, 0, sizeof *variant);
    switch (value.kind) {
    case TagValue::Kind::Empty: variant->kind = OPC_VARIANT_EMPTY; break;
    case TagValue::Kind::Integer: variant->kind = OPC_VARIANT_INTEGER; variant->integer = value.integer; break;
    case TagValue::Kind::Real: variant->kind = OPC_VARIANT_REAL; variant->real = value.real; break;
    case TagValue::Kind::Text: variant->kind = OPC_VARIANT_TEXT; break;
    }
    copyText(value.toText(), variant->text, sizeof variant->text);
}

TagValue valueOf(const OpcVariant &variant)
{
    switch (variant.kind) {
    case OPC_VARIANT_INTEGER: return TagValue::ofInteger(variant.integer);
    case OPC_VARIANT_REAL: return TagValue::ofReal(variant.real);
    // strnlen keeps the read inside the array, so a text with no terminator is cut at the array
    // size.
    case OPC_VARIANT_TEXT: return TagValue::ofText(std::string(variant.text, strnlen(variant.text, sizeof variant.text)));
    default: return TagValue();
    }
}

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t fileTimeAtUnixEpoch = 116444736000000000LL;

OpcFileTime fileTimeOf(std::int64_t unixMs)
{
    // One millisecond is 10000 ticks, so unixMs 0 gives exactly the epoch constant; the result is
    // split into its low and high 32-bit halves.
    const auto ticks = std::uint64_t(unixMs * 10000 + fileTimeAtUnixEpoch);
    return OpcFileTime{std::uint32_t(ticks & 0xffffffffu), std::uint32_t(ticks >> 32)};
}

}  // namespace

extern "C" {

int32_t ConnectOPC(const char *, const char *serverName, int32_t)
{
    return guarded(-1, [&] { return OpcClient::instance().connect(textOf(serverName)); });
}

int32_t AddOPCGroup(int32_t connection, const char *, int32_t *, float *)
{
    return guarded(-1, [&] { return OpcClient::instance().addGroup(connection); });
}

int32_t NumberOfOPCItems(int32_t connection)
{
    return guarded(0, [&] { return OpcClient::instance().itemCount(connection); });
}

int32_t GetOPCItemName(int32_t connection, int32_t index, char *buffer, int32_t size)
{
    // Cleared before the call so that a failed lookup leaves the caller an empty name.
    if (buffer && size > 0)
        buffer[0] = '\0';
    return guarded(-1, [&] {
        copyText(OpcClient::instance().itemName(connection, index), buffer, size > 0 ? std::size_t(size) : 0);
        return 0;
    });
}

int32_t AddOPCItem(int32_t connection, int32_t group, const char *itemName)
{
    return guarded(-1, [&] { return OpcClient::instance().addItem(connection, group, textOf(itemName)); });
}

int32_t ReadOPCItem(int32_t connection, int32_t group, int32_t item, OpcVariant *value, OpcFileTime *timeStamp,
                    int32_t *quality)
{
    // Preset so that a failed read leaves an empty value and bad quality; timeStamp is left
    // untouched on failure.
    fill(value, TagValue());
    if (quality)
        *quality = OPC_QUALITY_BAD;
    return guarded(-1, [&] {
        const TagReading reading = OpcClient::instance().read(connection, group, item);
        fill(value, reading.value);
        if (timeStamp)
            *timeStamp = fileTimeOf(reading.changedMs);
        if (quality)
            *quality = reading.quality;
        return 0;
    });
}

int32_t ConvertFileTimeToVBDate(const OpcFileTime *timeStamp, double *date)
{
    return guarded(-1, [&] {
        if (!timeStamp || !date)
            throw korva::opc::OpcError("data sem destino");
        // Rebuilds the 64-bit tick count from its two halves.
        const std::int64_t ticks = std::int64_t((std::uint64_t(timeStamp->high) << 32) | timeStamp->low);
        const std::int64_t sinceEpoch = ticks - fileTimeAtUnixEpoch;  // 100-ns units
        // localtime_r supplies tm_gmtoff, the local offset from UTC, which shifts the count into
        // local days. For example, ticks equal to the epoch constant in UTC+1 give 25569 +
        // 3600/86400 ≈ 25569.0417.
        const std::time_t seconds = std::time_t(sinceEpoch / 10000000);
        std::tm local{};
        if (!localtime_r(&seconds, &local))
            throw korva::opc::OpcError("data fora do alcance");
        // The sub-second remainder, in seconds, added back after whole seconds were taken.
        const double fraction = double(sinceEpoch % 10000000) / 1e7;
        // Days since 1899-12-30 (Unix day 0 is day 25569), in local time.
        const double localSeconds = double(seconds + local.tm_gmtoff) + fraction;
        *date = 25569.0 + localSeconds / 86400.0;
        return 0;
    });
}

int32_t WriteOPCItem(int32_t connection, int32_t group, int32_t item, const OpcVariant *value, int32_t)
{
    return guarded(-1, [&] {
        // A null value is treated as a failure rather than written as an empty value.
        if (!value)
            throw korva::opc::OpcError("valor ausente na escrita da tag");
        OpcClient::instance().write(connection, group, item, valueOf(*value));
        return 0;
    });
}

int32_t RemoveOPCItem(int32_t connection, int32_t group, int32_t item)
{
    return guarded(-1, [&] {
        OpcClient::instance().removeItem(connection, group, item);
        return 0;
    });
}

int32_t RemoveOPCGroup(int32_t connection, int32_t group)
{
    return guarded(-1, [&] {
        OpcClient::instance().removeGroup(connection, group);
        return 0;
    });
}

int32_t DisconnectOPC(int32_t connection)
{
    return guarded(-1, [&] {
        OpcClient::instance().disconnect(connection);
        return 0;
    });
}

const char *LastOPCError(void)
{
    // The pointer stays valid until this thread next calls an entry point, since each call either
    // clears or replaces the string.
    return lastError.c_str();
}

}  // extern "C"
