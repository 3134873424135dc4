/*
 * Turns the host's arrays into checked data pointers and int32 sizes, leaving through Fail with a
 * som::Error at the first check that does not hold. For double arrays the order is type, then
 * data, then size, because reading the data may replace a compact form. Model fields go through
 * RequireField, per-unit cells through RequireUnitCell, and plain arguments through
 * RequireRealDouble or RequireRealMatrix. The pointers handed back refer to the host's own
 * storage; nothing is copied or freed here.
 */
#include "gateway/mex_args.hpp"

#include <cstdarg>
#include <cstdio>
#include <limits>
#include <string>

#include "gateway/host_memory.hpp"
#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"

namespace som::mex {

// Text beyond 1023 characters is cut by vsnprintf. va_end has to come before the throw, as nothing
// after the throw runs.
void Fail(const char* mnemonic, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  throw som::Error(mnemonic, text);
}

namespace {

// The null test comes first, so an absent array is rejected before the host's type queries see it.
bool IsRealFullDouble(const mxArray* a) {
  return a != nullptr && mxIsDouble(a) && !mxIsComplex(a) && !mxIsSparse(a);
}

std::int64_t NumElements(const mxArray* a) {
  return static_cast<std::int64_t>(mxGetNumberOfElements(a));
}

// Both orientations of a vector, and the "at least" form, describe their size the same way.
std::string Describe(std::int64_t rows, std::int64_t cols) {
  return std::to_string(rows) + " x " + std::to_string(cols);
}

}  // namespace

// k must already lie within the cell array, which RequireCellField can establish through minCells.
// A cell that was never filled comes back as null and fails the type test.
const mxArray* RequireUnitCell(const mxArray* cells, const char* field, int32 k) {
  const mxArray* cell = mxGetCell(cells, k);
  if (!IsRealFullDouble(cell)) {
    Fail(error_id::kBadCell, "model.%s{%d} (unit %d) must be a real double array", field, k + 1,
         k + 1);
  }
  (void)HostData(cell);  // before any size: see HostData
  return cell;
}

// The value arrives in 64 bits so that it is compared before it is narrowed: 2147483647 passes,
// 2147483648 fails.
int32 CheckedInt32(std::int64_t value, const char* what) {
  if (value < 0 || value > std::numeric_limits<int32>::max()) {
    Fail(error_id::kSizeTooLarge, "%s (%lld) exceeds the largest supported size %d", what,
         static_cast<long long>(value), std::numeric_limits<int32>::max());
  }
  return static_cast<int32>(value);
}

int32 RowsOf(const mxArray* a, const char* what) {
  return CheckedInt32(static_cast<std::int64_t>(mxGetM(a)), what);
}

int32 ColsOf(const mxArray* a, const char* what) {
  return CheckedInt32(static_cast<std::int64_t>(mxGetN(a)), what);
}

// Extra inputs pass; only a shortfall fails.
void RequireInputs(int nrhs, int needed, const char* usage) {
  if (nrhs < needed) {
    Fail(error_id::kNotEnoughInputs, "expected %d inputs, got %d; usage: %s", needed, nrhs, usage);
  }
}

// An empty struct array has no element 0, which is the one RequireField reads.
void RequireModelStruct(const mxArray* model, const char* argument) {
  if (model == nullptr || !mxIsStruct(model) || mxGetNumberOfElements(model) < 1) {
    Fail(error_id::kModelNotStruct, "%s must be a non-empty struct", argument);
  }
}

// mxGetField gives null both for an unknown name and for a field that holds no value, so both are
// reported as missing.
const mxArray* RequireField(const mxArray* model, const char* name) {
  const mxArray* field = mxGetField(model, 0, name);
  if (field == nullptr) Fail(error_id::kMissingField, "the model has no field '%s'", name);
  return field;
}

// Surplus cells are accepted, and minCells = 0 leaves only the type check.
const mxArray* RequireCellField(const mxArray* model, const char* name, std::int64_t minCells) {
  const mxArray* field = RequireField(model, name);
  if (!mxIsCell(field)) Fail(error_id::kFieldNotCell, "model.%s must be a cell array", name);
  if (NumElements(field) < minCells) {
    Fail(error_id::kTooFewCells, "model.%s has %lld cells but the map has %lld units", name,
         static_cast<long long>(NumElements(field)), static_cast<long long>(minCells));
  }
  return field;
}

ModelSamples RequireModelSamples(const mxArray* model) {
  const mxArray* samples = RequireField(model, "Samples");
  ModelSamples result;
  // Must run before RowsOf and ColsOf, since it reads the data that settles the array's final
  // form.
  result.data = RequireRealMatrix(samples, "model.Samples");
  result.D = RowsOf(samples, "the sample dimension (rows of model.Samples)");
  result.n = ColsOf(samples, "the number of samples (columns of model.Samples)");
  // Called for its check alone. Each size can fit while the product does not: 50000 x 50000 gives
  // 2500000000 elements, so one factor is widened before multiplying.
  CheckedInt32(static_cast<std::int64_t>(result.D) * result.n,
               "the number of elements of model.Samples");
  return result;
}

UnitGridShape RequireUnitGrid(const mxArray* model, const char* field) {
  UnitGridShape grid;
  // No minimum is asked for, because this field itself defines how many units there are.
  grid.cells = RequireCellField(model, field, 0);
  // Octave settles a cell array into its final form when a cell is first read; dimensions
  // read before that would be lost with the provisional form, a small block every call.
  (void)mxGetCell(grid.cells, 0);
  // An mxArray has at least two dimensions, so both entries exist. Later ones are ignored: a 3 x 4
  // x 2 cell array gives a 3 x 4 grid of 12 units.
  const mwSize* dims = mxGetDimensions(grid.cells);
  grid.rows = CheckedInt32(static_cast<std::int64_t>(dims[0]), "the number of grid rows");
  grid.cols = CheckedInt32(static_cast<std::int64_t>(dims[1]), "the number of grid columns");
  CheckedInt32(static_cast<std::int64_t>(grid.rows) * grid.cols, "the number of units");
  return grid;
}

double* RequireRealDouble(const mxArray* a, const char* what) {
  if (!IsRealFullDouble(a)) Fail(error_id::kBadInput, "%s must be a real double array", what);
  return HostData(a);
}

double* RequireDoubleCount(const mxArray* a, const char* what, std::int64_t count) {
  double* data = RequireRealDouble(a, what);
  if (NumElements(a) != count) {
    Fail(error_id::kBadField, "%s must hold %lld values, not %lld", what,
         static_cast<long long>(count), static_cast<long long>(NumElements(a)));
  }
  return data;
}

// Elements past count are accepted and not reported.
double* RequireDoubleAtLeast(const mxArray* a, const char* what, std::int64_t count) {
  double* data = RequireRealDouble(a, what);
  if (NumElements(a) < count) {
    Fail(error_id::kBadField, "%s must hold at least %lld values, not %lld", what,
         static_cast<long long>(count), static_cast<long long>(NumElements(a)));
  }
  return data;
}

double* RequireRealMatrix(const mxArray* a, const char* what) {
  const bool realDouble = IsRealFullDouble(a);
  // The data is read only once the type is known to be right; otherwise data stays null and the
  // test below fails before it can be returned.
  double* data = realDouble ? HostData(a) : nullptr;  // before the sizes: see HostData
  if (!realDouble || mxGetNumberOfDimensions(a) != 2) {
    Fail(error_id::kBadInput, "%s must be a real double matrix", what);
  }
  return data;
}

// The shape must match exactly, so a 1 x 3 cell fails where 3 x 1 is asked for, even though the
// counts agree.
double* UnitMatrix(const mxArray* cells, const char* field, int32 k, std::int64_t rows,
                   std::int64_t cols) {
  const mxArray* cell = RequireUnitCell(cells, field, k);
  if (mxGetNumberOfDimensions(cell) != 2 || static_cast<std::int64_t>(mxGetM(cell)) != rows ||
      static_cast<std::int64_t>(mxGetN(cell)) != cols) {
    Fail(error_id::kBadCell, "model.%s{%d} (unit %d) must be %s, not %s", field, k + 1, k + 1,
         Describe(rows, cols).c_str(),
         Describe(static_cast<std::int64_t>(mxGetM(cell)), static_cast<std::int64_t>(mxGetN(cell)))
             .c_str());
  }
  // RequireUnitCell has already read the data through HostData, so no compact form is left to
  // expand here.
  return mxGetPr(cell);
}

// Only the count matters: 1 x 3 and 3 x 1 both pass for count = 3.
double* UnitVector(const mxArray* cells, const char* field, int32 k, std::int64_t count) {
  const mxArray* cell = RequireUnitCell(cells, field, k);
  if (NumElements(cell) != count) {
    Fail(error_id::kBadCell, "model.%s{%d} (unit %d) must hold %lld values, not %lld", field, k + 1,
         k + 1, static_cast<long long>(count), static_cast<long long>(NumElements(cell)));
  }
  return mxGetPr(cell);
}

// A larger cell is accepted too; the pointer is to its first element.
double* UnitScalar(const mxArray* cells, const char* field, int32 k) {
  const mxArray* cell = RequireUnitCell(cells, field, k);
  if (NumElements(cell) < 1) {
    Fail(error_id::kBadCell, "model.%s{%d} (unit %d) must not be empty", field, k + 1, k + 1);
  }
  return mxGetPr(cell);
}

double FirstElement(const mxArray* a, const char* what) {
  const double* data = RequireRealDouble(a, what);
  // Checked before data[0] is read, since an empty array has no first element.
  if (NumElements(a) < 1) Fail(error_id::kBadInput, "%s must not be empty", what);
  return data[0];
}

}  // namespace som::mex
