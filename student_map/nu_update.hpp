#pragma once

#include "numeric/root_finders.hpp"
#include "numeric/types.hpp"
#include "student_map/student_t_model.hpp"

namespace som {

// Lowest and highest degrees of freedom that the search considers.
inline constexpr double kNuMin = 2.01;
inline constexpr double kNuMax = 10000.0;

// The three estimating equations for a unit's degrees of freedom, as RootFunctions of the
// candidate x with (p1 .. p5) = (A, D, delta, keep, rate): A the unit's running average of the
// equation's per-sample statistic before this sample, D the sample dimension, delta the
// sample's squared Mahalanobis distance, keep and rate the unit's KeepFactor and RateFactor.
// Each contains the running average as it stands after this sample, statistic * rate + A * keep.
//
// Weights: statistic log(u) - u, u = (x + D) / T, T = (x / (x - 2)) delta + x.
double NuEquationWeights(double x, double A, double D, double delta, double keep, double rate);
// Digamma: statistic psi((x + D) / 2) + log(2 / T) - (x + D) / T.
double NuEquationDigamma(double x, double A, double D, double delta, double keep, double rate);
// LogDistance: statistic log(sqrt(delta)).
double NuEquationLogDistance(double x, double A, double D, double delta, double keep, double rate);

// The RootFunction of an equation; throws kBadSelector for a value outside the enumeration.
RootFunction NuEquationFunction(NuEquation equation);

// Root of f near nu0 within [kNuMin, kNuMax]: scans of widening intervals around nu0 (half-width
// nu0/50, doubled per scan, 10 steps and one more per scan) for a sign change, refined by
// BrentRoot; when none is found, the grid point of smallest |f| among 100 points from kNuMin,
// the lower point on a tie.
double SolveNu(RootFunction f, double A, double D, double delta, double keep, double rate,
               double nu0);

// Re-estimates *nu with the chosen equation and moves *avgNu to the running average after this
// sample, evaluated at the new nu. delta: the sample's squared Mahalanobis distance from the
// unit before its update; D: the sample dimension; keep and rate: the unit's finite KeepFactor
// and RateFactor of the step.
void UpdateNu(NuEquation equation, double delta, double D, double keep, double rate, double* nu,
              double* avgNu);

}  // namespace som
