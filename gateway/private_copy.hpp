#pragma once

#include <mex.h>

namespace som::mex {

// A deep copy whose double arrays own fresh storage. Octave's mxDuplicateArray shares the
// data of numeric arrays with the original (copy-on-write on the Octave side only), so writing
// through mxGetPr of such a duplicate would change the caller's variables. Structs and cells
// are rebuilt element by element and real full double arrays get new storage; everything else,
// which the trainers never write, is duplicated.
mxArray* PrivateDeepCopy(const mxArray* a);

}  // namespace som::mex
