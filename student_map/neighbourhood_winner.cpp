/*
 * Turns one sample's unit log-densities into a winning grid position, and words the errors for
 * training steps that have none. Each position is tried as the centre of a Gaussian neighbourhood
 * over city-block distance, and its score is the log of the weighted mean likelihood. A search
 * without a winner shows in the score left at -DBL_MAX; the same log-densities then serve to
 * diagnose the cause.
 */
#include "student_map/neighbourhood_winner.hpp"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"
#include "numeric/multi_precision.hpp"

namespace som {

void SelectNeighbourhoodWinner(const double* logLik, int32 GridRows, int32 GridCols, double width,
                               int32* WinnerRow, int32* WinnerCol, double* bestScore,
                               double* weights) {
  UseMultiPrecisionDefault();
  const int32 K = GridRows * GridCols;
  const std::size_t count = K > 0 ? static_cast<std::size_t>(K) : 0;
  std::vector<double> h(count);
  // Likelihoods exp(L_k) underflow in double below L of about -745; 100 bits with MPFR's
  // exponent range keep every position comparable.
  PreciseArray E(count);
  PreciseNumber accumulator;
  PreciseNumber term;
  PreciseNumber denominator;

  // The K exponentials are taken once here and reused for each of the K candidate positions, which
  // leaves only products and sums in the inner loops.
  for (std::size_t k = 0; k < count; ++k) {
    mpfr_set_d(E[k], logLik[k], MPFR_RNDN);
    mpfr_exp(E[k], E[k], MPFR_RNDN);
  }

  *bestScore = -DBL_MAX;
  // If width is 0, or so small that its square underflows to 0, the centre's own weight is exp(0 /
  // 0) = NaN, so every score is NaN and no position wins.
  const double w2 = width * width;

  for (int32 wc = 0; wc < GridCols; ++wc) {
    for (int32 wr = 0; wr < GridRows; ++wr) {
      mpfr_set_si(accumulator.get(), 0, MPFR_RNDN);
      double hsum = 0.0;
      // k advances with rows inside columns and so equals r + GridRows * c, the order of logLik
      // and weights.
      std::size_t k = 0;
      for (int32 c = 0; c < GridCols; ++c) {
        for (int32 r = 0; r < GridRows; ++r, ++k) {
          const int32 d = std::abs(r - wr) + std::abs(c - wc);
          const double dd = static_cast<double>(d);
          // At width 1 the centre weighs 1, a direct neighbour exp(-0.5) = 0.607, and a diagonal
          // one, at d = 2, exp(-2) = 0.135.
          const double hk = std::exp(((dd * dd) / w2) * -0.5);
          h[k] = hk;
          mpfr_set_d(term.get(), hk, MPFR_RNDN);
          mpfr_mul(term.get(), term.get(), E[k], MPFR_RNDN);
          mpfr_add(accumulator.get(), accumulator.get(), term.get(), MPFR_RNDN);
          hsum = hsum + hk;
        }
      }
      // Dividing by the weight sum keeps corners comparable with the middle of the grid, although
      // they have fewer close neighbours: if all units share one L, each position scores about L.
      mpfr_set_d(denominator.get(), hsum, MPFR_RNDN);
      mpfr_div(accumulator.get(), accumulator.get(), denominator.get(), MPFR_RNDN);
      // A sum that underflowed to 0 gives log 0 = -Inf here, which cannot exceed -DBL_MAX.
      mpfr_log(term.get(), accumulator.get(), MPFR_RNDN);
      const double score = mpfr_get_d(term.get(), MPFR_RNDN);

      // Strict: a NaN never wins and a tie keeps the earlier position.
      if (score > *bestScore) {
        *bestScore = score;
        *WinnerRow = wr;
        *WinnerCol = wc;
        // h holds this position's weights only until the next candidate overwrites them, so they
        // are copied out at each win.
        for (std::size_t j = 0; j < count; ++j) weights[j] = h[j] / hsum;
      }
    }
  }
}

void ThrowNoWinner(int32 step, int32 steps, int32 sample, const double* logLik, int32 K,
                   const char* nanHint) {
  int32 nanUnit = -1;
  int32 largest = -1;
  for (int32 k = 0; k < K; ++k) {
    // NaN is looked for first because a single NaN unit is enough to spoil the search: its term
    // enters the sum of each position, whatever its weight.
    if (std::isnan(logLik[k])) {
      nanUnit = k;
      break;
    }
    // With no NaN present this ends at the maximum, so a -Inf found there means that all units are
    // at -Inf.
    if (largest < 0 || logLik[k] > logLik[largest]) largest = k;
  }
  char cause[512];
  if (nanUnit >= 0) {
    std::snprintf(cause, sizeof cause,
                  "unit %d's log-density of sample %d (column %d of model.Samples) is NaN (%s)",
                  nanUnit + 1, sample + 1, sample + 1, nanHint);
  } else if (largest >= 0 && logLik[largest] == -HUGE_VAL) {
    std::snprintf(cause, sizeof cause,
                  "every unit's log-density of sample %d (column %d of model.Samples) is -Inf",
                  sample + 1, sample + 1);
  } else if (largest >= 0 && std::isfinite(logLik[largest])) {
    // The smallest positive multiple-precision number is 2^(emin - 1).
    const double limit = static_cast<double>(mpfr_get_emin() - 1) * std::log(2.0);
    std::snprintf(cause, sizeof cause,
                  "sample %d (column %d of model.Samples) is so far from every unit that its "
                  "likelihood exp(log-density) underflows to 0 even in %d-bit precision: the "
                  "largest log-density, unit %d's, is %.4g, below the limit of about %.4g",
                  sample + 1, sample + 1, static_cast<int>(kMultiPrecisionBits), largest + 1,
                  logLik[largest], limit);
  } else {
    // Left for an empty grid or a largest log-density of +Inf.
    std::snprintf(cause, sizeof cause, "no neighbourhood score of sample %d exceeds -realmax",
                  sample + 1);
  }
  char message[768];
  std::snprintf(message, sizeof message, "no grid position wins at step %d of %d: %s", step, steps,
                cause);
  throw Error(error_id::kNoWinner, message);
}

void RequireUnitsToTrain(int32 K, int32 steps, const char* gridField) {
  if (steps < 1 || K >= 1) return;
  char message[256];
  std::snprintf(message, sizeof message,
                "the map has no units (model.%s is empty), so none of the %d steps can find a "
                "winner; training needs at least one unit",
                gridField, steps);
  throw Error(error_id::kNoWinner, message);
}

}  // namespace som
