#pragma once

#include <mex.h>

namespace som::mex {

// Destroys an array on every path unless it is released to the host.
class OwnedArray {
 public:
  explicit OwnedArray(mxArray* a) : array_(a) {}
  ~OwnedArray() {
    if (array_ != nullptr) mxDestroyArray(array_);
  }
  OwnedArray(const OwnedArray&) = delete;
  OwnedArray& operator=(const OwnedArray&) = delete;
  OwnedArray(OwnedArray&& other) noexcept : array_(other.release()) {}
  OwnedArray& operator=(OwnedArray&&) = delete;

  mxArray* get() const { return array_; }
  mxArray* release() {
    mxArray* a = array_;
    array_ = nullptr;
    return a;
  }

 private:
  mxArray* array_;
};

}  // namespace som::mex
