#pragma once

#include <string>

namespace som::testing {

// Everything written to the console since the last call, which clears it.
std::string TakeConsoleOutput();

}  // namespace som::testing
