#include "student_map/student_t_unit_update.hpp"

#include "numeric/decompositions.hpp"
#include "numeric/dense_matrix.hpp"
#include "student_map/condition_matrix.hpp"
#include "student_map/nu_update.hpp"

namespace som {

namespace {

// Plain comparisons, so that the test itself cannot be optimised into a library call.
bool IsFinite(double v) {
  return v == v && v - v == 0.0;
}

// ConditionMatrix, with the failure naming which of the unit's matrices it was.
void ConditionNamed(double* A, int32 D, const char* matrix) {
  try {
    ConditionMatrix(A, D);
  } catch (const ConditionLimitError& e) {
    throw ConditionLimitError(matrix, e.reason());
  }
}

}  // namespace

void UpdateStudentTUnit(NuEquation equation, const double* x, int32 D, double eta, double h,
                        double delta, double* pi, const StudentTUnitData& unit, int32 timeSeries,
                        double y, double* vec, double* mat1, double* mat2) {
  const double P = (1.0 - eta) * *pi;
  const double newPi = eta * h + P;
  *pi = newPi;
  double a = P / newPi;
  double b = (eta * h) / newPi;
  // A new pi of 0 (0 / 0) or a non-finite pi or h: keep the mean and the covariance.
  if (!IsFinite(a) || !IsFinite(b)) {
    a = 1.0;
    b = 0.0;
  }

  double* mu = unit.Means;
  for (int32 i = 0; i < D; ++i) mu[i] = b * x[i] + a * mu[i];

  double* C = unit.C;
  SubtractMatrices(x, mu, vec, D, 1);
  MultiplyMatrices(vec, vec, mat1, D, 1, D);
  ScaleMatrix(b, mat1, mat1, D, D);
  ScaleMatrix(a, C, C, D, D);
  AddMatrices(C, mat1, C, D, D);

  ConditionNamed(C, D, "covariance");
  Inverse(C, unit.CInv, D);

  UpdateNu(equation, delta, static_cast<double>(D), a, b, unit.Nu, unit.AverageNu);

  if (timeSeries != 0) {
    UpdateCoefficients(unit.Coefficients, x, y, mu, C, h, D, vec, mat1, mat2);
  }
}

void UpdateCoefficients(double* beta, const double* x, double y, const double* mean,
                        const double* C, double h, int32 D, double* vec, double* mat1,
                        double* mat2) {
  double* Q = mat1;
  MultiplyMatrices(mean, mean, Q, D, 1, D);
  AddMatrices(C, Q, Q, D, D);
  ConditionNamed(Q, D, "second-moment matrix");

  double* G = mat2;
  Inverse(Q, G, D);
  double* g = vec;
  MultiplyMatrices(G, x, g, D, D, 1);

  double p = 0.0;
  MultiplyMatrices(beta, x, &p, 1, D, 1);
  const double f = (h * kCoefficientStepSize) * (y - p);
  ScaleMatrix(f, g, g, D, 1);
  AddMatrices(beta, g, beta, D, 1);
}

}  // namespace som
