// Reading the registry and table files: opening without the "not found" box, and records of a
// fixed number of lines.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace zg {

// Opens a game path for reading; nothing (and no message box) when the file is missing.
std::optional<TextReader> OpenDataFileQuietly(const std::string& path);

// Splits a file into records of a fixed number of lines. Blank lines where a record would
// begin are skipped, so a doubled separator line does not shift every record after it.
class RecordReader {
  public:
    RecordReader(TextReader& reader, std::string file) : m_reader(reader), m_file(std::move(file)) {}

    // Reads the next record of `size` lines into `lines`. The first `required` lines must be
    // there; lines after them that the end of the file cut off are given as empty. A record
    // with fewer than `required` lines is reported as a data error and skipped. False at the
    // end of the file.
    bool Next(std::vector<std::string>& lines, size_t size, size_t required);
    // 1-based line number of the last record's first line.
    int FirstLine() const { return m_firstLine; }

  private:
    TextReader& m_reader;
    std::string m_file;
    int m_firstLine = 0;
};

}  // namespace zg
