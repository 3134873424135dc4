#pragma once

#include <gsl/gsl_eigen.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_vector.h>

#include <memory>

#include "numeric/types.hpp"

// Owners of GSL objects and the conversions between column-major arrays and gsl_matrix. An
// owner frees its object on every path, the unwinding of an exception included. Every
// allocation goes through GSL's error handling: on failure the owner is empty and the handler
// has been told why (see GslErrorGuard).
namespace som {

struct GslMatrixFree {
  void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};
struct GslVectorFree {
  void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};
struct GslEigenWorkspaceFree {
  void operator()(gsl_eigen_symmv_workspace* w) const { gsl_eigen_symmv_free(w); }
};

using GslMatrix = std::unique_ptr<gsl_matrix, GslMatrixFree>;
using GslVector = std::unique_ptr<gsl_vector, GslVectorFree>;
using GslEigenWorkspace = std::unique_ptr<gsl_eigen_symmv_workspace, GslEigenWorkspaceFree>;

// A negative count reaches GSL as 0 instead of wrapping to an enormous unsigned size.
GslMatrix AllocateGslMatrix(int32 rows, int32 cols);
GslVector AllocateGslVector(int32 n);
GslEigenWorkspace AllocateGslEigenWorkspace(int32 n);

// A new NumRows x NumCols gsl_matrix holding A (column-major): A[r + NumRows*c] at (r, c).
// GSL 2 allocates empty matrices, but its Jacobi decomposition of an empty one never returns:
// a count below 1 is reported here through GSL's error handling as an invalid dimension, and
// the result is empty.
GslMatrix MatrixToGsl(const double* A, int32 NumRows, int32 NumCols);

// out[r + size1*c] = m(r, c) for every element of m; out holds size1*size2 doubles.
void GslToMatrix(const gsl_matrix* m, double* out);

}  // namespace som
