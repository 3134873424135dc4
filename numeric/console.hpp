#pragma once

namespace som {

// Text for the host's console. The MEX deliverables link a sink that forwards to mexPrintf;
// the unit tests link one that captures the text so that it can be compared.
void ConsoleWrite(const char* text);

// printf-style formatting in front of ConsoleWrite.
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace som
