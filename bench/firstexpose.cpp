// Linked into the start-up probes only: at the first expose of any window the
// program writes "exposed" to standard output, once the expose (and so the
// first frame) has been handled, and then quits its event loop. The program
// itself is unchanged, so a probe starts exactly as the program does. Qt Core
// alone: the nubric probe, like the program, maps the window libraries only
// with the window's module.
#include <QCoreApplication>
#include <QEvent>
#include <QVariant>

#include <unistd.h>

namespace {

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
                        static constexpr char kLine[] = "exposed\n";
                        if (::write(STDOUT_FILENO, kLine, sizeof kLine - 1) < 0)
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
