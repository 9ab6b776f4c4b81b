// Linked into the start-up probes only: at the first expose of any window the
// program writes "exposed", its resident memory in KiB and the processor time
// it has taken in microseconds to standard output,
// once the expose (and so the first frame) has been handled, and then quits
// its event loop. The program
// itself is unchanged, so a probe starts exactly as the program does. Qt Core
// alone: the nubric probe, like the program, maps the window libraries only
// with the window's module.
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QVariant>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// What the process holds in memory now, from /proc/self/statm; 0 if unknown.
long long residentKibibytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    return fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) / 1024;
}

// The processor time the process has taken so far, user and system, which a
// machine shared with other work does not stretch as it does the clock's.
long long processorMicroseconds()
{
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    const auto micros = [](const timeval& time) {
        return static_cast<long long>(time.tv_sec) * 1'000'000 + time.tv_usec;
    };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

class FirstExpose final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Expose) {
            // A window that is shown is exposed at its first expose.
            if (watched->isWindowType() && watched->property("visible").toBool()) {
                m_seen = true;
                // Queued, so the report follows the frame the expose paints.
                QMetaObject::invokeMethod(
                    this,
                    [] {
                        const QByteArray line = "exposed " + QByteArray::number(residentKibibytes()) + ' '
                                                + QByteArray::number(processorMicroseconds()) + '\n';
                        if (::write(STDOUT_FILENO, line.constData(), static_cast<std::size_t>(line.size())) < 0)
                            QCoreApplication::exit(1);
                        else
                            QCoreApplication::quit();
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    bool m_seen = false;
};

void watchFirstExpose()
{
    QCoreApplication::instance()->installEventFilter(new FirstExpose(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstExpose)
