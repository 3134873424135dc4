/*
 * Defines ConsoleWrite for the tests: text gathers in one static string until TakeConsoleOutput
 * swaps it for an empty one.
 */
#include "tests/unit/console_capture.hpp"

#include "numeric/console.hpp"

namespace som {
namespace {
std::string& Captured() {
  static std::string text;
  return text;
}
}  // namespace

void ConsoleWrite(const char* text) {
  Captured() += text;
}

namespace testing {
std::string TakeConsoleOutput() {
  std::string out;
  out.swap(Captured());
  return out;
}
}  // namespace testing

}  // namespace som
