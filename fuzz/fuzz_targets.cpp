/*
 * Lists every fuzz target under the name that a build or a test run selects it by, built once on
 * first use.
 */
#include "fuzz_targets.h"

namespace korva::fuzz {

const std::vector<Target> &targets()
{
    static const std::vector<Target> all{
        {"U_RotinaBalanca", rotinaBalanca},
        {"packet_splitter", packetSplitter},
        {"dialect_translator", dialectTranslator},
        {"dialog_values", dialogValues},
    };
    return all;
}

}  // namespace korva::fuzz
