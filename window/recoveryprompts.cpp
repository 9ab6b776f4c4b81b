/*
 * Shows the window's recovery dialogs: a chain of Restore-or-Discard questions, one per copy the
 * recovery still offers, and two warnings, for a copy that could not be kept and for one that
 * could not be deleted. Each question is opened window-modal without blocking and deletes itself
 * when closed. Its finished handler either hands the copy to restore or discards it and asks
 * again, so the chain ends at the first Restore or when nextOffer yields nothing. Each warning
 * goes both to standard error and to a non-modal message beside the window.
 */
#include "window/recoveryprompts.h"

#include <QDateTime>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <memory>

#include "document/programrecovery.h"
#include "files/filenametext.h"
#include "files/fileproblem.h"
#include "window/windowmessage.h"

namespace nubric {

void offerRecovery(QWidget& window, const QString& title, ProgramRecovery& recovery,
                   std::function<void(RecoveryCopy::Found)> restore)
{
    // An empty offer ends the chain, both on the first call and after the last Discard.
    std::optional<RecoveryCopy::Found> found = recovery.nextOffer();
    if (!found)
        return;
    // The copy's write time is converted to milliseconds since the epoch, the unit QDateTime
    // takes, and shown in the user's locale short format.
    const auto written = std::chrono::duration_cast<std::chrono::milliseconds>(
        found->written.time_since_epoch());
    const QString when =
        QLocale().toString(QDateTime::fromMSecsSinceEpoch(written.count()), QLocale::ShortFormat);
    auto* box = new QMessageBox(QMessageBox::Question, title,
                                QStringLiteral("Restore the unsaved program from %1?").arg(when),
                                QMessageBox::NoButton, &window);
    box->setObjectName(QStringLiteral("RecoveryOffer"));
    QString more = found->folder ? QStringLiteral("It was not saved when the tool last stopped in this "
                                                  "folder. Discard deletes it.")
                                 : QStringLiteral("It was not saved when the tool last stopped; its folder is "
                                                  "unknown, as the note naming it is missing or unreadable. "
                                                  "Discard deletes it.");
    // The count is told as the programs following this one: 1 adds the singular sentence, 3 gives
    // "3 more unsaved programs follow", and 0 adds nothing.
    if (const std::size_t waiting = recovery.offersWaiting(); waiting == 1)
        more += QStringLiteral(" One more unsaved program follows; after Restore it waits for the next "
                               "window started in this folder.");
    else if (waiting > 1)
        more += QStringLiteral(" %1 more unsaved programs follow; after Restore they wait for the next "
                               "window started in this folder.")
                    .arg(waiting);
    box->setInformativeText(more);
    QPushButton* restoreButton = box->addButton(QStringLiteral("Restore"), QMessageBox::AcceptRole);
    box->addButton(QMessageBox::Discard);
    box->setDefaultButton(restoreButton);
    // Escape and the window's close button keep the work: a restored program can still be undone.
    box->setEscapeButton(restoreButton);
    // The box deletes itself once closed, so nothing else has to free it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The handler owns the found copy and the restore callback; with the window as context, the
    // connection goes away if the window is destroyed first.
    QObject::connect(box, &QMessageBox::finished, &window,
                     [&window, title, &recovery, restore = std::move(restore), box, restoreButton,
                      copy = std::make_shared<RecoveryCopy::Found>(std::move(*found))] {
                         // Discard is the only other button, and Escape maps to Restore, so
                         // anything but Restore deletes this copy and offers the next one in a
                         // fresh box.
                         if (box->clickedButton() != restoreButton) {
                             recovery.discardOffer();
                             // open() returns at once, so a long run of discards never nests
                             // deeper than one call.
                             offerRecovery(window, title, recovery, restore);
                             return;
                         }
                         // After Restore no further box is opened; the remaining offers stay with
                         // the recovery.
                         restore(std::move(*copy));
                     });
    box->open();
}

// Names the folder as shownFileName renders it, with the reason from fileErrorReason, once on
// standard error and once in a non-modal warning.
void reportRecoveryProblem(QWidget& window, const QString& title, const std::filesystem::path& folder,
                           const FileError& error)
{
    const QString where = shownFileName(folder.native());
    const QString reason = fileErrorReason(error);
    std::fprintf(stderr, "Could not keep a recovery copy in %s: %s\n", qPrintable(where), qPrintable(reason));
    showWindowMessage(window, title, QMessageBox::Warning, QStringLiteral("RecoveryProblem"),
                      QStringLiteral("Could not keep a recovery copy of the unsaved program in \"%1\":\n%2\n\n"
                                     "Save often until this is mended.")
                          .arg(where, reason));
}

// Follows the same pattern as the problem report, but names the copy's file rather than its folder
// and uses its own object name.
void reportRecoveryLeft(QWidget& window, const QString& title, const std::filesystem::path& copy,
                        const FileError& error)
{
    const QString where = shownFileName(copy.native());
    const QString reason = fileErrorReason(error);
    std::fprintf(stderr, "Could not delete the recovery copy %s: %s\n", qPrintable(where), qPrintable(reason));
    showWindowMessage(window, title, QMessageBox::Warning, QStringLiteral("RecoveryLeft"),
                      QStringLiteral("Could not delete the recovery copy \"%1\":\n%2\n\n"
                                     "The next start may offer it again although its program needs it no "
                                     "more: choose Discard then, or delete the file.")
                          .arg(where, reason));
}

}  // namespace nubric
