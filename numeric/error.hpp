#pragma once

#include <stdexcept>
#include <string>

namespace som {

// A failure that ends the current call. The gateway turns it into a host error whose
// identifier is "<function>:<mnemonic>" and whose text is `what()`, unchanged.
class Error : public std::runtime_error {
 public:
  Error(std::string mnemonic, const std::string& message)
      : std::runtime_error(message), mnemonic_(std::move(mnemonic)) {}

  const std::string& mnemonic() const noexcept { return mnemonic_; }

 private:
  std::string mnemonic_;
};

}  // namespace som
