#pragma once

#include "numeric/types.hpp"

// One contract, two back-ends under the same names: a deliverable links exactly one of
// lapack_backend (numeric/) and gsl_backend (pca_map/).
//
// Failures throw som::Error; the back-end prints the matrices involved first where its
// contract says so. Mnemonics: "lapackFailure", "nonSquareInverse", "gslWideMatrix",
// "gslFailure", "sizeTooLarge".
namespace som {

// Eigenvalues of the symmetric n x n matrix A into evals in descending order; column j of
// evecs (n x n) is a unit eigenvector of evals[j]. Eigenvector signs are not fixed.
void EigValVec(const double* A, double* evals, double* evecs, int32 n);

// Ainv (n x n) = inverse of the symmetric nonsingular n x n matrix A.
void Inverse(const double* A, double* Ainv, int32 n);

// Singular values s[0] >= ... >= s[k-1] of A (NumRows x NumCols), k = min(NumRows, NumCols):
// *norm = s[0], *invNorm = 1 / s[k-1], Ainv = V diag(1/s) U' (square A only). Any output may be
// null; nothing is written there. Asking Ainv of a non-square A writes norm and invNorm first
// and then fails.
void InverseNorm(const double* A, double* Ainv, double* norm, double* invNorm, int32 NumRows,
                 int32 NumCols);

}  // namespace som
