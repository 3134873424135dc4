#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "numeric/decompositions.hpp"
#include "numeric/dense_matrix.hpp"
#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"
#include "numeric/lapack_interface.hpp"
#include "tests/unit/console_capture.hpp"
#include "tests/unit/error_capture.hpp"

// Fault injection. This executable defines the four LAPACK entry points itself, so the
// back-end's calls land here; they forward to the library's own routine (the next definition
// in the lookup order) unless a test armed a status. The factorisation failures that a
// well-formed input cannot provoke (dsytri after a successful dsytrf, a dgesdd that does not
// converge) are reached this way. The queries' answers are recorded so that the printed work
// size can be compared.
namespace {

struct Injection {
  som::lapack_int dsyevdInfo = 0;  // nonzero: dsyevd_ returns this status untouched
  som::lapack_int dsytriInfo = 0;  // nonzero: dsytri_ returns this status untouched
  som::lapack_int dgesddInfo = 0;  // nonzero: the decomposition (not the query) returns it
  double dsytrfQueried = 0.0;      // WORK[0] of the last dsytrf_ query
  double dgesddQueried = 0.0;      // WORK[0] of the last dgesdd_ query
};
Injection injection;

template <typename Fn>
Fn Real(Fn, const char* name) {
  void* symbol = dlsym(RTLD_NEXT, name);
  if (symbol == nullptr) std::abort();  // LAPACK must be a shared library for these tests
  return reinterpret_cast<Fn>(symbol);
}

}  // namespace

extern "C" {

void dsyevd_(const char* jobz, const char* uplo, const som::lapack_int* n, double* a,
             const som::lapack_int* lda, double* w, double* work, const som::lapack_int* lwork,
             som::lapack_int* iwork, const som::lapack_int* liwork, som::lapack_int* info,
             std::size_t jobz_len, std::size_t uplo_len) {
  if (injection.dsyevdInfo != 0) {
    *info = injection.dsyevdInfo;
    return;
  }
  static const auto real = Real(&dsyevd_, "dsyevd_");
  real(jobz, uplo, n, a, lda, w, work, lwork, iwork, liwork, info, jobz_len, uplo_len);
}

void dsytrf_(const char* uplo, const som::lapack_int* n, double* a, const som::lapack_int* lda,
             som::lapack_int* ipiv, double* work, const som::lapack_int* lwork,
             som::lapack_int* info, std::size_t uplo_len) {
  static const auto real = Real(&dsytrf_, "dsytrf_");
  real(uplo, n, a, lda, ipiv, work, lwork, info, uplo_len);
  if (*lwork == -1) injection.dsytrfQueried = work[0];
}

void dsytri_(const char* uplo, const som::lapack_int* n, double* a, const som::lapack_int* lda,
             const som::lapack_int* ipiv, double* work, som::lapack_int* info,
             std::size_t uplo_len) {
  if (injection.dsytriInfo != 0) {
    *info = injection.dsytriInfo;
    return;
  }
  static const auto real = Real(&dsytri_, "dsytri_");
  real(uplo, n, a, lda, ipiv, work, info, uplo_len);
}

void dgesdd_(const char* jobz, const som::lapack_int* m, const som::lapack_int* n, double* a,
             const som::lapack_int* lda, double* s, double* u, const som::lapack_int* ldu,
             double* vt, const som::lapack_int* ldvt, double* work, const som::lapack_int* lwork,
             som::lapack_int* iwork, som::lapack_int* info, std::size_t jobz_len) {
  if (*lwork != -1 && injection.dgesddInfo != 0) {
    *info = injection.dgesddInfo;
    return;
  }
  static const auto real = Real(&dgesdd_, "dgesdd_");
  real(jobz, m, n, a, lda, s, u, ldu, vt, ldvt, work, lwork, iwork, info, jobz_len);
  if (*lwork == -1) injection.dgesddQueried = work[0];
}

}  // extern "C"

namespace som {
namespace {

using Values = std::vector<double>;
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kRootHalf = std::sqrt(0.5);

using testing::Failure;

// What PrintMatrix prints for A.
std::string Printed(const double* A, int32 rows, int32 cols) {
  PrintMatrix(A, rows, cols);
  return testing::TakeConsoleOutput();
}

// M (n x n) times column j of V.
Values Times(const Values& M, const double* v, int32 n) {
  Values out(n, 0.0);
  for (int32 r = 0; r < n; ++r) {
    for (int32 l = 0; l < n; ++l) out[r] += M[r + n * l] * v[l];
  }
  return out;
}

// A symmetric indefinite 4 x 4 matrix, and the same with its strictly lower triangle spoiled.
const Values kSym4 = {4, 1, -2, 0.5, 1, -3, 0.25, 1, -2, 0.25, 5, -1, 0.5, 1, -1, 2};
Values SpoiledLower(Values A, int32 n) {
  for (int32 c = 0; c < n; ++c) {
    for (int32 r = c + 1; r < n; ++r) A[r + n * c] = 100.0 + r - 7.0 * c;
  }
  return A;
}

class LapackBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    injection = Injection{};
    testing::TakeConsoleOutput();
  }
  void TearDown() override { injection = Injection{}; }
};

TEST_F(LapackBackend, OneByOne) {
  const Values A = {-2.5};
  double eval = 0.0, evec = 0.0, inv = 0.0, norm = 0.0, invNorm = 0.0, ainv = 0.0;
  EigValVec(A.data(), &eval, &evec, 1);
  EXPECT_EQ(eval, -2.5);
  EXPECT_EQ(std::fabs(evec), 1.0);
  Inverse(A.data(), &inv, 1);
  EXPECT_DOUBLE_EQ(inv, -0.4);
  InverseNorm(A.data(), &ainv, &norm, &invNorm, 1, 1);
  EXPECT_DOUBLE_EQ(norm, 2.5);
  EXPECT_DOUBLE_EQ(invNorm, 0.4);
  EXPECT_DOUBLE_EQ(ainv, -0.4);
  EXPECT_EQ(testing::TakeConsoleOutput(), "");
}

TEST_F(LapackBackend, EigenvaluesDescendWithTheirVectors) {
  struct Case {
    int32 n;
    Values A;
    Values evals;
    Values evecs;  // up to the sign of each column
  };
  const double h = kRootHalf;
  const Case cases[] = {
      {2, {2, 1, 1, 2}, {3, 1}, {h, h, h, -h}},
      {3, {1, 0, 0, 0, 3, 0, 0, 0, 2}, {3, 2, 1}, {0, 1, 0, 0, 0, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    Values evals(c.n), evecs(c.n * c.n);
    EigValVec(c.A.data(), evals.data(), evecs.data(), c.n);
    for (int32 j = 0; j < c.n; ++j) {
      EXPECT_NEAR(evals[j], c.evals[j], 1e-14);
      double dot = 0.0;
      for (int32 r = 0; r < c.n; ++r) dot += evecs[r + c.n * j] * c.evecs[r + c.n * j];
      const double sign = dot >= 0.0 ? 1.0 : -1.0;
      for (int32 r = 0; r < c.n; ++r) {
        EXPECT_NEAR(evecs[r + c.n * j], sign * c.evecs[r + c.n * j], 1e-14) << r << "," << j;
      }
    }
  }
}

TEST_F(LapackBackend, EigenPairsAreOrthonormalAndReadOnlyTheUpperTriangle) {
  const int32 n = 4;
  Values evals(n), evecs(n * n);
  const Values spoiled = SpoiledLower(kSym4, n);
  EigValVec(spoiled.data(), evals.data(), evecs.data(), n);
  EXPECT_EQ(spoiled, SpoiledLower(kSym4, n));  // A is not written

  for (int32 j = 0; j < n; ++j) {
    if (j > 0) {
      EXPECT_GE(evals[j - 1], evals[j]);
    }
    const Values Av = Times(kSym4, &evecs[n * j], n);
    for (int32 r = 0; r < n; ++r) EXPECT_NEAR(Av[r], evals[j] * evecs[r + n * j], 1e-13);
    for (int32 i = 0; i <= j; ++i) {
      double dot = 0.0;
      for (int32 r = 0; r < n; ++r) dot += evecs[r + n * i] * evecs[r + n * j];
      EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-14);
    }
  }

  Values evalsSym(n), evecsSym(n * n);
  EigValVec(kSym4.data(), evalsSym.data(), evecsSym.data(), n);
  EXPECT_EQ(evals, evalsSym);
  EXPECT_EQ(evecs, evecsSym);
  EXPECT_EQ(testing::TakeConsoleOutput(), "");
}

TEST_F(LapackBackend, InverseIsExactlySymmetricAndReadsOnlyTheUpperTriangle) {
  const int32 n = 4;
  Values Ainv(n * n);
  const Values spoiled = SpoiledLower(kSym4, n);
  Inverse(spoiled.data(), Ainv.data(), n);
  EXPECT_EQ(spoiled, SpoiledLower(kSym4, n));

  for (int32 c = 0; c < n; ++c) {
    for (int32 r = 0; r < n; ++r) {
      EXPECT_EQ(std::memcmp(&Ainv[r + n * c], &Ainv[c + n * r], sizeof(double)), 0);
      double product = 0.0;  // (A * Ainv)(r, c)
      for (int32 l = 0; l < n; ++l) product += kSym4[r + n * l] * Ainv[l + n * c];
      EXPECT_NEAR(product, r == c ? 1.0 : 0.0, 1e-14);
    }
  }

  Values AinvSym(n * n);
  Inverse(kSym4.data(), AinvSym.data(), n);
  EXPECT_EQ(Ainv, AinvSym);
  EXPECT_EQ(testing::TakeConsoleOutput(), "");
}

TEST_F(LapackBackend, SingularInverseFailsAtTheFactorisationWithItsPrints) {
  const int32 n = 3;
  const Values zero(n * n, 0.0);
  Values Ainv(n * n, 7.0);
  const Error e = Failure([&] { Inverse(zero.data(), Ainv.data(), n); });
  EXPECT_EQ(e.mnemonic(), error_id::kLapackFailure);
  EXPECT_STREQ(e.what(), "LAPACK: Error while calling dsytrf for the second time in Inverse\n");
  const std::string printed = testing::TakeConsoleOutput();
  ASSERT_GE(injection.dsytrfQueried, 1.0);
  // A, the partial factorisation of a zero matrix (zeros), the queried length with no line end.
  EXPECT_EQ(printed, Printed(zero.data(), n, n) + Printed(zero.data(), n, n) +
                         std::to_string(static_cast<int>(injection.dsytrfQueried)));
}

TEST_F(LapackBackend, InverseNormOfDiagonalZeroAndSingleOutputs) {
  const Values diag = {2, 0, 0, -3};
  double norm = 0.0, invNorm = 0.0;
  Values Ainv(4, 9.0);
  InverseNorm(diag.data(), Ainv.data(), &norm, &invNorm, 2, 2);
  EXPECT_DOUBLE_EQ(norm, 3.0);
  EXPECT_DOUBLE_EQ(invNorm, 0.5);
  EXPECT_NEAR(Ainv[0], 0.5, 1e-16);
  EXPECT_NEAR(Ainv[1], 0.0, 1e-16);
  EXPECT_NEAR(Ainv[2], 0.0, 1e-16);
  EXPECT_NEAR(Ainv[3], -1.0 / 3.0, 1e-16);

  // Each output alone, and none: only what is given is written.
  double only = -1.0;
  InverseNorm(diag.data(), nullptr, &only, nullptr, 2, 2);
  EXPECT_DOUBLE_EQ(only, 3.0);
  only = -1.0;
  InverseNorm(diag.data(), nullptr, nullptr, &only, 2, 2);
  EXPECT_DOUBLE_EQ(only, 0.5);
  InverseNorm(diag.data(), nullptr, nullptr, nullptr, 2, 2);

  const Values zero(4, 0.0);
  InverseNorm(zero.data(), Ainv.data(), &norm, &invNorm, 2, 2);
  EXPECT_EQ(norm, 0.0);
  EXPECT_EQ(invNorm, kInf);
  for (double v : Ainv) EXPECT_FALSE(std::isfinite(v));
  EXPECT_EQ(testing::TakeConsoleOutput(), "");
}

TEST_F(LapackBackend, InverseNormOfAGeneralSquareMatrix) {
  const int32 n = 3;
  const Values A = {2, -1, 0.5, 1, 3, -2, 0, 1, 4};
  Values Ainv(n * n);
  double norm = 0.0, invNorm = 0.0;
  InverseNorm(A.data(), Ainv.data(), &norm, &invNorm, n, n);
  for (int32 c = 0; c < n; ++c) {
    for (int32 r = 0; r < n; ++r) {
      double product = 0.0;
      for (int32 l = 0; l < n; ++l) product += Ainv[r + n * l] * A[l + n * c];
      EXPECT_NEAR(product, r == c ? 1.0 : 0.0, 1e-14);
    }
  }
  // The extreme singular values agree with the eigenvalues of A'A.
  Values AtA(n * n, 0.0), evals(n), evecs(n * n);
  for (int32 c = 0; c < n; ++c) {
    for (int32 r = 0; r < n; ++r) {
      for (int32 l = 0; l < n; ++l) AtA[r + n * c] += A[l + n * r] * A[l + n * c];
    }
  }
  EigValVec(AtA.data(), evals.data(), evecs.data(), n);
  EXPECT_NEAR(norm, std::sqrt(evals[0]), 1e-13);
  EXPECT_NEAR(invNorm, 1.0 / std::sqrt(evals[n - 1]), 1e-13);
}

TEST_F(LapackBackend, InverseNormOfNonSquareShapes) {
  // The 3 x 2 matrix with rows (1, 4), (2, 5), (3, 6) and its 2 x 3 transpose; A'A = [14 32; 32
  // 77].
  const Values tall = {1, 2, 3, 4, 5, 6};
  const Values wide = {1, 4, 2, 5, 3, 6};
  const double s0 = std::sqrt((91.0 + std::sqrt(8065.0)) / 2.0);
  const double s1 = std::sqrt((91.0 - std::sqrt(8065.0)) / 2.0);
  struct Case {
    const Values* A;
    int32 rows, cols;
  };
  for (const Case& c : {Case{&tall, 3, 2}, Case{&wide, 2, 3}}) {
    SCOPED_TRACE(c.rows);
    double norm = 0.0, invNorm = 0.0;
    InverseNorm(c.A->data(), nullptr, &norm, &invNorm, c.rows, c.cols);
    EXPECT_NEAR(norm, s0, 1e-13);
    EXPECT_NEAR(invNorm, 1.0 / s1, 1e-12);

    double norm2 = 0.0, invNorm2 = 0.0;
    Values Ainv(c.rows * c.rows, 5.0);
    const Error e =
        Failure([&] { InverseNorm(c.A->data(), Ainv.data(), &norm2, &invNorm2, c.rows, c.cols); });
    EXPECT_EQ(e.mnemonic(), error_id::kNonSquareInverse);
    EXPECT_STREQ(e.what(), "InverseNorm: Unable to find the inverse of a non square matrix\n");
    EXPECT_EQ(norm2, norm);
    EXPECT_EQ(invNorm2, invNorm);
    EXPECT_EQ(testing::TakeConsoleOutput(), "");
  }
}

// A count below 1 never reaches the library: each routine prints what its first failure prints
// (the work size unqueried, -1) and fails with that message.
TEST_F(LapackBackend, CountsBelowOneEndInTheFirstFailure) {
  const std::string zeros2 = "0.000000\t0.000000\t\n0.000000\t0.000000\t\n\n\n";
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string printed;
    const char* message;
  };
  const Case cases[] = {
      {"EigValVec n=0", [] { EigValVec(nullptr, nullptr, nullptr, 0); }, "\n\n",
       "LAPACK: Error while calling dsyevd in EigValVec\n"},
      {"EigValVec n=-2", [] { EigValVec(nullptr, nullptr, nullptr, -2); }, "\n\n",
       "LAPACK: Error while calling dsyevd in EigValVec\n"},
      {"Inverse n=0", [] { Inverse(nullptr, nullptr, 0); }, "\n\n\n\n-1",
       "LAPACK: Error while calling dsytrf for the first time in Inverse\n"},
      // A 0 x 0; U 0 x 0; VT 0 x 0; S as one row of no values.
      {"InverseNorm 0x0", [] { InverseNorm(nullptr, nullptr, nullptr, nullptr, 0, 0); },
       "\n\n\n\n\n\n\n\n\n-1\n",
       "LAPACK: Error while calling dgesdd for the first time in InverseNorm\n"},
      // A 2 x 0 (two empty lines); U 2 x 2, not yet written; VT 0 x 0; S empty.
      {"InverseNorm 2x0", [] { InverseNorm(nullptr, nullptr, nullptr, nullptr, 2, 0); },
       "\n\n\n\n" + zeros2 + "\n\n\n\n\n-1\n",
       "LAPACK: Error while calling dgesdd for the first time in InverseNorm\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Error e = Failure(c.call);
    EXPECT_EQ(e.mnemonic(), error_id::kLapackFailure);
    EXPECT_STREQ(e.what(), c.message);
    EXPECT_EQ(testing::TakeConsoleOutput(), c.printed);
  }
}

TEST_F(LapackBackend, LibraryFailuresPrintTheirMatricesFirst) {
  const int32 n = 2;
  const Values A = {2, 1, 1, 3};
  Values out(n * n, 0.0), evals(n, 0.0);

  injection.dsyevdInfo = 1;
  Error e = Failure([&] { EigValVec(A.data(), evals.data(), out.data(), n); });
  EXPECT_EQ(e.mnemonic(), error_id::kLapackFailure);
  EXPECT_STREQ(e.what(), "LAPACK: Error while calling dsyevd in EigValVec\n");
  std::string printed = testing::TakeConsoleOutput();
  EXPECT_EQ(printed, Printed(A.data(), n, n));  // the untouched copy

  injection.dsytriInfo = 2;
  e = Failure([&] { Inverse(A.data(), out.data(), n); });
  EXPECT_EQ(e.mnemonic(), error_id::kLapackFailure);
  EXPECT_STREQ(e.what(), "LAPACK: Error while calling dsytri in Inverse\n");
  printed = testing::TakeConsoleOutput();
  EXPECT_EQ(printed, Printed(out.data(), n, n));  // the factorisation dsytri was given
  EXPECT_NE(out, A);

  // 2 x 3: A, U (2 x 2) and VT (3 x 3) and S (1 x 2) as yet unwritten, the queried length.
  const Values wide = {1, 4, 2, 5, 3, 6};
  injection.dgesddInfo = 1;
  double norm = -1.0;
  e = Failure([&] { InverseNorm(wide.data(), nullptr, &norm, nullptr, 2, 3); });
  EXPECT_EQ(e.mnemonic(), error_id::kLapackFailure);
  EXPECT_STREQ(e.what(), "LAPACK: Error while calling dgesdd for the second time in InverseNorm\n");
  EXPECT_EQ(norm, -1.0);
  ASSERT_GE(injection.dgesddQueried, 1.0);
  const Values zeros(9, 0.0);
  printed = testing::TakeConsoleOutput();
  EXPECT_EQ(printed, Printed(wide.data(), 2, 3) + Printed(zeros.data(), 2, 2) +
                         Printed(zeros.data(), 3, 3) + Printed(zeros.data(), 1, 2) +
                         std::to_string(static_cast<int>(injection.dgesddQueried)) + "\n");
}

TEST_F(LapackBackend, SizesBeyondTheLapackIntegerFailBeforeAnyWork) {
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* routine;
  };
  const Case cases[] = {
      // 40000^2 fits, the 2n^2 + 6n + 1 of WORK does not.
      {"EigValVec", [] { EigValVec(nullptr, nullptr, nullptr, 40000); }, "dsyevd"},
      {"Inverse", [] { Inverse(nullptr, nullptr, 50000); }, "dsytrf"},
      {"InverseNorm U", [] { InverseNorm(nullptr, nullptr, nullptr, nullptr, 50000, 1); },
       "dgesdd"},
      {"InverseNorm VT", [] { InverseNorm(nullptr, nullptr, nullptr, nullptr, 1, 50000); },
       "dgesdd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Error e = Failure(c.call);
    EXPECT_EQ(e.mnemonic(), error_id::kSizeTooLarge);
    EXPECT_NE(std::string(e.what()).find(c.routine), std::string::npos) << e.what();
    EXPECT_EQ(testing::TakeConsoleOutput(), "");
  }
}

}  // namespace
}  // namespace som
