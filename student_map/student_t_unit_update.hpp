#pragma once

#include "numeric/types.hpp"
#include "student_map/student_t_model.hpp"

namespace som {

// Step size of the time-series predictor, scaled by the neighbourhood weight alone so that it
// does not decay with the learning rate.
inline constexpr double kCoefficientStepSize = 0.001;

// One online step of unit `unit` towards the sample x (D values) with learning rate eta and
// neighbourhood weight h: *pi becomes eta*h + (1 - eta)*pi, and with KeepFactor
// a = (1 - eta)*pi / new pi and RateFactor b = eta*h / new pi (a = 1, b = 0 when either is not
// finite) the mean becomes a*mu + b*x and C becomes a*C + b*(x - mu)(x - mu)' with the new mu,
// conditioned, with CInv its inverse. Then Nu and AverageNu are re-estimated from delta, the
// squared Mahalanobis distance of x under the unit's state before this step, and in
// time-series mode (timeSeries != 0) the Coefficients take one step towards the target y.
// vec (D) and mat1, mat2 (D x D) are scratch. Throws the errors of InverseNorm and Inverse
// (an exactly zero C: "LAPACK: Error while calling dsytrf for the second time in Inverse\n")
// and ConditionLimitError naming the matrix ("covariance" or "second-moment matrix").
void UpdateStudentTUnit(NuEquation equation, const double* x, int32 D, double eta, double h,
                        double delta, double* pi, const StudentTUnitData& unit, int32 timeSeries,
                        double y, double* vec, double* mat1, double* mat2);

// One gradient step of the linear predictor beta (D values) towards the target y of sample x:
// beta += (h * kCoefficientStepSize) * (y - beta'x) * G x with G the inverse of the conditioned
// second-moment matrix C + mu mu'. C and mu are not changed; vec, mat1, mat2 are scratch.
void UpdateCoefficients(double* beta, const double* x, double y, const double* mean,
                        const double* C, double h, int32 D, double* vec, double* mat1,
                        double* mat2);

}  // namespace som
