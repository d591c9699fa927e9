#pragma once
// The fuzz targets: each takes arbitrary bytes, drives one unit with them and checks, as
// it goes, the properties the unit promises (require). They run under libFuzzer with the
// sanitizers (./run fuzz) and, in the normal test suite, over the seed corpus and every
// input a run ever found (fuzz/corpus, fuzz/regressions).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace korva::fuzz {

/// A property of the unit that an input broke.
class PropertyViolation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Throws PropertyViolation naming the property when it does not hold. Targets catch only
/// the unit's own exceptions, so a violation always reaches the runner.
inline void require(bool holds, const char *property)
{
    if (!holds)
        throw PropertyViolation(property);
}

using TargetFunction = void (*)(const std::uint8_t *data, std::size_t size);

struct Target {
    const char *name;  // also the folder of its seeds and regressions
    TargetFunction run;
};

/// Every target, by name.
const std::vector<Target> &targets();

void rotinaBalanca(const std::uint8_t *data, std::size_t size);
void packetSplitter(const std::uint8_t *data, std::size_t size);
void dialectTranslator(const std::uint8_t *data, std::size_t size);
void dialogValues(const std::uint8_t *data, std::size_t size);

}  // namespace korva::fuzz
