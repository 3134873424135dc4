/*
 * Pins down when a sample matrix is fit for training and the exact error text when it is not. The
 * arguments are data, rows per sample, number of samples and steps. Passing calls must not throw;
 * failing ones go through testing::Failure, whose Error is checked for both identifier and
 * message.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "numeric/error_ids.hpp"
#include "numeric/training_samples.hpp"
#include "tests/unit/error_capture.hpp"

namespace som {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CheckTrainingSamples, AcceptsFiniteSamplesAndAnythingWithoutSteps) {
  // 1e308 is close to the double maximum and -1e-310 is subnormal, yet both are finite, so neither
  // magnitude may be rejected.
  const std::vector<double> finite = {1.0, -2.0, 1e308, -1e-310, 0.0, 3.0};
  EXPECT_NO_THROW(CheckTrainingSamples(finite.data(), 2, 3, 5));
  const std::vector<double> bad = {kNaN, kInf};
  // With zero or negative steps, neither non-finite values nor a null pointer with no columns may
  // raise an error.
  for (const int32 steps : {0, -4}) {
    EXPECT_NO_THROW(CheckTrainingSamples(bad.data(), 2, 1, steps));
    EXPECT_NO_THROW(CheckTrainingSamples(nullptr, 2, 0, steps));
  }
  EXPECT_NO_THROW(CheckTrainingSamples(nullptr, 0, 4, 1));  // zero-dimensional samples
}

TEST(CheckTrainingSamples, NamesTheFirstNonFiniteColumnAndItsRow) {
  struct Case {
    // Zero-based index i is row i % 3 + 1 of column i / 3 + 1, so index 5 is row 3 of column 2.
    std::vector<double> samples;  // 3 x 3, column-major
    const char* message;
  };
  // Column order decides: a NaN in row 3 of column 2 is reported before an Inf in row 1 of
  // column 3, and within a column the first row is named.
  const Case cases[] = {
      {{0, 0, 0, 0, 0, kNaN, -kInf, 0, 0},
       "sample 2 (column 2 of model.Samples) is not finite: its row 3 is NaN; every sample must "
       "be finite to train"},
      {{0, 0, 0, 0, kInf, kNaN, 0, 0, 0},
       "sample 2 (column 2 of model.Samples) is not finite: its row 2 is Inf; every sample must "
       "be finite to train"},
      {{-kInf, 0, 0, 0, 0, 0, 0, 0, 0},
       "sample 1 (column 1 of model.Samples) is not finite: its row 1 is -Inf; every sample must "
       "be finite to train"},
  };
  for (const Case& c : cases) {
    // A single step must still report a bad value in column 2.
    const Error e = testing::Failure([&] { CheckTrainingSamples(c.samples.data(), 3, 3, 1); });
    EXPECT_EQ(e.mnemonic(), error_id::kBadSamples);
    EXPECT_STREQ(e.what(), c.message);
  }
}

TEST(CheckTrainingSamples, StepsWithoutSamplesFail) {
  // The 7 steps must reappear in the message.
  const Error e = testing::Failure([] { CheckTrainingSamples(nullptr, 2, 0, 7); });
  EXPECT_EQ(e.mnemonic(), error_id::kNoSamples);
  EXPECT_STREQ(e.what(), "model.Samples has no columns, so none of the 7 steps can draw a sample");
}

}  // namespace
}  // namespace som
