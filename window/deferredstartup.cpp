#include "window/deferredstartup.h"

#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "document/programrecovery.h"
#include "files/recoveryfolder.h"
#include "window/logo.h"
#include "window/numberboxes.h"
#include "window/recoveryprompts.h"

namespace nubric {

DeferredStartUp::DeferredStartUp(QWidget& window, ProgramDocument& document, NumberBoxes& boxes,
                                 std::filesystem::path settingsFile, const QString& title)
    : m_window(window),
      m_document(document),
      m_boxes(boxes),
      m_settingsFile(std::move(settingsFile)),
      m_title(title)
{
    m_window.installEventFilter(this);
    QTimer::singleShot(kLatestMilliseconds, this, &DeferredStartUp::start);
}

DeferredStartUp::~DeferredStartUp() = default;

bool DeferredStartUp::eventFilter(QObject* watched, QEvent* event)
{
    // Queued, so it runs once the frame being painted is out.
    if (watched == &m_window && event->type() == QEvent::Paint && !m_starting) {
        m_starting = true;
        QMetaObject::invokeMethod(this, &DeferredStartUp::start, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void DeferredStartUp::start()
{
    // Whichever comes first: the first frame, or the time it may take.
    if (m_started)
        return;
    m_started = m_starting = true;
    m_window.removeEventFilter(this);
    // Its icon engine is a plugin, loaded when the icon is set.
    m_window.setWindowIcon(logoIcon());
    if (const std::filesystem::path folder = RecoveryFolder::defaultFolder(); !folder.empty()) {
        m_recovery = new ProgramRecovery(m_document, RecoveryFolder(folder, std::filesystem::current_path()));
        connect(m_recovery, &ProgramRecovery::writeFailed, this,
                [this](const std::filesystem::path& where, const FileError& error) {
                    // Said once a session (ProgramRecovery).
                    reportRecoveryProblem(m_window, m_title, where, error);
                });
        connect(m_recovery, &ProgramRecovery::removeFailed, this,
                [this](const std::filesystem::path& copy, const FileError& error) {
                    reportRecoveryLeft(m_window, m_title, copy, error);
                });
        offerRecovery(m_window, m_title, *m_recovery, [this](RecoveryCopy::Found copy) {
            // An edit like Open, but not saved: Save writes it, Ctrl+Z takes it back.
            BoxTexts boxes = m_boxes.texts();
            m_recovery->restoreOffer(std::move(copy), boxes);
            m_boxes.show(boxes);
        });
    }
    // Setting up the watch costs more than the rest of start-up after the
    // window is shown, and nobody copies a program in within the first moment.
    QTimer::singleShot(kFolderWatchDelayMilliseconds, this, &DeferredStartUp::watchFolder);
}

void DeferredStartUp::watchFolder()
{
    // The file list follows the folder: a program copied in appears.
    m_folderWatch = new QFileSystemWatcher(this);
    // "." rather than the folder's path, which Qt would read as UTF-8: a
    // folder named in Latin-1 is watched as well.
    m_folderWatch->addPath(QStringLiteral("."));
    // The caption follows the settings file: written in place it changes, replaced
    // whole (as the tool and most editors write it) the folder does, and the
    // new file is watched from then on.
    const QString settings = QString::fromStdString(m_settingsFile.string());
    const auto watchSettings = [this, settings] {
        if (!m_folderWatch->files().contains(settings) && QFileInfo::exists(settings))
            m_folderWatch->addPath(settings);
        emit settingsChanged();
    };
    connect(m_folderWatch, &QFileSystemWatcher::directoryChanged, this, [this, watchSettings] {
        emit folderChanged();
        watchSettings();
    });
    connect(m_folderWatch, &QFileSystemWatcher::fileChanged, this, watchSettings);
    emit folderChanged();  // what came or went before the watch began
    watchSettings();
}

}  // namespace nubric
