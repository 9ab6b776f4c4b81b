/*
 * Wraps the program editor as a Qt document. Every edit, undo, redo, new program, open and restore
 * runs through change, which emits aboutToChange, runs the editor step, then emits changed and
 * reports any flip of the modified state. The editor's single line listener is a relay that passes
 * its line events to every added listener. The document also remembers the file last saved or
 * opened here, so a save can tell whether it would replace some other file.
 */
#include "document/programdocument.h"

#include <algorithm>
#include <utility>

#include "files/programfile.h"

namespace nubric {

ProgramDocument::ProgramDocument(QObject* parent) : QObject(parent)
{
    // The editor takes one listener, so the relay stands in for all of them.
    m_editor.setLineListener(&m_relay);
}

ProgramDocument::~ProgramDocument()
{
    // Detaches the relay so the editor sends no events to a document being destroyed.
    m_editor.setLineListener(nullptr);
}

void ProgramDocument::Relay::linesChanging(const LineEvent& event)
{
    for (LineListener* listener : m_listeners)
        listener->linesChanging(event);
}

void ProgramDocument::Relay::linesChanged(const LineEvent& event)
{
    for (LineListener* listener : m_listeners)
        listener->linesChanged(event);
}

void ProgramDocument::addLineListener(LineListener* listener)
{
    // Null and already added listeners are ignored, so a listener hears each event once, in the
    // order added.
    if (listener != nullptr && std::find(m_relay.m_listeners.begin(), m_relay.m_listeners.end(), listener)
                                   == m_relay.m_listeners.end())
        m_relay.m_listeners.push_back(listener);
}

void ProgramDocument::removeLineListener(LineListener* listener)
{
    std::erase(m_relay.m_listeners, listener);
}

template <class Change>
void ProgramDocument::change(ProgramChange kind, Change&& make)
{
    emit aboutToChange(kind);
    // While set, select calls are ignored so the editor's own selection stands.
    m_changing = true;
    // Ends the change however the editor leaves it.
    struct Done {
        bool& changing;
        // Resets the flag even when the editor step throws.
        ~Done() { changing = false; }
    } done{m_changing};
    make();
    // Cleared before changed is emitted, so handlers of changed may select again.
    m_changing = false;
    emit changed(kind);
    followModified();
}

void ProgramDocument::followModified()
{
    // Emits only when the editor's modified state actually flips.
    if (m_modified == m_editor.isModified())
        return;
    m_modified = m_editor.isModified();
    emit modifiedChanged(m_modified);
}

void ProgramDocument::setFileName(std::string name)
{
    m_fileName = std::move(name);
}

bool ProgramDocument::namesProgram() const
{
    return nubric::namesProgram(m_fileName);
}

std::filesystem::path ProgramDocument::filePath() const
{
    return programFileNamed(m_fileName);
}

namespace {

// One file under both names: links followed, "." and ".." gone. A file
// saved is replaced by a new one, so its identity on the disk would not do.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    const std::filesystem::path first = std::filesystem::weakly_canonical(a, error);
    if (error)
        return false;
    const std::filesystem::path second = std::filesystem::weakly_canonical(b, error);
    return !error && first == second;
}

}  // namespace

bool ProgramDocument::saveReplacesAnotherFile() const
{
    const std::filesystem::path path = filePath();
    std::error_code error;
    // symlink_status counts a dangling link as present; a path whose status cannot be read counts
    // as absent.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return false;
    // True when no file was saved or opened here, or when the path resolves to a file other than
    // that one.
    return !m_ownFile || !sameFile(path, *m_ownFile);
}

bool ProgramDocument::isEmpty() const
{
    const auto blank = [](const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; };
    // A program of no lines counts as empty too.
    return std::all_of(lines().begin(), lines().end(), blank);
}

void ProgramDocument::select(std::optional<std::size_t> index)
{
    if (!m_changing)
        m_editor.select(index);
}

std::optional<std::string> ProgramDocument::click(const Command& command, BoxTexts& boxes)
{
    std::optional<std::string> refusal;
    change(ProgramChange::Edit, [&] { refusal = m_editor.click(command, boxes); });
    return refusal;
}

void ProgramDocument::insert()
{
    change(ProgramChange::Edit, [&] { m_editor.insert(); });
}

void ProgramDocument::deleteLine()
{
    change(ProgramChange::Edit, [&] { m_editor.deleteLine(); });
}

void ProgramDocument::newProgram(BoxTexts& boxes)
{
    // With nothing unsaved and only blank lines, no New change is emitted and the own file is
    // kept.
    if (!isModified() && isEmpty())
        return;
    change(ProgramChange::New, [&] { m_editor.newProgram(boxes); });
    m_ownFile.reset();
}

bool ProgramDocument::undo(BoxTexts& boxes)
{
    if (!m_editor.canUndo())
        return false;
    change(ProgramChange::Undo, [&] { m_editor.undo(boxes); });
    return true;
}

bool ProgramDocument::redo(BoxTexts& boxes)
{
    if (!m_editor.canRedo())
        return false;
    change(ProgramChange::Redo, [&] { m_editor.redo(boxes); });
    return true;
}

void ProgramDocument::restore(std::vector<std::string> lines, const std::string& fileName, BoxTexts& boxes)
{
    // An empty name keeps the current one.
    if (!fileName.empty() && fileName != m_fileName) {
        m_fileName = fileName;
        emit fileNameChanged(m_fileName);
    }
    change(ProgramChange::Restore, [&] { m_editor.load(std::move(lines), boxes); });
    // Whichever file it was kept with, it was not saved there.
    m_ownFile.reset();
}

FileResult<void> ProgramDocument::save()
{
    return saveTo(filePath());
}

FileResult<void> ProgramDocument::saveToOwnFile()
{
    if (!m_ownFile)
        return FileError{FileErrorKind::NotFound, "The program was never saved"};
    return saveTo(*m_ownFile);
}

FileResult<void> ProgramDocument::saveTo(const std::filesystem::path& path)
{
    FileResult<void> written = saveProgram(path, lines());
    // On failure the own file and modified state stay as they were.
    if (!written)
        return written;
    m_ownFile = path;
    m_editor.markSaved();
    followModified();
    emit saved();
    return written;
}

FileResult<bool> ProgramDocument::open(BoxTexts& boxes, const std::function<bool()>& mayReplace)
{
    const std::filesystem::path path = filePath();
    FileResult<std::vector<std::string>> read = readProgram(path);
    if (!read)
        return read.error();
    // Reads first so a file that cannot be read never prompts the question; a refusal returns
    // false and changes nothing.
    if (mayReplace) {
        if (!mayReplace())
            return false;
        // Reads again so the program loaded is the file as it stands after the question.
        read = readProgram(path);
        if (!read)
            return read.error();
    }
    change(ProgramChange::Open, [&] {
        m_editor.load(std::move(read).value(), boxes);
        // Marked saved inside the change, so the modified report that follows sees the opened
        // program as unmodified.
        m_editor.markSaved();
    });
    m_ownFile = path;
    return true;
}

void ProgramDocument::discard()
{
    emit discarded();
}

void ProgramDocument::close()
{
    emit closing();
}

}  // namespace nubric
