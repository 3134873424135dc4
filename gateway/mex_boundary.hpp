#pragma once

#include <mex.h>

#include <cstdio>
#include <exception>
#include <new>

#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"

// The host looks up this one symbol; everything else in a MEX file stays hidden.
#define SOM_MEX_EXPORT extern "C" __attribute__((visibility("default")))

namespace som::mex {

// Runs a gateway's work and turns any failure into one host error. The host's error is
// raised only after `body` has unwound, so every destructor (scratch, GSL objects, MPFR
// numbers) has already run; the identifier and text are copied into plain buffers first,
// since the host may leave this frame without running destructors.
template <class Body>
void RunGateway(const char* function, Body&& body) {
  char id[128];
  char message[4096];
  bool failed = false;
  auto record = [&](const char* mnemonic, const char* text) {
    failed = true;
    std::snprintf(id, sizeof id, "%s:%s", function, mnemonic);
    std::snprintf(message, sizeof message, "%s", text);
  };
  try {
    body();
  } catch (const som::Error& e) {
    record(e.mnemonic().c_str(), e.what());
  } catch (const std::bad_alloc&) {
    record(som::error_id::kOutOfMemory, "out of memory");
  } catch (const std::exception& e) {
    record(som::error_id::kInternal, e.what());
  } catch (...) {
    record(som::error_id::kInternal, "unexpected failure");
  }
  if (failed) mexErrMsgIdAndTxt(id, "%s", message);
}

}  // namespace som::mex
