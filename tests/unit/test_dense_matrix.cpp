/*
 * Pins down the dense matrix routines on small column-major inputs with results worked out by
 * hand. Beyond plain values, the tests fix the order of summation, the sign of zero, the use of
 * one array as input and output, and empty shapes. Most compare exactly, so a change that only
 * regroups a sum can fail them. The printing test reads its text back through the console capture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numeric/dense_matrix.hpp"
#include "tests/unit/console_capture.hpp"

namespace som {
namespace {

using Values = std::vector<double>;

TEST(SquaredNorm, WritesZeroForEmptyAndSumsInOrder) {
  double out = -1.0;
  SquaredNorm(nullptr, &out, 0);
  EXPECT_EQ(out, 0.0);
  out = -1.0;
  SquaredNorm(nullptr, &out, -3);
  EXPECT_EQ(out, 0.0);
  EXPECT_FALSE(std::signbit(out));

  // 1e16 + 1 + 1: one running sum from the left loses both ones; a pairwise sum would not.
  const Values x = {1e8, 1.0, 1.0};
  // Doubles near 1e16 lie 2 apart, so each 1e16 + 1 is a tie that rounds back to 1e16.
  SquaredNorm(x.data(), &out, 3);
  EXPECT_EQ(out, 1e16);
}

TEST(SquaredNorm, NegativeZeroTermsGivePositiveZero) {
  const Values x = {-0.0, -0.0};
  double out = -1.0;
  SquaredNorm(x.data(), &out, 2);
  EXPECT_EQ(out, 0.0);
  EXPECT_FALSE(std::signbit(out));
}

// UpdateStudentTUnit and UpdateCoefficients write sums and scaled matrices back over an operand,
// so they depend on this.
TEST(ElementWise, InPlaceUsesOfEitherOperand) {
  Values a = {1, 2, 3, 4};
  const Values b = {10, 20, 30, 40};
  AddMatrices(a.data(), b.data(), a.data(), 2, 2);
  EXPECT_EQ(a, (Values{11, 22, 33, 44}));

  Values c = {5, 5, 5, 5};
  const Values d = {1, 2, 3, 4};
  Values e = d;
  SubtractMatrices(c.data(), e.data(), e.data(), 2, 2);
  EXPECT_EQ(e, (Values{4, 3, 2, 1}));

  ScaleMatrix(2.0, a.data(), a.data(), 4, 1);
  EXPECT_EQ(a, (Values{22, 44, 66, 88}));
}

TEST(ElementWise, NonPositiveCountsWriteNothing) {
  Values out = {7, 7};
  const Values a = {1, 2};
  ScaleMatrix(3.0, a.data(), out.data(), 0, 2);
  AddMatrices(a.data(), a.data(), out.data(), 2, -1);
  SubtractMatrices(a.data(), a.data(), out.data(), -2, -1);  // product positive, still a count
  // The zeros come from the third call: its count is -2 * -1 = 2, so it writes 1 - 1 and 2 - 2.
  EXPECT_EQ(out, (Values{0, 0}));
}

TEST(ScaleMatrix, ZeroFactorKeepsSignAndTurnsNonFiniteIntoNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  const Values a = {-2.0, 3.0, inf, std::nan("")};
  Values b(4);
  // The product is taken even for a factor of 0: 0 * -2 is -0.0 and 0 * inf is NaN. Filling the
  // output with zeros as a shortcut would fail here.
  ScaleMatrix(0.0, a.data(), b.data(), 2, 2);
  EXPECT_TRUE(b[0] == 0.0 && std::signbit(b[0]));
  EXPECT_TRUE(b[1] == 0.0 && !std::signbit(b[1]));
  EXPECT_TRUE(std::isnan(b[2]));
  EXPECT_TRUE(std::isnan(b[3]));
}

TEST(MultiplyMatrices, FullProductColumnMajor) {
  // A = [1 3 5; 2 4 6] (2 x 3), B = [1 0; 0 1; 1 1] (3 x 2).
  const Values A = {1, 2, 3, 4, 5, 6};
  const Values B = {1, 0, 1, 0, 1, 1};
  Values out(4);
  // The first column is 1 + 5 = 6 and 2 + 6 = 8, the second 3 + 5 = 8 and 4 + 6 = 10.
  MultiplyMatrices(A.data(), B.data(), out.data(), 2, 3, 2);
  EXPECT_EQ(out, (Values{6, 8, 8, 10}));
}

TEST(MultiplyMatrices, DotOuterAndDegenerateShapes) {
  const Values u = {1, 2, 3};
  double dot = 0;
  MultiplyMatrices(u.data(), u.data(), &dot, 1, 3, 1);
  EXPECT_EQ(dot, 14.0);

  Values outer(9);
  MultiplyMatrices(u.data(), u.data(), outer.data(), 3, 1, 3);
  EXPECT_EQ(outer, (Values{1, 2, 3, 2, 4, 6, 3, 6, 9}));

  Values zeros = {5, 5, 5, 5};
  // An inner dimension of 0 still writes the output, since each element is an empty sum; with no
  // rows or no columns there is no element to write.
  MultiplyMatrices(u.data(), u.data(), zeros.data(), 2, 0, 2);
  EXPECT_EQ(zeros, (Values{0, 0, 0, 0}));

  Values untouched = {5, 5};
  MultiplyMatrices(u.data(), u.data(), untouched.data(), 0, 3, 2);
  MultiplyMatrices(u.data(), u.data(), untouched.data(), 2, 3, 0);
  EXPECT_EQ(untouched, (Values{5, 5}));
}

TEST(MultiplyMatrices, SumsInIncreasingIndexFromPositiveZero) {
  // Left-to-right: (1e16 + 1) + 1 == 1e16; any other grouping of the ones gives 1e16 + 2.
  const Values a = {1e16, 1.0, 1.0};
  const Values b = {1.0, 1.0, 1.0};
  double s = 0;
  MultiplyMatrices(a.data(), b.data(), &s, 1, 3, 1);
  EXPECT_EQ(s, 1e16);

  const Values negZero = {-0.0};
  const Values one = {1.0};
  // The sum starts at +0.0, and +0.0 + -0.0 is +0.0; starting from the first product would leave
  // -0.0.
  MultiplyMatrices(negZero.data(), one.data(), &s, 1, 1, 1);
  EXPECT_FALSE(std::signbit(s));
}

TEST(TransposeMatrix, RowToColumnAndTwoByThree) {
  const Values a = {1, 4, 2, 5, 3, 6};  // 2 x 3
  Values b(6);
  TransposeMatrix(a.data(), b.data(), 2, 3);
  EXPECT_EQ(b, (Values{1, 2, 3, 4, 5, 6}));

  const Values row = {7, 8, 9};
  Values column(3);
  // A row and a column have the same storage order, so the values come out unchanged.
  TransposeMatrix(row.data(), column.data(), 1, 3);
  EXPECT_EQ(column, row);
}

TEST(PrintMatrix, RowsWithTabsThenTwoEmptyLines) {
  // The captured text is shared by the whole test program, so anything left from before is dropped
  // first.
  testing::TakeConsoleOutput();
  const Values a = {1, 3, 2, 4};
  PrintMatrix(a.data(), 2, 2);
  EXPECT_EQ(testing::TakeConsoleOutput(), "1.000000\t2.000000\t\n3.000000\t4.000000\t\n\n\n");

  PrintMatrix(a.data(), 0, 2);
  EXPECT_EQ(testing::TakeConsoleOutput(), "\n\n");

  // Two rows without columns still end their lines, which adds two newlines to the closing two.
  PrintMatrix(a.data(), 2, 0);
  EXPECT_EQ(testing::TakeConsoleOutput(), "\n\n\n\n");
}

}  // namespace
}  // namespace som
