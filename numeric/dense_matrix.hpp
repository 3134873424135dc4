#pragma once

#include "numeric/types.hpp"

// Plain routines on column-major double arrays: element (r, c) of a matrix with R rows sits at
// r + R*c. Nothing is checked or allocated. Every sum is one running sum in increasing index
// order, started at +0.0, with each product rounded before it is added: callers depend on the
// exact bits, so these loops must not be reordered, split or fused.
namespace som {

// *out = sum of x[i]^2; writes +0.0 when n <= 0.
void SquaredNorm(const double* x, double* out, int32 n);

// B = alpha * A over rows*cols elements; B may be A.
void ScaleMatrix(double alpha, const double* A, double* B, int32 rows, int32 cols);

// Out = A + B element-wise; Out may be A or B.
void AddMatrices(const double* A, const double* B, double* Out, int32 rows, int32 cols);

// Out = A - B element-wise; Out may be A or B.
void SubtractMatrices(const double* A, const double* B, double* Out, int32 rows, int32 cols);

// Out (m x p) = A (m x k) * B (k x p). A and B may be the same array; Out overlaps neither.
// With k <= 0 every element of Out becomes +0.0.
void MultiplyMatrices(const double* A, const double* B, double* Out, int32 m, int32 k, int32 p);

// B (cols x rows) = A' for A of rows x cols; B must not overlap A.
void TransposeMatrix(const double* A, double* B, int32 rows, int32 cols);

// Prints A one row per line, each value as "%lf" followed by a tab, then two empty lines.
void PrintMatrix(const double* A, int32 rows, int32 cols);

}  // namespace som
