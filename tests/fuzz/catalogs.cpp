// Fuzzes the message catalogs as the game reads them at start: a PO file of any bytes becomes a
// catalog (what it cannot read stays English), then every translation it kept is looked up and
// filled in as a formatted message would be.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const zg::Catalog catalog = zg::Catalog::FromPo(text, "fuzz.po", &problems);
    for (const zg::PoEntry& entry : zg::ParsePo(text).entries) {
        if (const std::string* words = catalog.Find(entry.id, entry.context))
            zg::FillPlaceholders(*words, {"a", "b"});
        zg::FormatPlaceholders(entry.id);
    }
    return 0;
}
