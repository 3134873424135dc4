/*
 * Checks how the picker turns unit densities into one winner number per sample. Owned units are
 * exposed through views and passed with samples stored one after another; the output receives
 * one-based unit numbers, or 0 where no unit wins. The cases cover ties, NaN and infinite
 * densities, and calls without units or without samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"
#include "student_map/student_t_picker.hpp"
#include "tests/unit/console_capture.hpp"
#include "tests/unit/student_t_test_support.hpp"

namespace som {
namespace {

using testing::Identity;
using testing::OwnedUnit;

// The views refer to storage owned by the units, so the units must stay alive and unmodified in
// size while the views are in use.
std::vector<StudentTUnitData> Views(std::vector<OwnedUnit>& units) {
  std::vector<StudentTUnitData> views;
  for (OwnedUnit& u : units) views.push_back(u.View());
  return views;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(PickStudentTWinners, ReportsTheFirstUnitOfLargestDensityPerSample) {
  std::vector<OwnedUnit> units;
  units.emplace_back(std::vector<double>{0.0, 0.0}, Identity(2), 5.0);   // 1
  units.emplace_back(std::vector<double>{4.0, 4.0}, Identity(2), 5.0);   // 2
  units.emplace_back(std::vector<double>{4.0, 4.0}, Identity(2), 5.0);   // 3: a copy of 2
  // An equal density does not displace the current winner, so sample 2 reports unit 2.
  units.emplace_back(std::vector<double>{-4.0, 0.0}, Identity(2), 2.0);  // 4: nu = 2, NaN
  units.emplace_back(std::vector<double>{-4.0, 0.0}, Identity(2), 9.0);  // 5
  const std::vector<double> X = {
      0.1,  -0.2,  // near unit 1
      4.0,  3.9,   // tie of units 2 and 3
      -4.0, 0.0,   // on unit 4, which never wins
      kNaN, 1.0,   // every density NaN
  };
  // -1 is neither a unit number nor the no-winner value 0, so an element left unwritten would
  // show.
  std::vector<double> out(4, -1.0);
  PickStudentTWinners(Views(units), 2, X.data(), 4, out.data());
  EXPECT_EQ(out, (std::vector<double>{1.0, 2.0, 5.0, 0.0}));
}

TEST(PickStudentTWinners, TheSixthCellOfATwoByThreeGridIsReportedAsSix) {
  std::vector<OwnedUnit> units;
  // The means are 0 to 5 on a line, so x = 5 sits on the last unit. Counting down the columns, row
  // 1 and column 2 give 1 + 1 + 2 * 2 = 6.
  for (int k = 0; k < 6; ++k) units.emplace_back(std::vector<double>{1.0 * k}, Identity(1), 4.0);
  const double x = 5.0;  // on the unit at row 1, column 2
  double out = 0.0;
  PickStudentTWinners(Views(units), 1, &x, 1, &out);
  EXPECT_EQ(out, 6.0);
}

TEST(PickStudentTWinners, AnInfiniteDensityWinsAndNoLaterUnitDisplacesIt) {
  // A zero eigenvalue makes ln det C = -inf and the log-density +inf.
  const std::vector<double> singular = {1.0, 0.0, 0.0, 0.0};
  std::vector<OwnedUnit> units;
  units.emplace_back(std::vector<double>{0.0, 0.0}, Identity(2), 5.0);
  units.emplace_back(std::vector<double>{9.0, 9.0}, Identity(2), 5.0);
  units.emplace_back(std::vector<double>{9.0, 9.0}, Identity(2), 5.0);
  // Only C is replaced; CInv keeps its earlier value. The sample lies on unit 1's mean, so unit 2
  // can win only through its infinite density, and unit 3 ties with it.
  units[1].C = singular;
  units[2].C = singular;
  const std::vector<double> X = {0.0, 0.0};
  double out = 0.0;
  PickStudentTWinners(Views(units), 2, X.data(), 1, &out);
  EXPECT_EQ(out, 2.0);
}

TEST(PickStudentTWinners, NoUnitsGiveZerosWithoutAnyDecomposition) {
  // D = 0 would make every eigen-decomposition fail, so none is attempted.
  std::vector<double> out(3, 7.0);
  const double X = 0.0;
  PickStudentTWinners({}, 0, &X, 3, out.data());
  EXPECT_EQ(out, (std::vector<double>(3, 0.0)));
}

TEST(PickStudentTWinners, WithoutSamplesTheLogDeterminantsAreStillTaken) {
  std::vector<OwnedUnit> units;
  units.emplace_back(std::vector<double>{}, std::vector<double>{}, 5.0);
  try {
    // With zero samples neither null pointer has an element to access. The failure shows that the
    // decompositions do not depend on there being a sample to score.
    PickStudentTWinners(Views(units), 0, nullptr, 0, nullptr);
    ADD_FAILURE() << "expected the eigen-decomposition of a 0 x 0 matrix to fail";
  } catch (const Error& e) {
    EXPECT_EQ(e.mnemonic(), error_id::kLapackFailure);
    EXPECT_STREQ(e.what(), "LAPACK: Error while calling dsyevd in EigValVec\n");
  }
  testing::TakeConsoleOutput();
}

}  // namespace
}  // namespace som
