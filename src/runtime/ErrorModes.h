#pragma once

#include <exception>
#include <new>
#include <utility>

#include "runtime/RuntimeError.h"

namespace lumbra {

// The error object: the last failure that a resume-next handler let pass, its number and its reason.
class ErrObject {
public:
    int number() const { return last_.number; }
    const std::string& reason() const { return last_.reason; }
    const RuntimeError& last() const { return last_; }
    void clear() { last_ = {0}; }
    void record(RuntimeError failure) { last_ = std::move(failure); }

private:
    RuntimeError last_{0};
};

// Runs one statement and turns its failure into a runtime error. Out of memory is a failure like any
// other: a picture too large to hold must not take the program down. Any other exception is a fault of
// ours, reported as the internal error rather than let loose into Qt, which would end the program.
template <class Statement>
bool runCatching(Statement&& statement, RuntimeError& failure) {
    try {
        std::forward<Statement>(statement)();
        return true;
    } catch (const RuntimeError& error) {
        failure = error;
    } catch (const std::bad_alloc&) {
        failure = {kOutOfMemory};
    } catch (const std::exception&) {
        failure = {kInternalError};
    }
    return false;
}

// Resume-next mode. Arming clears the error number. Each statement handed to it runs; a failure records
// its number and the handler goes on with the next statement. A success leaves the number alone, so a
// test at the end of a handler sees the last failure. Statements outside it are unprotected.
class ResumeNext {
public:
    explicit ResumeNext(ErrObject& err) : err_(err) { err_.clear(); }

    template <class Statement>
    void operator()(Statement&& statement) {
        RuntimeError failure{0};
        if (!runCatching(std::forward<Statement>(statement), failure)) err_.record(std::move(failure));
    }

private:
    ErrObject& err_;
};

}  // namespace lumbra
