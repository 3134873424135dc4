// trained = korvifit(model, steps, selector): online training of a Student-t map. The
// returned struct is a trained private copy; the input is never changed.
#include <mex.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "gateway/conversions.hpp"
#include "gateway/mex_args.hpp"
#include "gateway/mex_boundary.hpp"
#include "gateway/owned_array.hpp"
#include "gateway/private_copy.hpp"
#include "numeric/error_ids.hpp"
#include "student_map/student_t_model_mex.hpp"
#include "student_map/student_t_trainer.hpp"

namespace {

// |truncation| of the first element; NaN or a truncation outside int32 gives no step.
som::int32 StepCount(const mxArray* steps) {
  const som::int32 t = som::mex::TruncateToInt32(som::mex::FirstElement(steps, "steps (input 2)"));
  if (t == INT32_MIN) return 0;
  return t < 0 ? -t : t;
}

// The degrees-of-freedom equation: the first element truncated toward zero, 0, 1 or 2.
som::NuEquation Selector(const mxArray* selector) {
  const double value = som::mex::FirstElement(selector, "selector (input 3)");
  const som::int32 t = som::mex::TruncateToInt32(value);
  if (t < 0 || t > 2) {
    som::mex::Fail(som::error_id::kBadSelector,
                   "selector (input 3) must truncate to 0, 1 or 2, not %g", value);
  }
  return static_cast<som::NuEquation>(t);
}

}  // namespace

SOM_MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  (void)nlhs;
  som::mex::RunGateway("korvifit", [&] {
    using namespace som::mex;
    RequireInputs(nrhs, 3, "trained = korvifit(model, steps, selector)");
    RequireModelStruct(prhs[0], "model (input 1)");
    const som::int32 steps = StepCount(prhs[1]);
    const som::NuEquation equation = Selector(prhs[2]);

    OwnedArray trained(PrivateDeepCopy(prhs[0]));
    som::StudentTMapView map = ReadStudentTMap(trained.get());
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    som::TrainStudentTMap(map, steps, equation);
    plhs[0] = trained.release();
  });
}
