/*
 * Ties a RecoveryKeeper to one ProgramDocument. The keeper reads the document's lines and file
 * name through two callbacks, and the document's signals drive it: New and Open report to it
 * before they happen, with the modified state of the program being replaced, and every other
 * change reports after it happens. Saves, discards, the close and failed deletions pass straight
 * through. Offers are forwarded to the keeper, and a restored offer goes into the document only
 * after the keeper has taken it.
 */
#include "document/programrecovery.h"

#include <utility>

#include "document/programdocument.h"
#include "files/recoverykeeper.h"

namespace nubric {

ProgramRecovery::ProgramRecovery(ProgramDocument& document, RecoveryFolder folder)
    : QObject(&document), m_document(document)
{
    // The keeper gets accessors rather than a snapshot, so each copy it writes holds the lines and
    // name current at that moment.
    const RecoveryKeeper::Program program{
        [this]() -> const std::vector<std::string>& { return m_document.lines(); },
        [this] { return m_document.fileName(); },
    };
    m_keeper = new RecoveryKeeper(std::move(folder), program, this);
    connect(m_keeper, &RecoveryKeeper::writeFailed, this,
            [this](const std::filesystem::path& where, const FileError& error) {
                // std::exchange sets the flag and returns its old value, so only the first failure
                // is passed on; nothing here clears it again.
                if (std::exchange(m_failed, true))
                    return;
                emit writeFailed(where, error);
            });
    connect(m_keeper, &RecoveryKeeper::removeFailed, this, &ProgramRecovery::removeFailed);
    connect(&document, &ProgramDocument::aboutToChange, this, [this](ProgramChange change) {
        // This runs before the change, while isModified still describes the program about to be
        // replaced.
        if (change == ProgramChange::New || change == ProgramChange::Open)
            m_keeper->replacing(m_document.isModified());
    });
    connect(&document, &ProgramDocument::changed, this, [this](ProgramChange change) {
        // Another program in place is kept only once it is edited.
        if (change != ProgramChange::New && change != ProgramChange::Open)
            m_keeper->changed(m_document.isModified());
    });
    connect(&document, &ProgramDocument::saved, m_keeper, &RecoveryKeeper::saved);
    connect(&document, &ProgramDocument::discarded, m_keeper, &RecoveryKeeper::discarded);
    connect(&document, &ProgramDocument::closing, m_keeper, &RecoveryKeeper::closing);
    // No changed signal will ever report a change the document already had, so it is given to the
    // keeper here.
    if (document.isModified())
        m_keeper->changed(true);
}

ProgramRecovery::~ProgramRecovery() = default;

std::optional<RecoveryCopy::Found> ProgramRecovery::nextOffer()
{
    return m_keeper->nextOffer();
}

std::size_t ProgramRecovery::offersWaiting() const
{
    return m_keeper->offersWaiting();
}

void ProgramRecovery::restoreOffer(RecoveryCopy::Found found, BoxTexts& boxes)
{
    // The keeper takes the offer first; the document's restore then emits change signals, which
    // reach the keeper through the connections above.
    m_keeper->restoreOffer();
    m_document.restore(std::move(found.lines), found.fileName, boxes);
}

void ProgramRecovery::discardOffer()
{
    m_keeper->discardOffer();
}

}  // namespace nubric
