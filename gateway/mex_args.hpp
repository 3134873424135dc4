#pragma once

#include <mex.h>

#include <cstdint>

#include "numeric/types.hpp"

// Argument checks of the gateways. Each failure throws som::Error with a mnemonic of
// numeric/error_ids.hpp and a message that names the argument, the field and the unit.
namespace som::mex {

// Throws som::Error(mnemonic, formatted message).
[[noreturn]] __attribute__((format(printf, 2, 3))) void Fail(const char* mnemonic,
                                                             const char* format, ...);

// A size or index converted to the int32 range of the core.
int32 CheckedInt32(std::int64_t value, const char* what);

// Rows and columns of a 2-D view of `a` (every trailing dimension folds into the columns, as
// the host's own mxGetN does), checked against int32.
int32 RowsOf(const mxArray* a, const char* what);
int32 ColsOf(const mxArray* a, const char* what);

// At least `needed` inputs.
void RequireInputs(int nrhs, int needed, const char* usage);

// A non-empty struct array; its element 0 is the model.
void RequireModelStruct(const mxArray* model, const char* argument);

// Field `name` of element 0 of the model.
const mxArray* RequireField(const mxArray* model, const char* name);

// Field `name` holding a cell array of at least `minCells` cells.
const mxArray* RequireCellField(const mxArray* model, const char* name, std::int64_t minCells);

// The model's Samples: a real double D x n matrix, D * n within int32.
struct ModelSamples {
  double* data;
  int32 D;
  int32 n;
};
ModelSamples RequireModelSamples(const mxArray* model);

// The unit grid: the first two dimensions of the cell field that defines it, and their
// product, the number of units, within int32.
struct UnitGridShape {
  const mxArray* cells;
  int32 rows;
  int32 cols;
};
UnitGridShape RequireUnitGrid(const mxArray* model, const char* field);

// A real, full (not sparse) double array; `what` names it in the message.
double* RequireRealDouble(const mxArray* a, const char* what);

// As RequireRealDouble, with exactly `count` elements (any orientation) or at least `count`.
double* RequireDoubleCount(const mxArray* a, const char* what, std::int64_t count);
double* RequireDoubleAtLeast(const mxArray* a, const char* what, std::int64_t count);

// A real double array with two dimensions (any size).
double* RequireRealMatrix(const mxArray* a, const char* what);

// Cell k (0-based) of a per-unit cell field, unit k + 1 in the messages: a real full double
// array, then of the given size.
const mxArray* RequireUnitCell(const mxArray* cells, const char* field, int32 k);
double* UnitMatrix(const mxArray* cells, const char* field, int32 k, std::int64_t rows,
                   std::int64_t cols);
double* UnitVector(const mxArray* cells, const char* field, int32 k, std::int64_t count);
double* UnitScalar(const mxArray* cells, const char* field, int32 k);

// Element 0 of a real double scalar-or-array argument that must not be empty.
double FirstElement(const mxArray* a, const char* what);

}  // namespace som::mex
