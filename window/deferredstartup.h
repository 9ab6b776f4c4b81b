#pragma once

#include <QObject>
#include <QString>
#include <filesystem>

class QFileSystemWatcher;
class QWidget;

namespace nubric {

class NumberBoxes;
class ProgramDocument;
class ProgramRecovery;

// What the window's start-up can leave until the window is seen: its icon
// (the icon engine is a plugin, loaded when the icon is set), the recovery
// copy (offering what a window now gone left, keeping the program from then
// on) and, a moment later, the watch on the working folder and the settings
// file. It starts once, at the window's first frame, or after
// kLatestMilliseconds when none comes (a window started minimised, or never
// shown).
class DeferredStartUp final : public QObject {
    Q_OBJECT

public:
    static constexpr int kLatestMilliseconds = 250;
    // How long after start-up the file list begins to follow the folder.
    static constexpr int kFolderWatchDelayMilliseconds = 500;

    // For the window, its document and its boxes; title is the window's
    // caption, read when a question is asked. All must outlive this.
    DeferredStartUp(QWidget& window, ProgramDocument& document, NumberBoxes& boxes,
                    std::filesystem::path settingsFile, const QString& title);
    ~DeferredStartUp() override;

signals:
    // A program came into the folder or left it (and once when the watch begins).
    void folderChanged();
    // The settings file was written, or replaced whole (and once when the watch begins).
    void settingsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void watchFolder();

    QWidget& m_window;
    ProgramDocument& m_document;
    NumberBoxes& m_boxes;
    std::filesystem::path m_settingsFile;
    const QString& m_title;
    ProgramRecovery* m_recovery = nullptr;  // the document's; none where the system has no data folder
    QFileSystemWatcher* m_folderWatch = nullptr;
    // Queued at the first frame, then done.
    bool m_starting = false;
    bool m_started = false;
};

}  // namespace nubric
