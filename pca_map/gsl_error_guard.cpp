#include "pca_map/gsl_error_guard.hpp"

#include <gsl/gsl_errno.h>

#include <cstdio>
#include <string>

#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"

namespace som {
namespace {

// The first error GSL reported while a guard was active. GSL's handler is one process-wide
// pointer, so one slot serves (guards do not nest: no routine that holds one calls another).
// The handler writes it without allocating and never throws; file and line are kept for the
// debugger, the message names the GSL function that the back-end called instead.
struct PendingGslError {
  bool set = false;
  char reason[256] = {};
  char file[128] = {};
  int line = 0;
  int gslErrno = 0;
};

PendingGslError pending;

void CopyText(char* dst, std::size_t size, const char* src) {
  std::snprintf(dst, size, "%s", src != nullptr ? src : "");
}

void RecordGslError(const char* reason, const char* file, int line, int gslErrno) {
  if (pending.set) return;  // the first error is the cause; later ones follow from it
  pending.set = true;
  CopyText(pending.reason, sizeof pending.reason, reason);
  CopyText(pending.file, sizeof pending.file, file);
  pending.line = line;
  pending.gslErrno = gslErrno;
}

}  // namespace

GslErrorGuard::GslErrorGuard(const char* caller)
    : caller_(caller), previousHandler_(gsl_set_error_handler(&RecordGslError)) {
  pending = PendingGslError{};
}

GslErrorGuard::~GslErrorGuard() {
  pending = PendingGslError{};
  gsl_set_error_handler(previousHandler_);
}

void GslErrorGuard::Check(const char* gslFunction) const {
  if (!pending.set) return;
  const int size = std::snprintf(nullptr, 0, "GSL: %s (gsl_errno %d) in %s called by %s\n",
                                 pending.reason, pending.gslErrno, gslFunction, caller_);
  std::string message(static_cast<std::size_t>(size), '\0');
  std::snprintf(message.data(), message.size() + 1, "GSL: %s (gsl_errno %d) in %s called by %s\n",
                pending.reason, pending.gslErrno, gslFunction, caller_);
  throw Error(error_id::kGslFailure, message);
}

}  // namespace som
