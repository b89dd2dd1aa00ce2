// The one way the program ends on a fatal data error. Tests install their own handler.
#pragma once
#include <functional>
#include <string>

namespace zg {

using FatalHandler = std::function<void(const std::string& message)>;

// Shows `message` (through the installed handler) and ends the program. If a test's handler
// returns instead, FatalError throws FatalErrorException so the caller still stops.
[[noreturn]] void FatalError(const std::string& message);
// Installs a handler; returns the previous one. An empty handler restores the default
// (message box, then std::exit(1)).
FatalHandler SetFatalHandler(FatalHandler handler);

struct FatalErrorException {
    std::string message;
};

}  // namespace zg
