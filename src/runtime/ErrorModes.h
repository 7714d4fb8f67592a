#pragma once

#include <new>
#include <utility>

#include "runtime/RuntimeError.h"

namespace lumbra {

// The error object: the number of the last failure that a resume-next handler let pass.
class ErrObject {
public:
    int number() const { return number_; }
    void clear() { number_ = 0; }
    void record(int number) { number_ = number; }

private:
    int number_ = 0;
};

// Runs one statement and turns its failure into an error number. Out of memory is a failure like any
// other: a picture too large to hold must not take the program down.
template <class Statement>
bool runCatching(Statement&& statement, int& failedNumber) {
    try {
        std::forward<Statement>(statement)();
        return true;
    } catch (const RuntimeError& error) {
        failedNumber = error.number;
    } catch (const std::bad_alloc&) {
        failedNumber = kOutOfMemory;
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
        int failed = 0;
        if (!runCatching(std::forward<Statement>(statement), failed)) err_.record(failed);
    }

private:
    ErrObject& err_;
};

}  // namespace lumbra
