#pragma once

#include <cstdint>
#include <filesystem>

#include "common/point.h"
#include "files/fileerror.h"

namespace nubric {

// "Record to CSV": appends every point to a file as it arrives, each line
// handed to the system at once, so that a crash of the tool costs at most the
// point being written.
class CsvRecorder {
public:
    CsvRecorder() = default;
    ~CsvRecorder();
    CsvRecorder(const CsvRecorder&) = delete;
    CsvRecorder& operator=(const CsvRecorder&) = delete;

    // Starts a new file at path (an old one is replaced) with the header
    // line, ending a recording still going.
    FileResult<void> start(const std::filesystem::path& path);
    // Appends the point; on failure the recording ends, the file keeps what was written.
    FileResult<void> record(const Point& point);
    void stop();

    bool recording() const { return m_fd >= 0; }
    const std::filesystem::path& path() const { return m_path; }
    // Points written since the last start.
    std::uint64_t recorded() const { return m_recorded; }

private:
    FileResult<void> write(std::string_view bytes);

    int m_fd = -1;
    std::filesystem::path m_path;
    std::uint64_t m_recorded = 0;
};

}  // namespace nubric
