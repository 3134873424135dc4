// The decomposition contract on LAPACK: EigValVec on dsyevd, Inverse on dsytrf + dsytri,
// InverseNorm on dgesdd.
//
// EigValVec and Inverse read the upper triangle only. Before each LAPACK failure the matrices
// involved (and, where a query preceded, the work size) are printed, then som::Error is thrown
// with mnemonic lapackFailure. A count below 1 is a leading dimension LAPACK rejects as
// illegal; some LAPACK builds stop the whole process from their error routine, so such a call
// never reaches the library: it prints what the routine's first failure prints, with the
// unqueried work size -1, and fails with that message.
//
// Every element count and workspace length is formed in 64-bit arithmetic and must fit the
// 32-bit LAPACK integer; otherwise the call fails with sizeTooLarge before anything is written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "numeric/console.hpp"
#include "numeric/decompositions.hpp"
#include "numeric/dense_matrix.hpp"
#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"
#include "numeric/lapack_interface.hpp"

namespace som {
namespace {

constexpr const char* kDsyevdFailed = "LAPACK: Error while calling dsyevd in EigValVec\n";
constexpr const char* kDsytrfQueryFailed =
    "LAPACK: Error while calling dsytrf for the first time in Inverse\n";
constexpr const char* kDsytrfFailed =
    "LAPACK: Error while calling dsytrf for the second time in Inverse\n";
constexpr const char* kDsytriFailed = "LAPACK: Error while calling dsytri in Inverse\n";
constexpr const char* kDgesddQueryFailed =
    "LAPACK: Error while calling dgesdd for the first time in InverseNorm\n";
constexpr const char* kDgesddFailed =
    "LAPACK: Error while calling dgesdd for the second time in InverseNorm\n";
constexpr const char* kNonSquare =
    "InverseNorm: Unable to find the inverse of a non square matrix\n";

constexpr std::int64_t kLapackIntMax = INT32_MAX;

[[noreturn]] void ThrowTooLarge(const char* caller, const char* what, const char* routine,
                                const std::string& amount) {
  throw Error(error_id::kSizeTooLarge, std::string(caller) + ": " + what + " of " + amount +
                                           " elements for " + routine +
                                           " exceeds the 32-bit LAPACK integer range\n");
}

// `length` as a LAPACK integer, or sizeTooLarge naming the caller, the array and the routine.
lapack_int FitLength(std::int64_t length, const char* caller, const char* what,
                     const char* routine) {
  if (length > kLapackIntMax) ThrowTooLarge(caller, what, routine, std::to_string(length));
  return static_cast<lapack_int>(length);
}

// The workspace length a query left in WORK[0], truncated toward zero. A value that does not
// fit (NaN included) fails instead of overflowing; a conforming library never reports less
// than 1, which is kept as the floor so that WORK is never empty.
lapack_int QueriedLength(double queried, const char* caller, const char* routine) {
  if (!(queried < 2147483648.0)) {
    char amount[64];
    std::snprintf(amount, sizeof amount, "%.17g", queried);
    ThrowTooLarge(caller, "the queried WORK", routine, amount);
  }
  if (!(queried >= 1.0)) return 1;
  return static_cast<lapack_int>(queried);
}

std::size_t Elements(lapack_int count) {
  return static_cast<std::size_t>(count);
}

}  // namespace

void EigValVec(const double* A, double* evals, double* evecs, int32 n) {
  if (n < 1) {
    PrintMatrix(evecs, n, n);
    throw Error(error_id::kLapackFailure, kDsyevdFailed);
  }
  const std::int64_t n64 = n;
  const lapack_int count = FitLength(n64 * n64, "EigValVec", "the matrix", "dsyevd");
  // The documented minimum for eigenvectors and n > 1 (ample for n = 1); no query.
  const lapack_int lwork = FitLength(2 * n64 * (n64 + 3) + 1, "EigValVec", "WORK", "dsyevd");
  const lapack_int liwork = FitLength(5 * n64 + 3, "EigValVec", "IWORK", "dsyevd");

  std::memcpy(evecs, A, Elements(count) * sizeof(double));
  std::vector<double> work(Elements(lwork));
  std::vector<lapack_int> iwork(Elements(liwork));
  lapack_int info = 0;
  dsyevd_("V", "U", &n, evecs, &n, evals, work.data(), &lwork, iwork.data(), &liwork, &info, 1, 1);
  if (info != 0) {
    PrintMatrix(evecs, n, n);
    throw Error(error_id::kLapackFailure, kDsyevdFailed);
  }

  // dsyevd sorts ascending; the contract is descending. WORK (at least n*n) is the temporary.
  for (int32 j = 0; j < n; ++j) {
    std::memcpy(&work[Elements(n) * Elements(j)], &evecs[Elements(n) * Elements(n - 1 - j)],
                Elements(n) * sizeof(double));
  }
  std::memcpy(evecs, work.data(), Elements(count) * sizeof(double));
  for (int32 j = 0; j < n; ++j) work[Elements(j)] = evals[n - 1 - j];
  std::memcpy(evals, work.data(), Elements(n) * sizeof(double));
}

void Inverse(const double* A, double* Ainv, int32 n) {
  if (n < 1) {
    PrintMatrix(A, n, n);
    PrintMatrix(Ainv, n, n);
    ConsolePrintf("%d", -1);
    throw Error(error_id::kLapackFailure, kDsytrfQueryFailed);
  }
  const std::int64_t n64 = n;
  const lapack_int count = FitLength(n64 * n64, "Inverse", "the matrix", "dsytrf");

  std::memcpy(Ainv, A, Elements(count) * sizeof(double));
  std::vector<lapack_int> ipiv(Elements(n));
  lapack_int lwork = -1;
  lapack_int info = 0;
  {
    std::vector<double> query(1);
    dsytrf_("U", &n, Ainv, &n, ipiv.data(), query.data(), &lwork, &info, 1);
    if (info != 0) {
      PrintMatrix(A, n, n);
      PrintMatrix(Ainv, n, n);
      ConsolePrintf("%d", lwork);
      throw Error(error_id::kLapackFailure, kDsytrfQueryFailed);
    }
    lwork = QueriedLength(query[0], "Inverse", "dsytrf");
  }
  {
    // Released as soon as the factorisation returns, before its status is looked at.
    std::vector<double> work(Elements(lwork));
    dsytrf_("U", &n, Ainv, &n, ipiv.data(), work.data(), &lwork, &info, 1);
  }
  if (info != 0) {  // info > 0: an exactly zero pivot, A is singular
    PrintMatrix(A, n, n);
    PrintMatrix(Ainv, n, n);
    ConsolePrintf("%d", lwork);
    throw Error(error_id::kLapackFailure, kDsytrfFailed);
  }

  std::vector<double> work(Elements(n));
  dsytri_("U", &n, Ainv, &n, ipiv.data(), work.data(), &info, 1);
  if (info != 0) {
    PrintMatrix(Ainv, n, n);
    throw Error(error_id::kLapackFailure, kDsytriFailed);
  }

  // dsytri leaves the inverse in the upper triangle; the copy makes Ainv symmetric bit for bit.
  for (int32 c = 0; c < n; ++c) {
    for (int32 r = c + 1; r < n; ++r) Ainv[r + n * c] = Ainv[c + n * r];
  }
}

void InverseNorm(const double* A, double* Ainv, double* norm, double* invNorm, int32 NumRows,
                 int32 NumCols) {
  const int32 k = std::min(NumRows, NumCols);
  // Counts below 1 allocate nothing for their dimension: only the printing of the failure
  // below reads these arrays then, and PrintMatrix reads nothing of a count below 1.
  const std::int64_t rows = std::max<std::int64_t>(NumRows, 0);
  const std::int64_t cols = std::max<std::int64_t>(NumCols, 0);
  const std::int64_t kk = std::max<std::int64_t>(k, 0);
  const lapack_int copyCount = FitLength(rows * cols, "InverseNorm", "the matrix", "dgesdd");
  const lapack_int uCount = FitLength(rows * rows, "InverseNorm", "U", "dgesdd");
  const lapack_int vtCount = FitLength(cols * cols, "InverseNorm", "VT", "dgesdd");
  const lapack_int iworkCount = FitLength(8 * kk, "InverseNorm", "IWORK", "dgesdd");

  std::vector<double> s(Elements(static_cast<lapack_int>(kk)));
  std::vector<double> u(Elements(uCount));
  std::vector<double> vt(Elements(vtCount));
  std::vector<double> copy(Elements(copyCount));
  lapack_int lwork = -1;
  // What the failures print: s, U and VT hold zeros until the decomposition writes them.
  const auto printInvolved = [&]() {
    PrintMatrix(A, NumRows, NumCols);
    PrintMatrix(u.data(), NumRows, NumRows);
    PrintMatrix(vt.data(), NumCols, NumCols);
    PrintMatrix(s.data(), 1, k);
  };
  if (NumRows < 1 || NumCols < 1) {
    printInvolved();
    ConsolePrintf("%d\n", lwork);
    throw Error(error_id::kLapackFailure, kDgesddQueryFailed);
  }

  std::memcpy(copy.data(), A, Elements(copyCount) * sizeof(double));
  std::vector<double> work(1);
  std::vector<lapack_int> iwork(Elements(iworkCount));
  lapack_int info = 0;
  // JOBZ "A": all of U and VT, also when only the norms are wanted.
  dgesdd_("A", &NumRows, &NumCols, copy.data(), &NumRows, s.data(), u.data(), &NumRows, vt.data(),
          &NumCols, work.data(), &lwork, iwork.data(), &info, 1);
  if (info != 0) {
    printInvolved();
    ConsolePrintf("%d\n", lwork);
    throw Error(error_id::kLapackFailure, kDgesddQueryFailed);
  }
  lwork = QueriedLength(work[0], "InverseNorm", "dgesdd");
  work = std::vector<double>(Elements(lwork));

  dgesdd_("A", &NumRows, &NumCols, copy.data(), &NumRows, s.data(), u.data(), &NumRows, vt.data(),
          &NumCols, work.data(), &lwork, iwork.data(), &info, 1);
  if (info != 0) {  // info > 0: the divide-and-conquer step did not converge
    printInvolved();
    ConsolePrintf("%d\n", lwork);
    throw Error(error_id::kLapackFailure, kDgesddFailed);
  }

  if (norm != nullptr) *norm = s[0];
  if (invNorm != nullptr) *invNorm = 1.0 / s[Elements(k - 1)];  // +inf for a zero value

  if (Ainv != nullptr) {
    if (NumRows != NumCols) throw Error(error_id::kNonSquareInverse, kNonSquare);
    const int32 n = NumRows;
    // Column l of V is the l-th right singular vector, divided by s[l] (no threshold).
    std::vector<double> v(Elements(uCount));
    TransposeMatrix(vt.data(), v.data(), n, n);
    for (int32 l = 0; l < n; ++l) {
      for (int32 j = 0; j < n; ++j)
        v[Elements(j + n * l)] = v[Elements(j + n * l)] / s[Elements(l)];
    }
    // Ainv(j, i) = sum over l of V(j, l) * U(i, l), one running sum from 0.0, l increasing.
    for (int32 i = 0; i < n; ++i) {
      for (int32 j = 0; j < n; ++j) {
        double sum = 0.0;
        for (int32 l = 0; l < n; ++l) sum = sum + v[Elements(j + n * l)] * u[Elements(i + n * l)];
        Ainv[j + n * i] = sum;
      }
    }
  }
}

}  // namespace som
