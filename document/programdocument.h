#pragma once

#include <QObject>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/programchange.h"
#include "editor/editor.h"
#include "editor/linelistener.h"
#include "files/fileerror.h"

namespace nubric {

// The program being written, as one window edits it: its editor, the name it
// is saved and opened under, and whether it differs from that file. Whoever
// shows it only follows it: each line change as it is made (its line
// listeners, called directly: a step may rewrite thousands of lines), then
// the change as a whole and the modified state when it turns (its signals).
class ProgramDocument final : public QObject {
    Q_OBJECT

public:
    explicit ProgramDocument(QObject* parent = nullptr);
    ~ProgramDocument() override;

    const Editor& editor() const { return m_editor; }
    const std::vector<std::string>& lines() const { return m_editor.list().lines(); }
    bool isModified() const { return m_editor.isModified(); }
    // While a change is being made: the lines may be between two of their
    // announcements, and a view must not feed a selection back.
    bool isChanging() const { return m_changing; }

    // The name as a person typed it (UTF-8): the file name box's text.
    const std::string& fileName() const { return m_fileName; }
    void setFileName(std::string name);
    // Whether the name names a program at all (namesProgram).
    bool namesProgram() const;
    // The file the name stands for (programFileNamed).
    std::filesystem::path filePath() const;
    // The file this program was last opened from or saved to; none for a
    // program that never was (New, a restored copy).
    const std::optional<std::filesystem::path>& ownFile() const { return m_ownFile; }
    // Whether Save would replace a file other than the program's own: one is
    // there under the name, and it is not the file the program came from.
    bool saveReplacesAnotherFile() const;
    // Whether the program has nothing in it (only blank lines).
    bool isEmpty() const;
    // Whether letting the program go would lose work: it has unsaved changes
    // and something in it. What closing, New and Open ask about.
    bool hasUnsavedWork() const { return isModified() && !isEmpty(); }

    // From now on the listener is told of every change to the lines, before
    // and after it, until it is removed. A listener must outlive the document
    // or remove itself first.
    void addLineListener(LineListener* listener);
    void removeLineListener(LineListener* listener);

    // An index outside the program, or none, selects nothing. Not a change.
    void select(std::optional<std::size_t> index);

    // The editor's edits (Editor::click, insert, deleteLine, newProgram,
    // undo, redo), each announced. The boxes are read, and the ones an edit
    // sets are written back. Undo and redo are false, and announce nothing,
    // when there is nothing to take back or make again.
    // A click gives the reason when it made nothing (Editor::click).
    std::optional<std::string> click(const Command& command, BoxTexts& boxes);
    void insert();
    void deleteLine();
    // Nothing on a program with nothing in it and no unsaved changes: there
    // is nothing to start afresh from.
    void newProgram(BoxTexts& boxes);
    bool undo(BoxTexts& boxes);
    bool redo(BoxTexts& boxes);

    // Puts a recovery copy's program in place: an edit like Open that is not
    // saved, so Save writes it and undo takes it back. A file name, if not
    // empty, becomes the document's.
    void restore(std::vector<std::string> lines, const std::string& fileName, BoxTexts& boxes);

    // Writes the program to filePath(), which becomes its own file; then it
    // is no longer modified. On failure nothing changes.
    FileResult<void> save();
    // The same into its own file, whatever the name says. Only with one.
    FileResult<void> saveToOwnFile();
    // Reads filePath() and puts its program in place, unmodified, filePath()
    // its own file. Once the file is read, mayReplace (if given) is asked
    // whether the program may go (the question about unsaved changes, which
    // may save or discard it): false keeps everything as it was. The file is
    // then read again, in case that answer saved into it. True once opened;
    // on failure nothing changes.
    FileResult<bool> open(BoxTexts& boxes, const std::function<bool()>& mayReplace = {});

    // The unsaved changes are given up (the close question's Discard).
    void discard();
    // The window showing the document closes.
    void close();

signals:
    // Before and after a change as a whole.
    void aboutToChange(nubric::ProgramChange change);
    void changed(nubric::ProgramChange change);
    void modifiedChanged(bool modified);
    // The name changed other than by setFileName (a restored copy's name).
    void fileNameChanged(const std::string& name);
    void saved();
    void discarded();
    void closing();

private:
    // Hands the editor's stream on to every line listener.
    class Relay final : public LineListener {
    public:
        void linesChanging(const LineEvent& event) override;
        void linesChanged(const LineEvent& event) override;

        std::vector<LineListener*> m_listeners;
    };

    // Runs one change between its announcements.
    template <class Change>
    void change(ProgramChange kind, Change&& make);
    void followModified();

    FileResult<void> saveTo(const std::filesystem::path& path);

    Editor m_editor;
    Relay m_relay;
    std::string m_fileName;
    std::optional<std::filesystem::path> m_ownFile;
    bool m_changing = false;
    bool m_modified = false;
};

}  // namespace nubric
