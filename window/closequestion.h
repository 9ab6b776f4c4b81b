#pragma once

#include <QString>
#include <filesystem>

class QWidget;

namespace nubric {

class ProgramDocument;

// What to do with unsaved changes before the program goes.
enum class UnsavedAnswer { Save, Discard, Cancel };

// What makes the program in the window go.
enum class Replacing {
    Close,  // the window closes
    New,    // New starts an empty program
    Open,   // Open reads the file the name box names
};

// Asks, in a modal question titled as the window, whether to save the
// document's unsaved changes before the program goes. Save means: under the
// name in the file name box, except before Open, where that names the file
// to open: then into the program's own file, and a program without one is
// offered Discard and Cancel only, with how to save it.
UnsavedAnswer askAboutUnsavedChanges(QWidget& window, const QString& title, const ProgramDocument& document,
                                     Replacing occasion);

// Asks, in a modal question titled as the window, before Save replaces a
// file that is not the program's own; true for Replace. Cancel is the default.
bool askBeforeReplacing(QWidget& window, const QString& title, const std::filesystem::path& file);

}  // namespace nubric
