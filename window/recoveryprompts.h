#pragma once

#include <QString>
#include <filesystem>
#include <functional>

#include "files/fileerror.h"
#include "files/recoverycopy.h"

class QWidget;

namespace nubric {

class ProgramRecovery;

// What the window asks and tells about the recovery copies of unsaved programs.

// Offers the copies the recovery left, one after another, each in a window-modal
// question titled as the window: Restore hands the copy to restore, Discard
// deletes it and offers the next. The recovery must outlive the window.
void offerRecovery(QWidget& window, const QString& title, ProgramRecovery& recovery,
                   std::function<void(RecoveryCopy::Found)> restore);

// Says, beside the window and on standard error, that no recovery copy could be
// kept in the folder: the editing goes on, only the safety net is missing.
void reportRecoveryProblem(QWidget& window, const QString& title, const std::filesystem::path& folder,
                           const FileError& error);

// Says, beside the window and on standard error, that a recovery copy of a
// program saved or discarded could not be deleted, so that the next start
// offering it again is no surprise.
void reportRecoveryLeft(QWidget& window, const QString& title, const std::filesystem::path& copy,
                        const FileError& error);

}  // namespace nubric
