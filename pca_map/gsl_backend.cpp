// The decomposition contract on GSL: EigValVec on the symmetric eigensolver, Inverse and
// InverseNorm on the one-sided Jacobi singular value decomposition.
//
// Beside the LAPACK back-end: EigValVec reads the diagonal and lower triangle, Inverse reads
// every element and returns V diag(1/s) U' unmirrored (symmetric to rounding only), a singular
// input gives non-finite elements without an error, and InverseNorm rejects fewer rows than
// columns. Every GSL call runs under a GslErrorGuard, so an error that GSL reports (a dimension
// below 1, an allocation failure, a decomposition that does not converge) becomes som::Error
// after every GSL object has been freed, instead of GSL's abort.
#include <gsl/gsl_eigen.h>
#include <gsl/gsl_linalg.h>

#include <cstddef>
#include <vector>

#include "numeric/console.hpp"
#include "numeric/decompositions.hpp"
#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"
#include "pca_map/gsl_conversions.hpp"
#include "pca_map/gsl_error_guard.hpp"

namespace som {
namespace {

std::size_t Count(int32 n) {
  return static_cast<std::size_t>(n);
}

// Ainv = V diag(1/s) U' for the n x n copies U and V: column l of V divided element by element
// by s[l] (no threshold), then Ainv[i + n*b] = sum over l of V[i + n*l] * U[b + n*l] in one
// running sum from 0.0, l increasing.
void ComposeInverse(const double* U, double* V, const double* s, double* Ainv, int32 n) {
  for (int32 l = 0; l < n; ++l) {
    for (int32 i = 0; i < n; ++i) V[i + n * l] = V[i + n * l] / s[l];
  }
  for (int32 b = 0; b < n; ++b) {
    for (int32 i = 0; i < n; ++i) {
      double sum = 0.0;
      for (int32 l = 0; l < n; ++l) sum = sum + V[i + n * l] * U[b + n * l];
      Ainv[i + n * b] = sum;
    }
  }
}

// The Jacobi decomposition of the NumRows x NumCols matrix A (NumRows >= NumCols) as
// column-major copies: U (its first NumRows * NumCols elements of NumRows * NumRows), V
// (NumCols x NumCols) and the NumCols singular values s, non-increasing.
struct SingularValueCopies {
  std::vector<double> U;
  std::vector<double> V;
  std::vector<double> s;
};

SingularValueCopies DecomposeJacobi(const double* A, int32 NumRows, int32 NumCols,
                                    const GslErrorGuard& guard) {
  GslMatrix work = MatrixToGsl(A, NumRows, NumCols);
  guard.Check("gsl_matrix_alloc");
  GslMatrix V = AllocateGslMatrix(NumCols, NumCols);
  guard.Check("gsl_matrix_alloc");
  GslVector S = AllocateGslVector(NumCols);
  guard.Check("gsl_vector_alloc");

  SingularValueCopies copies;
  copies.U.resize(Count(NumRows * NumRows));
  copies.V.resize(Count(NumCols * NumCols));
  copies.s.resize(Count(NumCols));

  gsl_linalg_SV_decomp_jacobi(work.get(), V.get(), S.get());  // work now holds U
  guard.Check("gsl_linalg_SV_decomp_jacobi");

  GslToMatrix(work.get(), copies.U.data());
  GslToMatrix(V.get(), copies.V.data());
  for (int32 k = 0; k < NumCols; ++k) copies.s[Count(k)] = gsl_vector_get(S.get(), Count(k));
  return copies;
}

}  // namespace

void EigValVec(const double* A, double* evals, double* evecs, int32 n) {
  GslErrorGuard guard("EigValVec");
  GslEigenWorkspace workspace = AllocateGslEigenWorkspace(n);
  guard.Check("gsl_eigen_symmv_alloc");
  GslMatrix work = MatrixToGsl(A, n, n);
  guard.Check("gsl_matrix_alloc");
  GslMatrix V = AllocateGslMatrix(n, n);
  guard.Check("gsl_matrix_alloc");
  GslVector values = AllocateGslVector(n);
  guard.Check("gsl_vector_alloc");

  // Reads the diagonal and the lower triangle of the copy and destroys them.
  gsl_eigen_symmv(work.get(), values.get(), V.get(), workspace.get());
  guard.Check("gsl_eigen_symmv");
  workspace.reset();
  gsl_eigen_symmv_sort(values.get(), V.get(), GSL_EIGEN_SORT_VAL_DESC);
  guard.Check("gsl_eigen_symmv_sort");

  GslToMatrix(V.get(), evecs);
  for (int32 k = 0; k < n; ++k) evals[k] = gsl_vector_get(values.get(), Count(k));
}

void Inverse(const double* A, double* Ainv, int32 n) {
  GslErrorGuard guard("Inverse");
  SingularValueCopies svd = DecomposeJacobi(A, n, n, guard);
  ComposeInverse(svd.U.data(), svd.V.data(), svd.s.data(), Ainv, n);
}

void InverseNorm(const double* A, double* Ainv, double* norm, double* invNorm, int32 NumRows,
                 int32 NumCols) {
  // GSL's Jacobi decomposition needs at least as many rows as columns.
  if (NumRows < NumCols) {
    ConsolePrintf("NumRows=%d, NumCols=%d\n", NumRows, NumCols);
    throw Error(error_id::kGslWideMatrix, "GSL: Unsupported NumRows<NumCols in InverseNorm\n");
  }
  GslErrorGuard guard("InverseNorm");
  SingularValueCopies svd = DecomposeJacobi(A, NumRows, NumCols, guard);

  if (norm != nullptr) *norm = svd.s[0];
  if (invNorm != nullptr) *invNorm = 1.0 / svd.s[Count(NumCols - 1)];
  if (Ainv == nullptr) return;
  if (NumRows != NumCols) {
    throw Error(error_id::kNonSquareInverse,
                "InverseNorm: Unable to find the inverse of a non square matrix\n");
  }
  ComposeInverse(svd.U.data(), svd.V.data(), svd.s.data(), Ainv, NumRows);
}

}  // namespace som
