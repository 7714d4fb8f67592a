/*
 * Checks that HandlerGuard runs a handler, stops whatever exception leaves it and shows one
 * message box for it, with the error's number and Spanish text. ScriptedMessageBox records the
 * calls, so the tests can read prompt, buttons and title without a window. The guard stays usable
 * after a failure.
 */
#include "runtime/HandlerGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "runtime/MessageBoxCodes.h"
#include "runtime/RuntimeError.h"
#include "support/ScriptedMessageBox.h"

namespace lumbra {
namespace {

TEST(HandlerGuard, AnErrorLeavingAHandlerIsShownWithItsNumberAndTheProgramGoesOn) {
    ScriptedMessageBox messages;
    // The title comes from a function and not a fixed string; the box shown for the failure has to
    // carry what it returns.
    HandlerGuard guard(messages, [] { return QStringLiteral("Lumbra - Dibujo"); });
    bool later = false;
    guard.run([] { raiseError(kOverflow); });
    guard.run([&] { later = true; });
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].prompt,
              "Se ha producido el error '6' en tiempo de ejecución:\n\nDesbordamiento");
    EXPECT_EQ(messages.calls[0].buttons, msgbox::kCritical);
    EXPECT_EQ(messages.calls[0].title, "Lumbra - Dibujo");
    EXPECT_TRUE(later);
}

TEST(HandlerGuard, OutOfMemoryIsErrorSevenAndAnUnknownNumberHasTheGenericText) {
    ScriptedMessageBox messages;
    HandlerGuard guard(messages, [] { return QString(); });
    guard.run([] { throw std::bad_alloc(); });
    // 1234 has no text of its own, so the prompt ends with the generic one.
    guard.run([] { raiseError(1234); });
    ASSERT_EQ(messages.calls.size(), 2u);
    EXPECT_TRUE(messages.calls[0].prompt.contains("'7'"));
    EXPECT_TRUE(messages.calls[0].prompt.endsWith("Memoria insuficiente"));
    EXPECT_TRUE(messages.calls[1].prompt.endsWith("Error definido por la aplicación o por el objeto"));
}

TEST(HandlerGuard, AnyOtherExceptionIsTheInternalErrorAndNeverReachesQt) {
    ScriptedMessageBox messages;
    HandlerGuard guard(messages, [] { return QString(); });
    guard.run([] { throw std::length_error("vector"); });
    // An empty string has no index 1, so at throws std::out_of_range; the cast marks its result as
    // unused on purpose.
    guard.run([] { (void)std::string().at(1); });
    ASSERT_EQ(messages.calls.size(), 2u);
    for (const auto& call : messages.calls)
        EXPECT_EQ(call.prompt, "Se ha producido el error '51' en tiempo de ejecución:\n\nError interno");
}

TEST(HandlerGuard, AHandlerThatSucceedsShowsNothing) {
    ScriptedMessageBox messages;
    HandlerGuard guard(messages, [] { return QString(); });
    guard.run([] {});
    EXPECT_TRUE(messages.calls.empty());
}

}  // namespace
}  // namespace lumbra
