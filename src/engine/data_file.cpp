/*
 * Turns the text of the engine's data files into numbers and gets bad input reported without
 * stopping a load. The number readers go through one path: the text is trimmed and parsed as a
 * double, then floored and clamped to the wanted integer type. Text that fails on the way becomes
 * a reported 0, or an empty result from ParseNumber16. Reports go to one process-wide sink, or to
 * standard error while that sink is empty.
 */
#include "engine/data_file.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "engine/strings.h"
#include "platform/platform.h"

namespace zg {

namespace {

DataErrorSink& Sink() {
    static DataErrorSink sink;
    return sink;
}

std::optional<double> ParseDouble(const std::string& text) {
    const std::string t = TrimBlanks(text);
    if (t.empty()) return std::nullopt;
    const char* begin = t.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // The end check turns down leftovers such as "12abc". A number too large for a double, such as
    // "1e999", comes back infinite and is refused here, so it never reaches the clamping in
    // ParseInt.
    if (end != begin + t.size() || !std::isfinite(value)) return std::nullopt;
    // strtod accepts "inf", "nan" and hex forms; the data files have decimal numbers only.
    for (char c : t) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
            return std::nullopt;
        }
    }
    return value;
}

// Flooring comes before clamping: for int16_t "-2.5" gives -3 and "40000" gives 32767. The limits
// of both types used here fit a double exactly, so the final cast stays in range.
template <class Int>
std::optional<Int> ParseInt(const std::string& text) {
    const auto value = ParseDouble(text);
    if (!value) return std::nullopt;
    double v = std::floor(*value);
    v = std::fmax(v, static_cast<double>(std::numeric_limits<Int>::min()));
    v = std::fmin(v, static_cast<double>(std::numeric_limits<Int>::max()));
    return static_cast<Int>(v);
}

}  // namespace

std::optional<TextReader> OpenDataFile(const std::string& path) {
    Platform& p = Services();
    std::optional<TextReader> reader;
    if (p.files != nullptr) {
        const auto resolved = p.files->Resolve(path);
        // With the error code a failed lookup returns false instead of throwing, and so ends in
        // the message box below.
        std::error_code ec;
        if (std::filesystem::is_regular_file(resolved, ec)) reader = TextReader::FromFile(resolved);
    }
    if (!reader && p.dialogs != nullptr) p.dialogs->MessageBox("File " + path + " not found");
    return reader;
}

void ReportDataError(const std::string& file, int line, const std::string& what) {
    std::string report = file;
    if (line > 0) report += ":" + std::to_string(line);
    report += ": " + what;
    if (Sink()) {
        Sink()(report);
    } else {
        std::cerr << "zindles-genius: " << report << "\n";
    }
}

DataErrorSink SetDataErrorSink(DataErrorSink sink) {
    // The old sink is moved out before the new one is stored, since both use the same static
    // object.
    DataErrorSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

std::optional<int16_t> ParseNumber16(const std::string& text) {
    return ParseInt<int16_t>(text);
}

int16_t ReadNumber16(const std::string& text, const std::string& file, int line) {
    if (auto value = ParseInt<int16_t>(text)) return *value;
    ReportDataError(file, line, "\"" + text + "\" is not a number; 0 is used");
    return 0;
}

int32_t ReadNumber32(const std::string& text, const std::string& file, int line) {
    if (auto value = ParseInt<int32_t>(text)) return *value;
    ReportDataError(file, line, "\"" + text + "\" is not a number; 0 is used");
    return 0;
}

int16_t ReadNumberLine16(TextReader& reader, const std::string& file) {
    const std::string text = reader.NextLine();
    return ReadNumber16(text, file, reader.LineNumber());
}

int32_t ReadNumberLine32(TextReader& reader, const std::string& file) {
    const std::string text = reader.NextLine();
    return ReadNumber32(text, file, reader.LineNumber());
}

bool NextRecord(TextReader& reader, std::string& first) {
    while (reader.ReadLine(first)) {
        // Trimming serves only the blank test; the caller gets the line with its blanks kept.
        if (!TrimBlanks(first).empty()) return true;
    }
    return false;
}

}  // namespace zg
