#pragma once

#include <cstdint>
#include <filesystem>
#include <sys/types.h>

#include "common/point.h"
#include "files/fileerror.h"

namespace nubric {

// "Record to CSV": appends every point to a file as it arrives, each line
// handed to the system at once, so that a crash of the tool costs at most the
// point being written. A file that grows line by line cannot be replaced
// whole at every line: only its start, the header, goes through the atomic
// writer; a failure says why in the same words as every other write.
class CsvRecorder {
public:
    CsvRecorder() = default;
    ~CsvRecorder();
    CsvRecorder(const CsvRecorder&) = delete;
    CsvRecorder& operator=(const CsvRecorder&) = delete;

    // Starts a new file at path with the header line for points of
    // seriesCount series (see pointCsvHeader), ending a recording still
    // going. An old file is replaced, all or nothing, as a save replaces
    // one: on failure it stays as it was.
    FileResult<void> start(const std::filesystem::path& path, int seriesCount = 1);
    // Appends the point's line, whole or not at all: on failure the recording
    // ends, and the file keeps the lines written whole before.
    FileResult<void> record(const Point& point);
    void stop();

    bool recording() const { return m_fd >= 0; }
    const std::filesystem::path& path() const { return m_path; }
    // Points written since the last start.
    std::uint64_t recorded() const { return m_recorded; }

private:
    FileResult<void> write(std::string_view bytes);

    int m_fd = -1;
    off_t m_whole = 0;  // the file's size up to its last whole line
    std::filesystem::path m_path;
    std::uint64_t m_recorded = 0;
    int m_seriesCount = 1;
};

}  // namespace nubric
