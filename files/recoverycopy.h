#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/fileerror.h"

class QLockFile;

namespace nubric {

// One recovery copy: the program of a window with unsaved changes, kept as an
// ordinary program file in the recovery folder (<stem>.nubr), a note beside
// it that names the window's working folder and its file name box text
// (<stem>.folder), and a lock the window holds while it runs (<stem>.lock),
// so that no other window offers, overwrites or deletes the copy. The lock
// records the process and the computer; once that process is gone, the next
// window to look may take the copy.
class RecoveryCopy {
public:
    // What a copy holds.
    struct Found {
        std::vector<std::string> lines;  // as opening the copy gives them
        std::string fileName;            // the file name box text it was kept with, UTF-8
        std::chrono::system_clock::time_point written;
        // The canonical working folder its note names; none when the note is
        // missing or garbled.
        std::optional<std::string> folder;
    };

    enum class Hold {
        Held,            // this window holds it now
        HeldElsewhere,   // a running window holds it (or one on another computer may)
        Failed,          // the lock cannot be made (a folder the user may not write)
    };

    explicit RecoveryCopy(std::filesystem::path stem);
    // Lets go of the copy; its files stay.
    ~RecoveryCopy();
    RecoveryCopy(RecoveryCopy&& other) noexcept;
    RecoveryCopy& operator=(RecoveryCopy&& other) noexcept;

    // The copy itself, a program file.
    std::filesystem::path path() const;

    // Takes the copy for this window.
    Hold hold();
    bool held() const;
    // Lets go of the copy: its files stay for the next window to find.
    void release();

    // Keeps lines and fileName, noted with folder (canonical), all or
    // nothing: a copy kept before stays whole until the new one is complete.
    // Only while held.
    FileResult<void> write(const std::vector<std::string>& lines, std::string_view fileName,
                           std::string_view folder) const;
    // The working folder the note names, if it names one.
    std::optional<std::string> notedFolder() const;
    // What the copy holds; none when its program file is gone or unreadable.
    std::optional<Found> read() const;
    // Deletes the copy and its note, then lets go of it. Only while held:
    // a copy this window does not hold is never deleted. A copy that cannot
    // be deleted stays held, and the error says why: the next window would
    // offer it again.
    FileResult<void> remove();

private:
    std::filesystem::path withExtension(std::string_view extension) const;

    std::filesystem::path m_stem;
    std::unique_ptr<QLockFile> m_lock;  // while held
};

}  // namespace nubric
