#pragma once

#include <gtest/gtest.h>

#include "numeric/error.hpp"

namespace som::testing {

// Runs f, which must throw som::Error, and returns the error.
template <typename F>
Error Failure(F f) {
  try {
    f();
  } catch (const Error& e) {
    return e;
  }
  ADD_FAILURE() << "no som::Error thrown";
  return Error("", "");
}

}  // namespace som::testing
