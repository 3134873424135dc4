#pragma once

#include "numeric/types.hpp"

namespace som {

// Adds x to each diagonal element of the n x n matrix A: element k*(n + 1) becomes x + its old
// value. With dst given, A is first copied into dst and dst is changed (A is not); with dst
// null, A is changed in place. Nothing happens for n <= 0.
void AddToDiagonal(double* A, double x, double* dst, int32 n);

}  // namespace som
