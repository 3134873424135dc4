/*
 * Tests the GSL versions of the decomposition routines and the conversions between column-major
 * arrays and GSL matrices. Expected values come from matrices small enough to solve by hand. The
 * error tests fix the message texts and also what was already written when the error was thrown,
 * so the order of checks and outputs inside the routines matters. Console text is captured to show
 * which calls print and which stay silent.
 */
#include <gsl/gsl_errno.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "numeric/decompositions.hpp"
#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"
#include "pca_map/gsl_conversions.hpp"
#include "tests/unit/console_capture.hpp"
#include "tests/unit/error_capture.hpp"

namespace som {
namespace {

using Values = std::vector<double>;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The 3 x 2 matrix with rows (1, 4), (2, 5), (3, 6); A'A = [14 32; 32 77].
const Values kTall = {1, 2, 3, 4, 5, 6};
// The singular values are the square roots of the eigenvalues of A'A. Its trace is 14 + 77 = 91
// and its determinant 14 * 77 - 32 * 32 = 54, so the eigenvalues are (91 +- sqrt(91^2 - 4 * 54)) /
// 2, and 8281 - 216 = 8065.
const double kTallS0 = std::sqrt((91.0 + std::sqrt(8065.0)) / 2.0);
const double kTallS1 = std::sqrt((91.0 - std::sqrt(8065.0)) / 2.0);

using testing::Failure;

// GSL stores matrices row by row, so the conversion has to reorder rather than copy: element (0,
// 1) is 4, which is kTall[3].
TEST(GslConversions, ElementRCIsColumnMajorIndexBothWays) {
  GslMatrix m = MatrixToGsl(kTall.data(), 3, 2);
  ASSERT_TRUE(m);
  ASSERT_EQ(m->size1, 3u);
  ASSERT_EQ(m->size2, 2u);
  const double rows[3][2] = {{1, 4}, {2, 5}, {3, 6}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 2; ++c) EXPECT_EQ(gsl_matrix_get(m.get(), r, c), rows[r][c]);
  }
  Values back(6, -1.0);
  GslToMatrix(m.get(), back.data());
  EXPECT_EQ(back, kTall);
}

TEST(GslInverseNorm, TallMatrixGivesItsExtremeSingularValues) {
  double norm = 0.0, invNorm = 0.0;
  // A null inverse asks for the norms alone, which is why a matrix that is not square is accepted
  // here.
  InverseNorm(kTall.data(), nullptr, &norm, &invNorm, 3, 2);
  EXPECT_NEAR(norm, kTallS0, 1e-13);           // 9.508...
  EXPECT_NEAR(invNorm, 1.0 / kTallS1, 1e-12);  // 1.29...
  EXPECT_EQ(testing::TakeConsoleOutput(), "");
}

TEST(GslInverseNorm, InverseOfNonSquareFailsAfterTheNorms) {
  double norm = 0.0, invNorm = 0.0;
  Values Ainv(9, 7.0);
  const Error e = Failure([&] { InverseNorm(kTall.data(), Ainv.data(), &norm, &invNorm, 3, 2); });
  EXPECT_EQ(e.mnemonic(), error_id::kNonSquareInverse);
  EXPECT_STREQ(e.what(), "InverseNorm: Unable to find the inverse of a non square matrix\n");
  // Both norms are written before the shape is refused, while the inverse keeps its preset values.
  EXPECT_NEAR(norm, kTallS0, 1e-13);
  EXPECT_NEAR(invNorm, 1.0 / kTallS1, 1e-12);
  EXPECT_EQ(Ainv, Values(9, 7.0));
}

TEST(GslInverseNorm, WideInputIsRejectedBeforeAnything) {
  const Values wide = {1, 2, 3, 4, 5, 6};  // 2 x 3
  double norm = -1.0, invNorm = -2.0;
  Values Ainv(4, -3.0);
  // GSL's singular value decomposition needs at least as many rows as columns, so this shape is
  // refused before any output is written. The sizes go to the console, not into the message.
  const Error e = Failure([&] { InverseNorm(wide.data(), Ainv.data(), &norm, &invNorm, 2, 3); });
  EXPECT_EQ(e.mnemonic(), error_id::kGslWideMatrix);
  EXPECT_STREQ(e.what(), "GSL: Unsupported NumRows<NumCols in InverseNorm\n");
  EXPECT_EQ(testing::TakeConsoleOutput(), "NumRows=2, NumCols=3\n");
  EXPECT_EQ(norm, -1.0);
  EXPECT_EQ(invNorm, -2.0);
  EXPECT_EQ(Ainv, Values(4, -3.0));
}

TEST(GslEigValVec, ReadsTheLowerTriangle) {
  const Values A = {2, 1, 5, 2};  // lower off-diagonal 1, upper 5
  Values evals(2), evecs(4);
  EigValVec(A.data(), evals.data(), evecs.data(), 2);
  // The lower triangle stands for [2 1; 1 2], with eigenvalues 3 and 1, largest first; the upper 5
  // would have given 7 and -3.
  EXPECT_NEAR(evals[0], 3.0, 1e-15);
  EXPECT_NEAR(evals[1], 1.0, 1e-15);
  const double h = 1.0 / std::sqrt(2.0);
  // An eigenvector's sign is arbitrary, so only its size and the relation between its two elements
  // are compared.
  EXPECT_NEAR(std::abs(evecs[0]), h, 1e-15);
  EXPECT_NEAR(evecs[1], evecs[0], 1e-15);  // +-(1, 1)
  EXPECT_NEAR(std::abs(evecs[2]), h, 1e-15);
  EXPECT_NEAR(evecs[3], -evecs[2], 1e-15);  // +-(1, -1)
}

TEST(GslBackend, OrderOne) {
  const double a = -4.0;
  double eval = 0.0, evec = 0.0, inv = 0.0, ainv = 0.0, norm = 0.0, invNorm = 0.0;
  EigValVec(&a, &eval, &evec, 1);
  EXPECT_EQ(eval, a);
  EXPECT_EQ(evec, 1.0);
  Inverse(&a, &inv, 1);
  EXPECT_EQ(inv, -0.25);
  InverseNorm(&a, &ainv, &norm, &invNorm, 1, 1);
  // The norm is a singular value and loses the sign that the eigenvalue and the inverse keep.
  EXPECT_EQ(norm, 4.0);
  EXPECT_EQ(invNorm, 0.25);
  EXPECT_EQ(ainv, -0.25);
}

TEST(GslBackend, ZeroMatrixGivesNaNInverseWithoutError) {
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const Values zero(n * n, 0.0);
    Values inv(n * n, 0.0), ainv(n * n, 0.0);
    // Nothing is thrown for an exactly zero matrix, so a caller has to look for NaN in the inverse
    // or for an infinite invNorm.
    Inverse(zero.data(), inv.data(), n);
    double norm = -1.0, invNorm = -1.0;
    InverseNorm(zero.data(), ainv.data(), &norm, &invNorm, n, n);
    for (int i = 0; i < n * n; ++i) {
      EXPECT_TRUE(std::isnan(inv[i]));
      EXPECT_TRUE(std::isnan(ainv[i]));
    }
    EXPECT_EQ(norm, 0.0);
    EXPECT_EQ(invNorm, kInf);
  }
  EXPECT_EQ(testing::TakeConsoleOutput(), "");
}

TEST(GslInverse, GeneralMatricesToRounding) {
  struct Case {
    int n;
    Values A, expected;
  };
  // The arrays are column-major: the first is [1 1; 0 1], with inverse [1 -1; 0 1]. The 3 x 3
  // matrix has determinant 18, hence the eighteenths.
  const Case cases[] = {
      {2, {1, 0, 1, 1}, {1, 0, -1, 1}},  // not symmetric: every element is read
      {2, {2, 0, 0, -3}, {0.5, 0, 0, -1.0 / 3.0}},
      {3,
       {4, 1, 0, 1, 3, 1, 0, 1, 2},
       {5.0 / 18, -1.0 / 9, 1.0 / 18, -1.0 / 9, 4.0 / 9, -2.0 / 9, 1.0 / 18, -2.0 / 9, 11.0 / 18}},
  };
  for (const Case& c : cases) {
    Values inv(c.A.size()), ainv(c.A.size());
    Inverse(c.A.data(), inv.data(), c.n);
    // Null norm pointers are accepted when only the inverse is wanted, and both routines must meet
    // the same expected values.
    InverseNorm(c.A.data(), ainv.data(), nullptr, nullptr, c.n, c.n);
    for (std::size_t i = 0; i < inv.size(); ++i) {
      EXPECT_NEAR(inv[i], c.expected[i], 1e-15) << i;
      EXPECT_NEAR(ainv[i], c.expected[i], 1e-15) << i;
    }
  }
}

// GSL reports through the handler; every routine turns the report into som::Error, frees its
// GSL objects (checked by the sanitizer build) and puts the previous handler back.
void SentinelHandler(const char*, const char*, int, int) {}

TEST(GslBackend, GslErrorsBecomeExceptionsInsteadOfAnAbort) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Values withNaN = {nan, 1, 1, 2};
  const std::string dim = "GSL: matrix dimension must be positive integer (gsl_errno 4) in ";
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string message;
  };
  // One buffer can serve as every argument because the size cases fail on allocation, before any
  // element matters.
  double buf[4] = {};
  double norm = -1.0;
  const Case cases[] = {
      {"EigValVec 0", [&] { EigValVec(buf, buf, buf, 0); },
       dim + "gsl_eigen_symmv_alloc called by EigValVec\n"},
      {"Inverse 0", [&] { Inverse(buf, buf, 0); }, dim + "gsl_matrix_alloc called by Inverse\n"},
      {"Inverse -1", [&] { Inverse(buf, buf, -1); }, dim + "gsl_matrix_alloc called by Inverse\n"},
      {"InverseNorm 0x0", [&] { InverseNorm(buf, buf, &norm, &norm, 0, 0); },
       dim + "gsl_matrix_alloc called by InverseNorm\n"},
      {"InverseNorm 3x0", [&] { InverseNorm(buf, nullptr, &norm, &norm, 3, 0); },
       dim + "gsl_matrix_alloc called by InverseNorm\n"},
      {"Inverse NaN", [&] { Inverse(withNaN.data(), buf, 2); },
       "GSL: Jacobi iterations did not reach desired tolerance (gsl_errno 14) in "
       "gsl_linalg_SV_decomp_jacobi called by Inverse\n"},
  };
  // A known handler is installed first, so that each case can tell whether the routine put it
  // back.
  gsl_error_handler_t* const before = gsl_set_error_handler(&SentinelHandler);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Error e = Failure(c.call);
    EXPECT_EQ(e.mnemonic(), error_id::kGslFailure);
    EXPECT_EQ(e.what(), c.message);
    // gsl_set_error_handler returns the handler it replaces, so setting the same one again reveals
    // which was active after the call.
    EXPECT_EQ(gsl_set_error_handler(&SentinelHandler), &SentinelHandler);
  }
  // The failing InverseNorm calls must not have touched their norm outputs.
  EXPECT_EQ(norm, -1.0);
  EXPECT_EQ(testing::TakeConsoleOutput(), "");
  // The handler is global to the process, so the one found at the start is restored for later
  // tests.
  gsl_set_error_handler(before);
}

}  // namespace
}  // namespace som
