/*
 * Ends the program on a fatal error, or leaves that to the one handler held in a function-local
 * static.
 */
#include "platform/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace zg {

namespace {
FatalHandler& Handler() {
    // Built on first use, so start-up code elsewhere may already call in.
    static FatalHandler handler;
    return handler;
}
}  // namespace

FatalHandler SetFatalHandler(FatalHandler handler) {
    FatalHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

void FatalError(const std::string& message) {
    if (Handler()) {
        Handler()(message);
        // Reached only when the handler returns.
        throw FatalErrorException{message};
    }
    std::fprintf(stderr, "%s\n", message.c_str());
    if (Services().dialogs) Services().dialogs->MessageBox(message, kGameTitle, BoxIcon::Error);
    std::exit(1);
}

}  // namespace zg
