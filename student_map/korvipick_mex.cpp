// idx = korvipick(model, X): the 1-based index of each sample's unit of largest Student-t
// log-density, 0 where no unit scores above the most negative double.
#include <mex.h>

#include <cstdint>

#include "gateway/host_memory.hpp"
#include "gateway/mex_args.hpp"
#include "gateway/mex_boundary.hpp"
#include "gateway/owned_array.hpp"
#include "student_map/student_t_model_mex.hpp"
#include "student_map/student_t_picker.hpp"

SOM_MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  (void)nlhs;
  som::mex::RunGateway("korvipick", [&] {
    using namespace som::mex;
    RequireInputs(nrhs, 2, "idx = korvipick(model, X)");
    RequireModelStruct(prhs[0], "model (input 1)");
    const mxArray* X = prhs[1];
    const double* samples = RequireRealMatrix(X, "X (input 2)");
    const som::int32 D = RowsOf(X, "the sample dimension (rows of X)");
    const som::int32 n = ColsOf(X, "the number of samples (columns of X)");
    // The product is formed in 64 bits, because two valid int32 sizes can overflow together: 50000
    // x 50000 is 2.5e9, above 2147483647.
    CheckedInt32(static_cast<std::int64_t>(D) * n, "the number of elements of X");

    // Runs before the units are read with D, so that a wrong height of X is reported against X and
    // not against a unit's cells.
    CheckStudentTSampleDimension(prhs[0], D, "X (input 2)");
    const som::StudentTMapView units = ReadStudentTUnits(prhs[0], D);
    OwnedArray result(CreateHostArray([&] { return mxCreateDoubleMatrix(n, 1, mxREAL); }));
    som::PickStudentTWinners(units.units, D, samples, n, mxGetPr(result.get()));
    // Until this release the array belongs to result, so the host receives it only after the
    // picker has returned normally.
    plhs[0] = result.release();
  });
}
