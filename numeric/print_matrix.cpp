/*
 * Writes a column-major matrix to the console row by row; with no rows only the closing newlines
 * appear.
 */
#include "numeric/console.hpp"
#include "numeric/dense_matrix.hpp"

namespace som {

void PrintMatrix(const double* A, int32 rows, int32 cols) {
  for (int32 i = 0; i < rows; ++i) {
    for (int32 j = 0; j < cols; ++j) ConsolePrintf("%lf\t", A[i + rows * j]);
    ConsolePrintf("\n");
  }
  ConsolePrintf("\n\n");
}

}  // namespace som
