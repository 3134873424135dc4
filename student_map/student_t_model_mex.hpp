#pragma once

#include <mex.h>

#include "student_map/student_t_model.hpp"

namespace som::mex {

// The unit grid, the units' Means, C, CInv and Nu of a Student-t model struct, checked for a
// sample dimension D. Enough for the winner finder.
StudentTMapView ReadStudentTUnits(const mxArray* model, int32 D);

// Raises kDimensionMismatch when the samples X (D rows) and the model's units differ in
// dimension: when unit 1's Means and C agree on a dimension other than D. A map without units
// fits any X.
void CheckStudentTSampleDimension(const mxArray* model, int32 D, const char* argument);

// Every field the trainer reads and writes, checked: Samples (D x n) gives D and n;
// AverageNu, Pi and NumVictories are added, and Coefficients and OutputsTimeSeries in
// time-series mode. The view points into `model`, which the trainer then changes in place.
StudentTMapView ReadStudentTMap(const mxArray* model);

}  // namespace som::mex
