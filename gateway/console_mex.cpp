/*
 * Passes console text to mexPrintf as a "%s" argument, so percent signs in it stay literal.
 */
#include <mex.h>

#include "numeric/console.hpp"

namespace som {

void ConsoleWrite(const char* text) {
  mexPrintf("%s", text);
}

}  // namespace som
