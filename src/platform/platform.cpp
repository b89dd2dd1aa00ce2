/*
 * Holds the shared service table, created on the first call.
 */
#include "platform/platform.h"

namespace zg {

Platform& Services() {
    static Platform services;
    return services;
}

}  // namespace zg
