#pragma once

#include "numeric/types.hpp"
#include "student_map/student_t_model.hpp"

namespace som {

// Every unit's Student-t log-density of x (D = map.SampleDim values) into logLik[k], with the
// log-determinant of its current covariance, and its squared Mahalanobis distance from x into
// delta[k], for the K units in UnitIndex order.
void StudentTUnitLogDensities(const StudentTMapView& map, const double* x, double* logLik,
                              double* delta);

// The trainer's winner search for one sample x (D = map.SampleDim values): every unit's
// Student-t log-density, with the log-determinant of its current covariance, then the grid
// position of strictly largest neighbourhood score at the given width. delta[k] receives unit
// k's squared Mahalanobis distance from x (all K entries, also when no position wins); the
// position, *bestScore and the K weights are written as SelectNeighbourhoodWinner writes them,
// so with no winning position only *bestScore (= -DBL_MAX) is.
void FindWinner(const StudentTMapView& map, const double* x, double width, int32* WinnerRow,
                int32* WinnerCol, double* bestScore, double* weights, double* delta);

}  // namespace som
