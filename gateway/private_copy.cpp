#include "gateway/private_copy.hpp"

#include <cstring>
#include <vector>

#include "gateway/host_memory.hpp"
#include "gateway/owned_array.hpp"

namespace som::mex {

// Octave hands a MEX file each struct and cell array, and each double array that it stores
// compactly, in a provisional form that it replaces by the final one when the first field
// name, field, cell or the data is read; dimensions read from the provisional form are lost
// with it, a small block for every array and call. So every branch below reads the contents
// first and the dimensions last.
mxArray* PrivateDeepCopy(const mxArray* a) {
  if (a == nullptr) return nullptr;
  const mwSize count = mxGetNumberOfElements(a);

  if (mxIsStruct(a)) {
    const int numFields = mxGetNumberOfFields(a);
    std::vector<const char*> names(static_cast<std::size_t>(numFields));
    for (int f = 0; f < numFields; ++f) names[f] = mxGetFieldNameByNumber(a, f);
    std::vector<OwnedArray> fields;
    fields.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(numFields));
    for (mwSize i = 0; i < count; ++i) {
      for (int f = 0; f < numFields; ++f) {
        fields.emplace_back(PrivateDeepCopy(mxGetFieldByNumber(a, i, f)));
      }
    }
    OwnedArray copy(CreateHostArray([&] {
      return mxCreateStructArray(mxGetNumberOfDimensions(a), mxGetDimensions(a), numFields,
                                 names.data());
    }));
    std::size_t next = 0;
    for (mwSize i = 0; i < count; ++i) {
      for (int f = 0; f < numFields; ++f) {
        mxSetFieldByNumber(copy.get(), i, f, fields[next++].release());
      }
    }
    return copy.release();
  }
  if (mxIsCell(a)) {
    std::vector<OwnedArray> cells;
    cells.reserve(static_cast<std::size_t>(count));
    for (mwSize i = 0; i < count; ++i) cells.emplace_back(PrivateDeepCopy(mxGetCell(a, i)));
    OwnedArray copy(CreateHostArray(
        [&] { return mxCreateCellArray(mxGetNumberOfDimensions(a), mxGetDimensions(a)); }));
    for (mwSize i = 0; i < count; ++i) mxSetCell(copy.get(), i, cells[i].release());
    return copy.release();
  }
  if (mxIsDouble(a) && !mxIsSparse(a) && !mxIsComplex(a)) {
    const double* data = HostData(a);  // before the sizes: see HostData
    mxArray* copy = CreateHostArray([&] {
      return mxCreateNumericArray(mxGetNumberOfDimensions(a), mxGetDimensions(a), mxDOUBLE_CLASS,
                                  mxREAL);
    });
    if (count > 0) std::memcpy(mxGetPr(copy), data, count * sizeof(double));
    return copy;
  }
  return CreateHostArray([&] { return mxDuplicateArray(a); });
}

}  // namespace som::mex
