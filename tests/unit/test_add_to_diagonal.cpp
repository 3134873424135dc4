/*
 * Checks that AddToDiagonal adds a scalar to the diagonal of a 3 x 3 matrix, into a copy or in
 * place, and writes nothing for a size of 0 or less.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pca_map/add_to_diagonal.hpp"

namespace som {
namespace {

using Values = std::vector<double>;

TEST(AddToDiagonal, CopyInPlaceAndEmpty) {
  const Values A = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const Values withDiagonal = {1.5, 2, 3, 4, 5.5, 6, 7, 8, 9.5};

  Values a = A, dst(9, -1.0);
  AddToDiagonal(a.data(), 0.5, dst.data(), 3);
  EXPECT_EQ(a, A);
  EXPECT_EQ(dst, withDiagonal);

  // A null destination selects the in-place form.
  AddToDiagonal(a.data(), 0.5, nullptr, 3);
  EXPECT_EQ(a, withDiagonal);

  for (int n : {0, -2}) {
    a = A;
    dst.assign(9, -1.0);
    AddToDiagonal(a.data(), 0.5, dst.data(), n);
    AddToDiagonal(a.data(), 0.5, nullptr, n);
    EXPECT_EQ(a, A);
    EXPECT_EQ(dst, Values(9, -1.0));
  }
}

}  // namespace
}  // namespace som
