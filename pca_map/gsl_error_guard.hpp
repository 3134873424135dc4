#pragma once

namespace som {

// GSL's default error handler aborts the process, the host's included. While a guard lives, a
// handler of ours is installed instead: it records the first error GSL reports and returns, so
// that no exception ever crosses GSL's C frames. After each GSL call the caller asks Check(),
// which throws som::Error (kGslFailure) when something was recorded; the GSL objects are then
// released by their owners while the stack unwinds, and the guard restores the previous
// handler last.
class GslErrorGuard {
 public:
  // caller: the routine named in the message, e.g. "Inverse".
  explicit GslErrorGuard(const char* caller);
  ~GslErrorGuard();
  GslErrorGuard(const GslErrorGuard&) = delete;
  GslErrorGuard& operator=(const GslErrorGuard&) = delete;

  // Throws "GSL: <reason> (gsl_errno N) in <gslFunction> called by <caller>\n" when GSL has
  // reported an error since the guard was made.
  void Check(const char* gslFunction) const;

 private:
  const char* caller_;
  void (*previousHandler_)(const char*, const char*, int, int);  // gsl_error_handler_t*
};

}  // namespace som
