/*
 * Scans the training samples column by column and throws an Error at the first unusable value, so
 * a normal return is the only sign of success.
 */
#include "numeric/training_samples.hpp"

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"

namespace som {

void CheckTrainingSamples(const double* samples, int32 D, int32 n, int32 steps) {
  // Tested before n, so an empty sample matrix is accepted when no step will run.
  if (steps < 1) return;
  char message[256];
  if (n < 1) {
    std::snprintf(message, sizeof message,
                  "model.Samples has no columns, so none of the %d steps can draw a sample", steps);
    throw Error(error_id::kNoSamples, message);
  }
  for (int32 c = 0; c < n; ++c) {
    // Widened before multiplying, so the offset c * D cannot overflow int32 on a large sample set.
    const double* column = samples + static_cast<std::ptrdiff_t>(c) * D;
    for (int32 r = 0; r < D; ++r) {
      const double v = column[r];
      if (std::isfinite(v)) continue;
      const char* value = std::isnan(v) ? "NaN" : (v > 0.0 ? "Inf" : "-Inf");
      std::snprintf(message, sizeof message,
                    "sample %d (column %d of model.Samples) is not finite: its row %d is %s; "
                    "every sample must be finite to train",
                    c + 1, c + 1, r + 1, value);
      throw Error(error_id::kBadSamples, message);
    }
  }
}

}  // namespace som
