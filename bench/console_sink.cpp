/*
 * Writes console text to stderr with fputs, so percent signs in it print unchanged.
 */
#include <cstdio>

#include "numeric/console.hpp"

namespace som {

void ConsoleWrite(const char* text) {
  std::fputs(text, stderr);
}

}  // namespace som
