#pragma once

#include <QObject>
#include <cstddef>
#include <filesystem>
#include <optional>

#include "editor/boxtexts.h"
#include "files/fileerror.h"
#include "files/recoverycopy.h"
#include "files/recoveryfolder.h"

namespace nubric {

class ProgramDocument;
class RecoveryKeeper;

// The recovery copy attached to a program document, as a swap file is to the
// file an editor has open: it follows the document's edits, saves, New and
// Open, the close question's Discard and the close (RecoveryKeeper says when
// a copy is written and when it goes), and puts a copy left by a window now
// gone back into the document. A child of the document.
class ProgramRecovery final : public QObject {
    Q_OBJECT

public:
    // Takes at once the copies left in the folder for its working folder. An
    // unsaved change the document already has is kept as any later one.
    ProgramRecovery(ProgramDocument& document, RecoveryFolder folder);
    ~ProgramRecovery() override;

    // The copies left, newest first, one at a time (RecoveryKeeper::nextOffer).
    std::optional<RecoveryCopy::Found> nextOffer();
    std::size_t offersWaiting() const;
    // The copy offered, found as this, becomes the document's program and its
    // own copy; the copies not offered yet wait for the next window.
    void restoreOffer(RecoveryCopy::Found found, BoxTexts& boxes);
    // Deletes the copy offered.
    void discardOffer();

signals:
    // The first copy that could not be written, only that one: the editing
    // goes on without its safety net, and saying so once is enough.
    void writeFailed(const std::filesystem::path& folder, const nubric::FileError& error);
    // A copy of a program saved or discarded could not be deleted (see RecoveryKeeper::removeFailed).
    void removeFailed(const std::filesystem::path& copy, const nubric::FileError& error);

private:
    ProgramDocument& m_document;
    RecoveryKeeper* m_keeper = nullptr;
    bool m_failed = false;
};

}  // namespace nubric
