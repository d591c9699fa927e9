// The libFuzzer entry of one target, chosen when built (KORVA_FUZZ_TARGET). A broken
// property is printed and aborts, so libFuzzer keeps the input as a finding.
#include "fuzz_targets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

korva::fuzz::TargetFunction target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    for (const korva::fuzz::Target &t : korva::fuzz::targets()) {
        if (std::strcmp(t.name, KORVA_FUZZ_TARGET) == 0)
            target = t.run;
    }
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", KORVA_FUZZ_TARGET);
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        target(data, size);
    } catch (const korva::fuzz::PropertyViolation &v) {
        std::fprintf(stderr, "\n%s: property broken: %s\n", KORVA_FUZZ_TARGET, v.what());
        std::abort();
    }
    return 0;
}
