#pragma once
// FuzzInput reads a fuzzer's bytes as the settings and texts a target needs. Reading past
// the end gives zeros and empty texts, so every input, however short, is a valid case.
//
// Texts are Latin-1 bytes, so that texts of plain characters stay plain bytes the fuzzer
// mutates easily; a byte from 0xF0 up takes the next two bytes as one UTF-16 code unit
// (little-endian), so that any QString, unpaired surrogates included, can be reached.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace korva::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    bool atEnd() const { return at_ >= size_; }
    std::uint8_t byte();
    /// A number from lo to hi (inclusive), from as many bytes as the range needs.
    int between(int lo, int hi);
    bool flag() { return byte() & 1; }
    /// The next `count` bytes (fewer at the end).
    QByteArray bytes(std::size_t count);
    /// A text of up to `maxUnits` UTF-16 code units, decoded as described above.
    QString text(std::size_t maxUnits);
    /// Everything that is left, as bytes or as text.
    QByteArray restBytes() { return bytes(size_ - at_); }
    QString restText() { return text(size_); }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace korva::fuzz
