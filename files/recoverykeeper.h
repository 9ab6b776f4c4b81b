#pragma once

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/jobthread.h"
#include "files/fileerror.h"
#include "files/recoverycopy.h"
#include "files/recoveryfolder.h"

namespace nubric {

// Keeps one window's unsaved program in a recovery copy of its own, and offers
// at start-up the copies that windows now gone left in its working folder.
// The copy is at most a moment behind the program, however steady the
// editing: the first write a moment after the first unsaved change, then at
// most one a moment while changes go on. The copy holds the program in the
// window and no other: it goes when that program is saved, discarded, or
// undone back to the saved one, or replaced by New or Open once saved or
// discarded. A program with unsaved changes replaced without either (no
// question was asked) is set aside in a copy of its own, which no later edit
// or save touches; it outlives the window and is offered at the next start.
class RecoveryKeeper final : public QObject {
    Q_OBJECT

public:
    // How far the copy may fall behind the program.
    static constexpr int kDelayMilliseconds = 1000;

    // The window's program, looked at whenever a copy is due.
    struct Program {
        std::function<const std::vector<std::string>&()> lines;
        std::function<std::string()> fileName;  // the file name box text, UTF-8
    };

    // Holds at once the copies left for the working folder, for nextOffer.
    // The copies are written and deleted by writer, one at a time in the
    // order asked, by default a thread of the keeper's own.
    RecoveryKeeper(RecoveryFolder folder, Program program, QObject* parent = nullptr, JobThread* writer = nullptr);
    // Lets go of every copy once the last write is done (the only wait for
    // the disk, as does closing()); what they keep stays for the next window.
    ~RecoveryKeeper() override;

    // Start-up, one copy at a time, newest first: the copy to offer, or none
    // once every one is settled. Until then nothing of this window is kept.
    std::optional<RecoveryCopy::Found> nextOffer();
    // How many more copies wait after the one offered.
    std::size_t offersWaiting() const;
    // The copy offered becomes this window's own, its program the window's
    // unsaved one; the copies not offered yet wait for the next window
    // started in the folder.
    void restoreOffer();
    // Deletes the copy offered.
    void discardOffer();

    // After an edit, an undo or a redo; modified: whether the program now
    // differs from the one saved or opened.
    void changed(bool modified);
    // Before New or Open put another program in place; modified: whether
    // the one going has unsaved changes. Its copy goes, unless it has changes
    // neither saved nor discarded: then it is kept at once, set aside.
    void replacing(bool modified);
    // The program as it stands was saved.
    void saved();
    // The program's unsaved changes were given up (a question's Discard):
    // its copy goes, and replacing it sets nothing aside.
    void discarded();
    // The window closes: every copy is let go; one set aside stays.
    void closing();

signals:
    // A copy could not be written: the editing goes on without its safety net.
    void writeFailed(const std::filesystem::path& folder, const FileError& error);
    // A copy whose program was saved or discarded could not be deleted: the
    // next start would offer it again.
    void removeFailed(const std::filesystem::path& copy, const FileError& error);

private:
    void settle();
    bool programIsEmpty() const;
    // Hands the program as it is now to the writer.
    void keepNow();
    // On the writer's thread.
    void write(const std::vector<std::string>& lines, const std::string& fileName);
    // On the writer's thread: writeFailed, on the keeper's own.
    void report(const FileError& error);
    // On the writer's thread: the signal, on the keeper's own.
    void tell(std::function<void()> signal);
    // The signals the writer's thread told, on the keeper's own thread.
    Q_INVOKABLE void tellWhatWasTold();
    // Deletes the keeper's own copy after the writes under way, on the writer.
    void dropOwn();
    // Deletes a copy here and now; says so when it cannot. Whether it went.
    bool remove(RecoveryCopy& copy);
    // Keeps the program now in a copy that is no longer the window's own, on the writer.
    void setAside();

    RecoveryFolder m_folder;
    Program m_program;
    // Touched on the writer only, and by the keeper's thread once the writer is done.
    std::optional<RecoveryCopy> m_own;
    std::vector<RecoveryCopy> m_left;  // the one offered first
    bool m_settled = false;
    std::optional<bool> m_changedBeforeSettled;
    // Programs replaced with their changes neither saved nor discarded, held
    // until the window closes, then left for the next start.
    std::vector<RecoveryCopy> m_aside;
    bool m_givenUp = false;
    QTimer m_timer;
    // What the writer told, under a lock of its own (Qt's event queue only wakes the keeper).
    std::mutex m_toldMutex;
    std::vector<std::function<void()>> m_told;
    JobThread m_ownWriter;
    JobThread& m_writer;
};

}  // namespace nubric
