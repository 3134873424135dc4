#include "student_map/nu_update.hpp"

#include <cmath>
#include <string>

#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"
#include "numeric/special_functions.hpp"

namespace som {

namespace {

// Each scan of the bracket search covers [nu0 - w, nu0 + w] clamped to [kNuMin, kNuMax], with
// w = nu0 / 50 doubled per scan, in 10 steps plus one per scan; the step count also bounds the
// search for a nu0 so small that the interval never reaches the clamps.
constexpr double kFirstHalfWidthDivisor = 50.0;
constexpr int32 kFirstScanSteps = 10;
constexpr int32 kScanStepLimit = 100;
constexpr double kBrentTolerance = 0.0001;

// The fallback grid: kNuMin, then 100-odd points formed by repeated addition of
// (kNuMax - kNuMin) / 100 from the first point after kNuMin. In double arithmetic the sum after
// the 100th point rounds above kNuMax, so kNuMax itself is never evaluated.
constexpr double kGridSecondPoint = 101.9899;
constexpr double kGridStep = 99.9799;

// Twice the rate of the gamma posterior of the sample's weight in the scale-mixture form.
double T(double x, double delta) {
  return (x / (x - 2.0)) * delta + x;
}

double WeightsStatistic(double x, double D, double delta) {
  const double u = (x + D) / T(x, delta);
  return std::log(u) - u;
}

double DigammaStatistic(double x, double D, double delta) {
  const double t = T(x, delta);
  return (Digamma((x + D) * 0.5) + std::log(2.0 / t)) - (x + D) / t;
}

double LogDistanceStatistic(double delta) {
  return std::log(std::sqrt(delta));
}

// The running average after this sample.
double Average(double statistic, double A, double keep, double rate) {
  return statistic * rate + A * keep;
}

void Clamp(double nu0, double h, double* lo, double* hi) {
  *lo = nu0 - h;
  if (kNuMin > *lo) *lo = kNuMin;
  *hi = nu0 + h;
  if (*hi > kNuMax) *hi = kNuMax;
}

}  // namespace

double NuEquationWeights(double x, double A, double D, double delta, double keep, double rate) {
  return (((std::log(x * 0.5) - Digamma(x * 0.5)) + 1.0) +
          Average(WeightsStatistic(x, D, delta), A, keep, rate) + Digamma((x + D) * 0.5)) -
         std::log((x + D) * 0.5);
}

double NuEquationDigamma(double x, double A, double D, double delta, double keep, double rate) {
  return ((Average(DigammaStatistic(x, D, delta), A, keep, rate) + std::log(x * 0.5)) + 1.0) -
         Digamma(x * 0.5);
}

double NuEquationLogDistance(double x, double A, double D, double delta, double keep, double rate) {
  return (((Digamma(D * 0.5) - Digamma(x * 0.5)) - std::log(1.0 / (x - 2.0))) * 0.5) -
         Average(LogDistanceStatistic(delta), A, keep, rate);
}

RootFunction NuEquationFunction(NuEquation equation) {
  switch (equation) {
    case NuEquation::Weights:
      return NuEquationWeights;
    case NuEquation::Digamma:
      return NuEquationDigamma;
    case NuEquation::LogDistance:
      return NuEquationLogDistance;
  }
  throw Error(error_id::kBadSelector, "unknown degrees-of-freedom equation " +
                                          std::to_string(static_cast<int32>(equation)) +
                                          " (expected 0, 1 or 2)");
}

double SolveNu(RootFunction f, double A, double D, double delta, double keep, double rate,
               double nu0) {
  double h = nu0 / kFirstHalfWidthDivisor;
  int32 n = kFirstScanSteps;
  double lo = 0.0;
  double hi = 0.0;
  Clamp(nu0, h, &lo, &hi);

  // Once both ends are clamped the search stops without scanning the whole range.
  while ((lo > kNuMin || hi < kNuMax) && n < kScanStepLimit) {
    double bracketLo = 0.0;
    double bracketHi = 0.0;
    const int32 found = BracketRoot(f, A, D, delta, keep, rate, lo, hi, n, &bracketLo, &bracketHi);
    h = h * 2.0;
    n = n + 1;
    Clamp(nu0, h, &lo, &hi);
    if (found != 0) {
      return BrentRoot(bracketLo, bracketHi, f, kBrentTolerance, A, D, delta, keep, rate);
    }
  }

  // No sign change: the point of smallest |f|. Strict test, so ties and NaN keep the earlier.
  double best = std::fabs(f(kNuMin, A, D, delta, keep, rate));
  double nu = kNuMin;
  double x = kGridSecondPoint;
  do {
    const double v = std::fabs(f(x, A, D, delta, keep, rate));
    if (best > v) {
      nu = x;
      best = v;
    }
    x = x + kGridStep;
  } while (x < kNuMax);
  return nu;
}

void UpdateNu(NuEquation equation, double delta, double D, double keep, double rate, double* nu,
              double* avgNu) {
  const RootFunction f = NuEquationFunction(equation);
  const double A = *avgNu;
  const double newNu = SolveNu(f, A, D, delta, keep, rate, *nu);
  *nu = newNu;

  double statistic = 0.0;
  switch (equation) {
    case NuEquation::Weights:
      statistic = WeightsStatistic(newNu, D, delta);
      break;
    case NuEquation::Digamma:
      statistic = DigammaStatistic(newNu, D, delta);
      break;
    case NuEquation::LogDistance:
      statistic = LogDistanceStatistic(delta);
      break;
  }
  *avgNu = Average(statistic, A, keep, rate);
}

}  // namespace som
