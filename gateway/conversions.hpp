#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/types.hpp"

namespace som::mex {

// Truncation toward zero into int32 as the x86 conversion behaves: NaN and values whose
// truncation does not fit give INT32_MIN. Defined here for every input, unlike a plain cast.
inline int32 TruncateToInt32(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return std::numeric_limits<int32>::min();
  return static_cast<int32>(value);
}

}  // namespace som::mex
