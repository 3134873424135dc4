#pragma once

// The four LAPACK routines the LAPACK back-end calls, declared here rather than through a
// vendor header so that the integer width is ours to choose. Every argument goes by address;
// each character option is followed, after the last ordinary argument, by its hidden string
// length, as gfortran passes it (size_t since gfortran 8).
#include <cstddef>

#include "numeric/types.hpp"

namespace som {

// The integer of the linked LAPACK interface: Debian's liblapack and OpenBLAS use 32 bits.
// Every count, leading dimension, workspace length, pivot and status passes as this type;
// callers check in 64-bit arithmetic that each value fits before they form it.
using lapack_int = int32;

}  // namespace som

extern "C" {

// Eigenvalues (ascending) and, with JOBZ "V", eigenvectors of a symmetric matrix.
void dsyevd_(const char* jobz, const char* uplo, const som::lapack_int* n, double* a,
             const som::lapack_int* lda, double* w, double* work, const som::lapack_int* lwork,
             som::lapack_int* iwork, const som::lapack_int* liwork, som::lapack_int* info,
             std::size_t jobz_len, std::size_t uplo_len);

// Bunch-Kaufman factorisation of a symmetric matrix; LWORK = -1 queries the workspace.
void dsytrf_(const char* uplo, const som::lapack_int* n, double* a, const som::lapack_int* lda,
             som::lapack_int* ipiv, double* work, const som::lapack_int* lwork,
             som::lapack_int* info, std::size_t uplo_len);

// Inverse of a symmetric matrix from its dsytrf factorisation; WORK holds n doubles.
void dsytri_(const char* uplo, const som::lapack_int* n, double* a, const som::lapack_int* lda,
             const som::lapack_int* ipiv, double* work, som::lapack_int* info,
             std::size_t uplo_len);

// Singular value decomposition by divide and conquer; LWORK = -1 queries the workspace.
void dgesdd_(const char* jobz, const som::lapack_int* m, const som::lapack_int* n, double* a,
             const som::lapack_int* lda, double* s, double* u, const som::lapack_int* ldu,
             double* vt, const som::lapack_int* ldvt, double* work, const som::lapack_int* lwork,
             som::lapack_int* iwork, som::lapack_int* info, std::size_t jobz_len);

}  // extern "C"
