// trained = ardelfit(model, steps): online training of a probabilistic-PCA map. The
// returned struct is a trained private copy; the input is never changed.
#include <mex.h>

#include <cstdlib>
#include <ctime>

#include "gateway/conversions.hpp"
#include "gateway/mex_args.hpp"
#include "gateway/mex_boundary.hpp"
#include "gateway/owned_array.hpp"
#include "gateway/private_copy.hpp"
#include "pca_map/pca_model_mex.hpp"
#include "pca_map/pca_trainer.hpp"

SOM_MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  (void)nlhs;
  som::mex::RunGateway("ardelfit", [&] {
    using namespace som::mex;
    RequireInputs(nrhs, 2, "trained = ardelfit(model, steps)");
    RequireModelStruct(prhs[0], "model (input 1)");
    // The truncated first element as it is: 0 or less (NaN and out-of-range included) trains
    // nothing.
    const som::int32 steps = TruncateToInt32(FirstElement(prhs[1], "steps (input 2)"));

    OwnedArray trained(PrivateDeepCopy(prhs[0]));
    som::PcaMapView map = ReadPcaMap(trained.get());
    // The low 32 bits of the calendar time in seconds.
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    som::TrainPcaMap(map, steps);
    plhs[0] = trained.release();
  });
}
