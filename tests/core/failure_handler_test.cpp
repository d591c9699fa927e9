/*
 * Checks that guarded returns true when the function finishes and false when it throws. Ordinary
 * exceptions reach the installed handler with their message, while an Abort is dropped without
 * calling it.
 */
#include "platform/core/failure_handler.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace korva;

TEST(FailureHandler, GuardedHandsFailuresOnButDropsAnAbort)
{
    std::vector<QString> handled;
    const auto previous = setFailureHandler([&](std::exception_ptr e) { handled.push_back(failureMessage(e)); });
    EXPECT_TRUE(guarded([] {}));
    EXPECT_FALSE(guarded([] { throw std::runtime_error("Sequence X não existe!"); }));
    EXPECT_FALSE(guarded([] { throw Abort(); }));
    setFailureHandler(previous);
    EXPECT_EQ(handled, (std::vector<QString>{QStringLiteral("Sequence X não existe!")}));
}
