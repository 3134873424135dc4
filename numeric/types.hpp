#pragma once

#include <cstdint>

namespace som {

// Every count, index and LAPACK integer of the library is a 32-bit signed integer.
using int32 = std::int32_t;

}  // namespace som
