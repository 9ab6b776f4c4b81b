/*
 * Forwards points, from an attached BoardPoints or given directly, to a CsvRecorder while it
 * records, and reports each change of recording through switched.
 */
#include "session/pointrecording.h"

#include "session/boardpoints.h"

namespace nubric {

PointRecording::PointRecording(QObject* parent) : QObject(parent) {}

PointRecording::PointRecording(const BoardPoints& points, QObject* parent) : QObject(parent)
{
    attach(points);
}

void PointRecording::attach(const BoardPoints& points)
{
    connect(&points, &BoardPoints::appended, this, &PointRecording::record);
}

FileResult<void> PointRecording::start(const std::filesystem::path& path, int seriesCount)
{
    const bool was = recording();
    FileResult<void> started = m_recorder.start(path, seriesCount);
    // A failed start still reports when a recording was going before, giving recording() as it
    // stands after the attempt.
    if (started || was)
        emit switched(recording());
    return started;
}

void PointRecording::stop()
{
    // Stopping when not recording emits nothing.
    if (!recording())
        return;
    m_recorder.stop();
    emit switched(false);
}

void PointRecording::record(const Point& point)
{
    if (!recording())
        return;
    if (const FileResult<void> recorded = m_recorder.record(point); !recorded) {
        // Told off first, then why: what shows the switch shows the why after it.
        emit switched(false);
        emit failed(m_recorder.path(), recorded.error());
    }
}

}  // namespace nubric
