#pragma once

#include "student_map/student_t_model.hpp"

namespace som {

// Trains the map in place: `steps` online steps, each drawing column std::rand() % n (the
// caller seeds the generator), then divides Pi by its sum (also when steps is 0).
// Before the first step the samples are checked (CheckTrainingSamples: kNoSamples, kBadSamples).
// Throws som::Error (kNoWinner) when a step finds no winning grid position, and
// (kConditionLimit) when a unit's covariance cannot be conditioned; both name the step or unit.
void TrainStudentTMap(StudentTMapView& map, int32 steps, NuEquation equation);

}  // namespace som
