// [nll, ll, recon, latent, resp] = ardelscore(X, model): scores samples against a
// probabilistic-PCA map taken as a mixture of its units.
#include <mex.h>

#include <cstdint>

#include "gateway/host_memory.hpp"
#include "gateway/mex_args.hpp"
#include "gateway/mex_boundary.hpp"
#include "gateway/owned_array.hpp"
#include "numeric/error_ids.hpp"
#include "pca_map/pca_model_mex.hpp"
#include "pca_map/pca_scorer.hpp"

// Runs in three stages: validate both inputs and their sizes, create and fill all five outputs,
// then hand over those the host asked for. Nothing is stored in plhs until scoring has returned,
// so a failure on the way leaves it untouched.
SOM_MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  som::mex::RunGateway("ardelscore", [&] {
    using namespace som::mex;
    RequireInputs(nrhs, 2, "[nll, ll, recon, latent, resp] = ardelscore(X, model)");
    const mxArray* X = prhs[0];
    const double* samples = RequireRealMatrix(X, "X (input 1)");
    RequireModelStruct(prhs[1], "model (input 2)");
    const som::int32 D = RowsOf(X, "the sample dimension (rows of X)");
    const som::int32 N = ColsOf(X, "the number of samples (columns of X)");
    // The model's own dimension is read and compared with D first, because ReadPcaScoringModel is
    // then given D as the dimension to work with.
    const som::int32 modelD = PcaModelDimension(prhs[1]);
    if (modelD != D) {
      Fail(som::error_id::kDimensionMismatch,
           "X (input 1) has %d rows, but the model's samples have %d dimensions (model.Samples "
           "has %d rows)",
           D, modelD, modelD);
    }
    const som::PcaMapView map = ReadPcaScoringModel(prhs[1], D);
    const som::int32 K = map.NumUnits();
    // The products are formed in 64 bits because fitting factors do not imply a fitting product: D
    // = 1000, K = 100 and N = 30000 give 30000000 for D*N and 3000000 for K*N, but 3000000000 for
    // D*K*N, beyond the int32 maximum of 2147483647.
    CheckedInt32(static_cast<std::int64_t>(D) * N, "the number of elements of X");
    CheckedInt32(static_cast<std::int64_t>(K) * N, "the size of the responsibilities (K*N)");
    CheckedInt32(static_cast<std::int64_t>(D) * K * N, "the size of the reconstructions (D*K*N)");

    // Column-major order puts the D values of unit k for sample n together, starting at D * (k + K
    // * n).
    const mwSize blockDims[3] = {static_cast<mwSize>(D), static_cast<mwSize>(K),
                                 static_cast<mwSize>(N)};
    auto matrix = [](som::int32 rows, som::int32 cols) {
      return CreateHostArray(
          [&] { return mxCreateNumericMatrix(rows, cols, mxDOUBLE_CLASS, mxREAL); });
    };
    auto block = [&] {
      return CreateHostArray(
          [&] { return mxCreateNumericArray(3, blockDims, mxDOUBLE_CLASS, mxREAL); });
    };
    // All five arrays are created whatever nlhs is, since ScorePcaMap is given a destination for
    // each.
    OwnedArray outputs[5] = {OwnedArray(matrix(1, 1)), OwnedArray(matrix(1, N)),
                             OwnedArray(block()), OwnedArray(block()), OwnedArray(matrix(K, N))};
    som::ScorePcaMap(map, samples, N, mxGetPr(outputs[0].get()), mxGetPr(outputs[1].get()),
                     mxGetPr(outputs[2].get()), mxGetPr(outputs[3].get()),
                     mxGetPr(outputs[4].get()));

    // The host provides max(nlhs, 1) slots; writing past them would corrupt its memory.
    const int provided = nlhs < 1 ? 1 : (nlhs > 5 ? 5 : nlhs);
    // With nlhs = 2 only nll and ll are released to the host; the other three stay with their
    // OwnedArray.
    for (int i = 0; i < provided; ++i) plhs[i] = outputs[i].release();
  });
}
