/*
 * Turns a MATLAB model struct into a PcaMapView that points at the struct's own arrays, so
 * training changes the model in place. Both readers share one pass over the units: the grid shape
 * fixes K, K the length of the cell fields, and each unit's W the q that its other arrays are
 * checked against. The scoring reader takes D from its caller, the training reader from the
 * model's Samples.
 */
#include "pca_map/pca_model_mex.hpp"

#include <cstdint>

#include "gateway/mex_args.hpp"
#include "numeric/error_ids.hpp"

namespace som::mex {
namespace {

// The latent dimension of unit k: the column count of W{k}, which must have D rows.
int32 LatentDimension(const mxArray* wCells, int32 k, int32 D) {
  const mxArray* w = RequireUnitCell(wCells, "W", k);
  const int32 q = ColsOf(w, "the latent dimension (columns of W)");
  // W'W is q x q with rank at most D, so q > D would make it singular, and the density needs its
  // inverse. The density's scratch vectors also hold just D values.
  if (q < 1 || q > D) {
    Fail(error_id::kBadLatentDim,
         "model.W{%d} (unit %d) has %d columns; the latent dimension must lie between 1 and %d",
         k + 1, k + 1, q, D);
  }
  return q;
}

PcaMapView ReadUnits(const mxArray* model, int32 D, bool forTraining) {
  PcaMapView view;
  view.SampleDim = D;
  const UnitGridShape grid = RequireUnitGrid(model, "Sigma2");
  const mxArray* sigma2 = grid.cells;
  view.GridRows = grid.rows;
  view.GridCols = grid.cols;
  const int32 K = view.NumUnits();

  const mxArray* means = RequireCellField(model, "Means", K);
  const mxArray* w = RequireCellField(model, "W", K);
  const mxArray* uq = RequireCellField(model, "Uq", K);
  const mxArray* lambdaq = RequireCellField(model, "Lambdaq", K);
  const mxArray* mInv = RequireCellField(model, "MInv", K);
  // For scoring these four stay null, and so do the matching pointers of each unit; such a view
  // must not be passed to TrainPcaMap.
  const mxArray* m = forTraining ? RequireCellField(model, "M", K) : nullptr;
  const mxArray* r = forTraining ? RequireCellField(model, "R", K) : nullptr;
  const mxArray* sumDev = forTraining ? RequireCellField(model, "SumDevMeanXN", K) : nullptr;
  const mxArray* sumMean = forTraining ? RequireCellField(model, "SumMeanXNXNT", K) : nullptr;

  view.units.resize(static_cast<std::size_t>(K));
  for (int32 k = 0; k < K; ++k) {
    PcaUnitData& unit = view.units[static_cast<std::size_t>(k)];
    const int32 q = LatentDimension(w, k, D);
    // Multiplied in 64 bits and called only for the check: D = q = 50000 gives 2500000000, past
    // the int32 range. Since q <= D, q*q is covered as well.
    CheckedInt32(static_cast<std::int64_t>(D) * q, "D*q, the size of a loading matrix");
    unit.LatentDim = q;
    unit.Means = UnitVector(means, "Means", k, D);
    unit.W = UnitMatrix(w, "W", k, D, q);
    unit.Uq = UnitMatrix(uq, "Uq", k, D, q);
    unit.Lambdaq = UnitVector(lambdaq, "Lambdaq", k, q);
    unit.Sigma2 = UnitVector(sigma2, "Sigma2", k, 1);
    unit.MInv = UnitMatrix(mInv, "MInv", k, q, q);
    if (forTraining) {
      unit.M = UnitMatrix(m, "M", k, q, q);
      unit.R = UnitMatrix(r, "R", k, q, q);
      unit.SumDevMeanXN = UnitMatrix(sumDev, "SumDevMeanXN", k, D, q);
      unit.SumMeanXNXNT = UnitMatrix(sumMean, "SumMeanXNXNT", k, q, q);
    }
  }
  view.Pi = RequireDoubleCount(RequireField(model, "Pi"), "model.Pi", K);
  return view;
}

}  // namespace

int32 PcaModelDimension(const mxArray* model) {
  return RequireModelSamples(model).D;
}

PcaMapView ReadPcaScoringModel(const mxArray* model, int32 D) {
  return ReadUnits(model, D, false);
}

PcaMapView ReadPcaMap(const mxArray* model) {
  const ModelSamples samples = RequireModelSamples(model);
  // The samples are read first because their D is what each unit's arrays are checked against.
  PcaMapView view = ReadUnits(model, samples.D, true);
  view.NumSamples = samples.n;
  view.Samples = samples.data;
  view.NumVictories = RequireDoubleCount(RequireField(model, "NumVictories"), "model.NumVictories",
                                         view.NumUnits());
  return view;
}

}  // namespace som::mex
