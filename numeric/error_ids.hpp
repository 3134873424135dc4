#pragma once

// Every error mnemonic of the library, in one place. A host error's identifier is
// "<function>:<mnemonic>", e.g. "korvipick:missingField".
namespace som::error_id {

// Raised by the numeric core.
inline constexpr const char* kLapackFailure = "lapackFailure";        // a LAPACK status != 0
inline constexpr const char* kNonSquareInverse = "nonSquareInverse";  // inverse of a non-square
inline constexpr const char* kGslWideMatrix = "gslWideMatrix";        // fewer rows than columns
inline constexpr const char* kGslFailure = "gslFailure";              // an error GSL reported
inline constexpr const char* kSizeTooLarge = "sizeTooLarge";          // a count beyond int32
inline constexpr const char* kConditionLimit = "conditionLimit";      // conditioning cannot end
inline constexpr const char* kNoWinner = "noWinner";                  // no grid position wins
inline constexpr const char* kNoSamples = "noSamples";                // training without samples
inline constexpr const char* kBadSamples = "badSamples";              // a NaN or Inf sample

// Raised by the gateways while checking their arguments.
inline constexpr const char* kNotEnoughInputs = "notEnoughInputs";
inline constexpr const char* kModelNotStruct = "modelNotStruct";
inline constexpr const char* kMissingField = "missingField";
inline constexpr const char* kFieldNotCell = "fieldNotCell";
inline constexpr const char* kTooFewCells = "tooFewCells";
inline constexpr const char* kBadCell = "badCell";
inline constexpr const char* kBadField = "badField";
inline constexpr const char* kBadInput = "badInput";
inline constexpr const char* kBadSelector = "badSelector";
inline constexpr const char* kBadLatentDim = "badLatentDim";
inline constexpr const char* kDimensionMismatch = "dimensionMismatch";

// Raised by the gateway boundary itself.
inline constexpr const char* kOutOfMemory = "outOfMemory";
inline constexpr const char* kInternal = "internalError";

}  // namespace som::error_id
