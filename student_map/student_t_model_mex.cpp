/*
 * Builds the core's view of a Student-t map from the host's model struct. The view points into the
 * struct's cells instead of holding copies, so it must not outlive the struct, and training
 * through it changes the struct in place. Reading has two layers: the unit reader fetches what a
 * density needs, and the full map reader adds the samples, running averages, counts and optional
 * time-series data.
 */
#include "student_map/student_t_model_mex.hpp"

#include <cstdint>

#include "gateway/conversions.hpp"
#include "gateway/mex_args.hpp"
#include "numeric/error_ids.hpp"

namespace som::mex {
StudentTMapView ReadStudentTUnits(const mxArray* model, int32 D) {
  StudentTMapView view;
  view.SampleDim = D;
  // The shape of model.Nu defines the grid; the other cell fields are then checked against its K.
  const UnitGridShape grid = RequireUnitGrid(model, "Nu");
  view.GridRows = grid.rows;
  view.GridCols = grid.cols;
  const int32 K = view.NumUnits();
  // D = 46340 still passes, as its square is 2147395600; 46341 squared exceeds int32.
  CheckedInt32(static_cast<std::int64_t>(D) * D, "D*D, the size of a covariance");

  const mxArray* means = RequireCellField(model, "Means", K);
  const mxArray* c = RequireCellField(model, "C", K);
  const mxArray* cInv = RequireCellField(model, "CInv", K);
  const mxArray* nu = RequireCellField(model, "Nu", K);
  // The new units start with null pointers, and AverageNu and Coefficients stay null here, so this
  // view alone is not enough for training.
  view.units.resize(static_cast<std::size_t>(K));
  for (int32 k = 0; k < K; ++k) {
    StudentTUnitData& unit = view.units[static_cast<std::size_t>(k)];
    unit.Means = UnitVector(means, "Means", k, D);
    unit.C = UnitMatrix(c, "C", k, D, D);
    unit.CInv = UnitMatrix(cInv, "CInv", k, D, D);
    unit.Nu = UnitScalar(nu, "Nu", k);
  }
  return view;
}

void CheckStudentTSampleDimension(const mxArray* model, int32 D, const char* argument) {
  const UnitGridShape grid = RequireUnitGrid(model, "Nu");
  // An empty grid has no first unit to compare with, so any D is accepted.
  if (static_cast<std::int64_t>(grid.rows) * grid.cols < 1) return;
  const mxArray* mean = RequireUnitCell(RequireCellField(model, "Means", 1), "Means", 0);
  const mxArray* covariance = RequireUnitCell(RequireCellField(model, "C", 1), "C", 0);
  // For X with 3 rows, a first mean of 4 values and a covariance of 4 rows raise the error; with a
  // covariance of 3 rows this check stays silent.
  const std::int64_t unitD = static_cast<std::int64_t>(mxGetNumberOfElements(mean));
  // Only a first unit whose mean and covariance agree speaks for the model; otherwise the
  // unit checks that follow name what is wrong with it.
  if (unitD != D && static_cast<std::int64_t>(mxGetM(covariance)) == unitD) {
    Fail(error_id::kDimensionMismatch,
         "%s has %d rows, but the model's units have %lld dimensions (model.Means{1} holds %lld "
         "values)",
         argument, D, static_cast<long long>(unitD), static_cast<long long>(unitD));
  }
}

StudentTMapView ReadStudentTMap(const mxArray* model) {
  const ModelSamples samples = RequireModelSamples(model);
  const int32 n = samples.n;
  // D is the row count of the model's own samples, so the units are checked against the data they
  // will be trained on.
  StudentTMapView view = ReadStudentTUnits(model, samples.D);
  view.NumSamples = n;
  view.Samples = samples.data;
  const int32 K = view.NumUnits();

  const mxArray* averageNu = RequireCellField(model, "AverageNu", K);
  for (int32 k = 0; k < K; ++k) {
    view.units[static_cast<std::size_t>(k)].AverageNu = UnitScalar(averageNu, "AverageNu", k);
  }
  view.Pi = RequireDoubleCount(RequireField(model, "Pi"), "model.Pi", K);
  view.NumVictories =
      RequireDoubleCount(RequireField(model, "NumVictories"), "model.NumVictories", K);

  const double flag = FirstElement(RequireField(model, "TimeSeries"), "model.TimeSeries");
  // Truncation makes a flag of 0.5 count as off, while 1 and -1 both count as on.
  view.TimeSeries = TruncateToInt32(flag) != 0;
  // With the mode off neither field is required and both pointers stay null, so TimeSeries must be
  // tested before they are used.
  if (view.TimeSeries) {
    const mxArray* coefficients = RequireCellField(model, "Coefficients", K);
    for (int32 k = 0; k < K; ++k) {
      view.units[static_cast<std::size_t>(k)].Coefficients =
          UnitVector(coefficients, "Coefficients", k, samples.D);
    }
    view.OutputsTimeSeries = RequireDoubleAtLeast(RequireField(model, "OutputsTimeSeries"),
                                                  "model.OutputsTimeSeries", n);
  }
  return view;
}

}  // namespace som::mex
