#include "gateway/private_copy.hpp"

#include <cstring>
#include <vector>

#include "gateway/owned_array.hpp"

namespace som::mex {

mxArray* PrivateDeepCopy(const mxArray* a) {
  if (a == nullptr) return nullptr;
  const mwSize ndims = mxGetNumberOfDimensions(a);
  const mwSize* dims = mxGetDimensions(a);
  const mwSize count = mxGetNumberOfElements(a);

  if (mxIsStruct(a)) {
    const int numFields = mxGetNumberOfFields(a);
    std::vector<const char*> names(static_cast<std::size_t>(numFields));
    for (int f = 0; f < numFields; ++f) names[f] = mxGetFieldNameByNumber(a, f);
    OwnedArray copy(mxCreateStructArray(ndims, dims, numFields, names.data()));
    for (mwSize i = 0; i < count; ++i) {
      for (int f = 0; f < numFields; ++f) {
        mxSetFieldByNumber(copy.get(), i, f, PrivateDeepCopy(mxGetFieldByNumber(a, i, f)));
      }
    }
    return copy.release();
  }
  if (mxIsCell(a)) {
    OwnedArray copy(mxCreateCellArray(ndims, dims));
    for (mwSize i = 0; i < count; ++i) mxSetCell(copy.get(), i, PrivateDeepCopy(mxGetCell(a, i)));
    return copy.release();
  }
  if (mxIsDouble(a) && !mxIsSparse(a) && !mxIsComplex(a)) {
    mxArray* copy = mxCreateNumericArray(ndims, dims, mxDOUBLE_CLASS, mxREAL);
    if (count > 0) std::memcpy(mxGetPr(copy), mxGetPr(a), count * sizeof(double));
    return copy;
  }
  return mxDuplicateArray(a);
}

}  // namespace som::mex
