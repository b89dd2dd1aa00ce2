// Opening the engine's text files and reading their numbers, with data errors reported (never
// fatal): "file:line: what" on standard error, or to a sink a test installs.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/files.h"

namespace zg {

// Opens a data file for reading. `path` is a game path: AppPath followed by a path with
// backslashes (or a path below the resolver's root). A missing file shows the message box
// "File " + path + " not found" through Services().dialogs and yields no reader.
std::optional<TextReader> OpenDataFile(const std::string& path);

// Reads the first line of the next record; false at the end of the file. Blank lines between
// records (a trailing empty line, most often) are passed over.
bool NextRecord(TextReader& reader, std::string& first);

// Reports bad data: the file (as the game names it), the 1-based line (0 when unknown) and
// what was wrong. Loading goes on after a report.
void ReportDataError(const std::string& file, int line, const std::string& what);
using DataErrorSink = std::function<void(const std::string& report)>;
// Installs a receiver for the reports (tests); returns the previous one. Empty restores stderr.
DataErrorSink SetDataErrorSink(DataErrorSink sink);

// Reads a decimal number leniently: blanks around it are ignored, a fraction is cut off
// towards minus infinity and the result is clamped to 16 bits. Returns nothing when the text
// is not a number.
std::optional<int16_t> ParseNumber16(const std::string& text);
// The same, reporting text that is not a number as a data error at file:line and giving 0.
int16_t ReadNumber16(const std::string& text, const std::string& file, int line);
// 32-bit variant for the frame records.
int32_t ReadNumber32(const std::string& text, const std::string& file, int line);
// Reads the next line of `reader` as ReadNumber16/32 does, reporting at that line. (Passing
// reader.NextLine() and reader.LineNumber() to one call leaves their order to the compiler,
// which named the line before.)
int16_t ReadNumberLine16(TextReader& reader, const std::string& file);
int32_t ReadNumberLine32(TextReader& reader, const std::string& file);

}  // namespace zg
