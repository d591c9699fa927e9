/*
 * Reads the fuzzer's bytes front to back through the cursor at_. Past the end, byte() yields zero,
 * so every reader returns zeros or a shorter result instead of failing.
 */
#include "fuzz_input.h"

#include <algorithm>

namespace korva::fuzz {

std::uint8_t FuzzInput::byte()
{
    return at_ < size_ ? data_[at_++] : 0;
}

int FuzzInput::between(int lo, int hi)
{
    const auto range = std::uint32_t(std::int64_t(hi) - lo);
    std::uint32_t value = 0;
    for (std::uint32_t reach = range; reach > 0; reach >>= 8)
        value = (value << 8) | byte();
    // between(1, 64): the range is 63, so one byte is read, and a byte of 200 gives 1 + 200 % 64 =
    // 9. A full int range is 2^32 values, where range + 1 wraps to zero, so its value is used as
    // is.
    return int(std::int64_t(lo) + (range == UINT32_MAX ? value : value % (range + 1)));
}

QByteArray FuzzInput::bytes(std::size_t count)
{
    const std::size_t n = std::min(count, size_ - std::min(at_, size_));
    QByteArray b(reinterpret_cast<const char *>(data_ + at_), qsizetype(n));
    at_ += n;
    return b;
}

QString FuzzInput::text(std::size_t maxUnits)
{
    QString t;
    while (!atEnd() && std::size_t(t.size()) < maxUnits) {
        const std::uint8_t b = byte();
        if (b < 0xF0) {
            t += QChar(char16_t(b));
        } else {
            const std::uint8_t low = byte();
            t += QChar(char16_t(low | (byte() << 8)));
        }
    }
    return t;
}

}  // namespace korva::fuzz
