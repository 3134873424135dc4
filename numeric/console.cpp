/*
 * Formats a message of whatever length in two passes, one to measure and one to write, then hands
 * it to ConsoleWrite in one piece.
 */
#include "numeric/console.hpp"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace som {

void ConsolePrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return;
  }
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  ConsoleWrite(text.data());
}

}  // namespace som
