#pragma once

#include <vector>

#include "student_map/student_t_model.hpp"

namespace som {

// For each of the n samples (columns of the D x n matrix X), out[i] = 1 + the UnitIndex of the
// unit with the largest Student-t log-density, the first such unit on a tie, or 0 when no unit
// scores above -DBL_MAX. Reads Means, C, CInv and Nu of each unit; the log-determinants are
// computed once, before any sample.
void PickStudentTWinners(const std::vector<StudentTUnitData>& units, int32 D, const double* X,
                         int32 n, double* out);

}  // namespace som
