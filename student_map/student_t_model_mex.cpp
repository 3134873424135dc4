#include "student_map/student_t_model_mex.hpp"

#include <cstdint>

#include "gateway/conversions.hpp"
#include "gateway/mex_args.hpp"

namespace som::mex {
namespace {

// GridRows x GridCols from the first two dimensions of Nu.
void ReadGrid(const mxArray* model, StudentTMapView& view) {
  const mxArray* nu = RequireCellField(model, "Nu", 0);
  const mwSize* dims = mxGetDimensions(nu);
  view.GridRows = CheckedInt32(static_cast<std::int64_t>(dims[0]), "the number of grid rows");
  view.GridCols = CheckedInt32(static_cast<std::int64_t>(dims[1]), "the number of grid columns");
  CheckedInt32(static_cast<std::int64_t>(view.GridRows) * view.GridCols, "the number of units");
}

}  // namespace

StudentTMapView ReadStudentTUnits(const mxArray* model, int32 D) {
  StudentTMapView view;
  view.SampleDim = D;
  ReadGrid(model, view);
  const int32 K = view.NumUnits();
  CheckedInt32(static_cast<std::int64_t>(D) * D, "D*D, the size of a covariance");

  const mxArray* means = RequireCellField(model, "Means", K);
  const mxArray* c = RequireCellField(model, "C", K);
  const mxArray* cInv = RequireCellField(model, "CInv", K);
  const mxArray* nu = RequireCellField(model, "Nu", K);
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

StudentTMapView ReadStudentTMap(const mxArray* model) {
  const mxArray* samples = RequireField(model, "Samples");
  double* samplesData = RequireRealMatrix(samples, "model.Samples");
  const int32 D = RowsOf(samples, "the sample dimension (rows of model.Samples)");
  const int32 n = ColsOf(samples, "the number of samples (columns of model.Samples)");
  CheckedInt32(static_cast<std::int64_t>(D) * n, "the number of elements of model.Samples");

  StudentTMapView view = ReadStudentTUnits(model, D);
  view.NumSamples = n;
  view.Samples = samplesData;
  const int32 K = view.NumUnits();

  const mxArray* averageNu = RequireCellField(model, "AverageNu", K);
  for (int32 k = 0; k < K; ++k) {
    view.units[static_cast<std::size_t>(k)].AverageNu = UnitScalar(averageNu, "AverageNu", k);
  }
  view.Pi = RequireDoubleCount(RequireField(model, "Pi"), "model.Pi", K);
  view.NumVictories =
      RequireDoubleCount(RequireField(model, "NumVictories"), "model.NumVictories", K);

  const double flag = FirstElement(RequireField(model, "TimeSeries"), "model.TimeSeries");
  view.TimeSeries = TruncateToInt32(flag) != 0;
  if (view.TimeSeries) {
    const mxArray* coefficients = RequireCellField(model, "Coefficients", K);
    for (int32 k = 0; k < K; ++k) {
      view.units[static_cast<std::size_t>(k)].Coefficients =
          UnitVector(coefficients, "Coefficients", k, D);
    }
    view.OutputsTimeSeries = RequireDoubleAtLeast(RequireField(model, "OutputsTimeSeries"),
                                                  "model.OutputsTimeSeries", n);
  }
  return view;
}

}  // namespace som::mex
