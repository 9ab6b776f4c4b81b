#pragma once

#include <QObject>
#include <cstdint>
#include <filesystem>

#include "common/point.h"
#include "files/csvrecorder.h"
#include "files/fileerror.h"

namespace nubric {

class BoardPoints;

// "Record to CSV" wherever the board's numbers are read: every point appended
// to a file the moment it comes (CsvRecorder), from the points of a session
// it is attached to, or from whoever gives it points (nubric terminal). A
// file that can no longer be written ends the recording, and it says why once.
class PointRecording final : public QObject {
    Q_OBJECT

public:
    explicit PointRecording(QObject* parent = nullptr);
    // Attached to points at once (see attach).
    explicit PointRecording(const BoardPoints& points, QObject* parent = nullptr);

    // Records every point kept there from now on, while recording; they must
    // outlive the recording.
    void attach(const BoardPoints& points);

    // Starts a new file (see CsvRecorder::start), ending a recording still going.
    FileResult<void> start(const std::filesystem::path& path, int seriesCount = 1);
    void stop();
    // Appends the point while recording; a failure ends the recording (failed()).
    void record(const Point& point);

    bool recording() const { return m_recorder.recording(); }
    const std::filesystem::path& path() const { return m_recorder.path(); }
    // Points written since the last start.
    std::uint64_t recorded() const { return m_recorder.recorded(); }

signals:
    // The recording ended by itself: the file could not be written. It keeps
    // every whole line written before.
    void failed(const std::filesystem::path& path, const nubric::FileError& error);
    // Started or stopped, by request or by itself.
    void switched(bool recording);

private:
    CsvRecorder m_recorder;
};

}  // namespace nubric
