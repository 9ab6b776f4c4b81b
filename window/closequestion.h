#pragma once

#include <QString>

class QWidget;

namespace nubric {

class ProgramDocument;

// What to do with unsaved changes when the window closes.
enum class CloseAnswer { Save, Discard, Cancel };

// Asks, in a modal question titled as the window, whether to save the
// document's unsaved changes under its file name before closing.
CloseAnswer askBeforeClosing(QWidget& window, const QString& title, const ProgramDocument& document);

}  // namespace nubric
