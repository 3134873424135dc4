#pragma once

#include <mex.h>

#include <new>

// Where the host allocates for a gateway. When the memory cannot be had, Octave raises its own
// error and MATLAB returns NULL; both become std::bad_alloc here, so that the gateway reports
// outOfMemory under its own identifier.
namespace som::mex {

// Calls one of the host's create functions (mxCreate..., mxDuplicateArray).
template <class Create>
mxArray* CreateHostArray(Create&& create) {
  mxArray* a = nullptr;
  try {
    a = create();
  } catch (...) {
    throw std::bad_alloc();
  }
  if (a == nullptr) throw std::bad_alloc();
  return a;
}

// The data of a real double array. Octave stores some arrays compactly (eye and diag as
// diagonal matrices, row permutations of eye, ranges such as 1:n) and expands them into a full
// matrix here, at the first read of the data; sizes read before that are lost with the compact
// form, a small block every call, so every gateway reads the data of a double array before its
// sizes.
inline double* HostData(const mxArray* a) {
  try {
    return mxGetPr(a);
  } catch (...) {
    throw std::bad_alloc();
  }
}

}  // namespace som::mex
