/*
 * Opens data files without a message when one is missing and cuts them into records of a fixed
 * number of lines, noting where each record starts for error reports.
 */
#include "app/record_reader.h"

#include <filesystem>
#include <system_error>

#include "engine/data_file.h"
#include "engine/strings.h"
#include "platform/platform.h"

namespace zg {

std::optional<TextReader> OpenDataFileQuietly(const std::string& path) {
    if (Services().files == nullptr) return std::nullopt;
    return TextReader::FromFile(Services().files->Resolve(path));
}

bool RecordReader::Next(std::vector<std::string>& lines, size_t size, size_t required) {
    lines.assign(size, std::string());
    std::string line;
    do {
        if (!m_reader.ReadLine(line)) return false;
    } while (TrimBlanks(line).empty());
    m_firstLine = m_reader.LineNumber();
    lines[0] = line;
    for (size_t i = 1; i < size; ++i) {
        if (m_reader.ReadLine(lines[i])) continue;
        // With size 4 and required 3, a file ending after two lines of a record is reported as "2
        // of 3 lines"; one ending after three passes with an empty fourth.
        if (i < required) {
            ReportDataError(m_file, m_firstLine,
                            "record \"" + lines[0] + "\" is cut short by the end of the file (" +
                                std::to_string(i) + " of " + std::to_string(required) + " lines); skipped");
            return false;
        }
        lines[i].clear();
        break;
    }
    return true;
}

}  // namespace zg
