/*
 * Checks that ResumeNext runs the statements handed to it one by one and turns whatever they throw
 * into a number in the ErrObject, so that the statement after a failed one still runs. The number
 * stays through later successes until another failure replaces it or a new ResumeNext is made on
 * the same ErrObject.
 */
#include "runtime/ErrorModes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace lumbra {
namespace {

TEST(ResumeNext, FailingStatementIsSkippedAndTheHandlerGoesOn) {
    ErrObject err;
    std::vector<int> ran;
    ResumeNext next(err);
    // A call is the unit that gets skipped, so statements that should survive each other's failure
    // need a call each.
    next([&] {
        ran.push_back(1);
        raiseError(kInvalidPicture);
        ran.push_back(99);  // the rest of the failing statement is skipped
    });
    next([&] { ran.push_back(2); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(err.number(), kInvalidPicture) << "a success does not clear the number";
}

TEST(ResumeNext, LaterFailureReplacesTheNumber) {
    ErrObject err;
    ResumeNext next(err);
    next([] { raiseError(kInvalidPicture); });
    next([] { raiseError(kOverflow); });
    next([] {});
    EXPECT_EQ(err.number(), kOverflow);
}

TEST(ResumeNext, OutOfMemoryBecomesErrorSeven) {
    ErrObject err;
    ResumeNext next(err);
    next([] { throw std::bad_alloc(); });
    EXPECT_EQ(err.number(), kOutOfMemory);
}

TEST(ResumeNext, ArmingAgainClearsANumberLeftByEarlierStatements) {
    ErrObject err;
    ResumeNext first(err);
    first([] { raiseError(kOverflow, "razón"); });
    ASSERT_EQ(err.number(), kOverflow);
    EXPECT_EQ(err.reason(), "razón");
    // Creating the object is what clears the number and the reason, before any statement has run.
    ResumeNext again(err);
    EXPECT_EQ(err.number(), 0);
    EXPECT_EQ(err.reason(), "");
}

TEST(ResumeNext, AnyOtherExceptionIsTheInternalErrorAndTheHandlerGoesOn) {
    ErrObject err;
    bool wentOn = false;
    ResumeNext next(err);
    next([] { throw std::out_of_range("index"); });
    next([&] { wentOn = true; });
    EXPECT_EQ(err.number(), kInternalError);
    EXPECT_TRUE(wentOn);
}

}  // namespace
}  // namespace lumbra
