// The program document: every change announced in order, the modified state
// turning with it, and saving and opening by the name a person typed.
#include <QObject>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/programdocument.h"
#include "files/programfile.h"
#include "files/wholefile.h"
#include "support/tempdir.h"

using namespace nubric;
using nubric::test::TempDir;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

// Line texts as the editor stores Nop and End, used to compare document lines.
const std::string kNop = "0x4A00  Nop ";
const std::string kEnd = "0x4900  End ";

// Everything a document tells, line listeners and signals, in order, as short text.
class Told final : public LineListener {
public:
    // Registers as a line listener and connects to each document signal, so every notification
    // lands in one list in the order it arrives.
    explicit Told(ProgramDocument& document) : m_document(document)
    {
        document.addLineListener(this);
        const auto whole = [](ProgramChange change) {
            // Indexed by the ProgramChange value, so the names must stay in the enum's order.
            const char* const kinds[] = {"edit", "undo", "redo", "new", "open", "restore"};
            return std::string(kinds[static_cast<int>(change)]);
        };
        QObject::connect(&document, &ProgramDocument::aboutToChange,
                         [=, this](ProgramChange c) { m_told.push_back("about to " + whole(c)); });
        QObject::connect(&document, &ProgramDocument::changed, [=, this](ProgramChange c) {
            // A changed signal that arrives while isChanging is still true gets a mark, so an
            // expected list without the mark proves the signal came after the edit finished.
            m_told.push_back(whole(c) + (m_document.isChanging() ? " (still changing!)" : ""));
        });
        QObject::connect(&document, &ProgramDocument::modifiedChanged,
                         [this](bool modified) { m_told.push_back(modified ? "modified" : "unmodified"); });
        QObject::connect(&document, &ProgramDocument::saved, [this] { m_told.push_back("saved"); });
        QObject::connect(&document, &ProgramDocument::fileNameChanged,
                         [this](const std::string& name) { m_told.push_back("name " + name); });
    }

    // Undoes the constructor's addLineListener before this object goes away.
    ~Told() { m_document.removeLineListener(this); }

    void linesChanging(const LineEvent& event) override { line("changing", event); }
    void linesChanged(const LineEvent& event) override { line("changed", event); }

    // Returns what was recorded since the last take and empties the list, so each step is checked
    // on its own.
    std::vector<std::string> take() { return std::exchange(m_told, {}); }

private:
    void line(const char* when, const LineEvent& event)
    {
        // Indexed by the event's kind, in the enum's order, like the change names above; a line
        // event outside a change gets a mark.
        const char* const kinds[] = {"set", "insert", "remove", "all"};
        m_told.push_back(std::string(when) + ' ' + kinds[static_cast<int>(event.kind)] + ' '
                         + std::to_string(event.index) + (m_document.isChanging() ? "" : " (not changing!)"));
    }

    ProgramDocument& m_document;
    std::vector<std::string> m_told;
};

}  // namespace

TEST(ProgramDocument, EachChangeIsAnnouncedWholeAroundItsLinesAndTheModifiedStateWhenItTurns)
{
    using Steps = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void(ProgramDocument&, BoxTexts&)> change;
        Steps told;
    };
    // The cases run in order on one document, each starting where the last one left it. The first
    // click replaces the start-up line (set 0) and turns the document modified. Later steps grow
    // and shrink the list at index 1. Redo with nothing left, and a plain selection, emit nothing.
    const Case cases[] = {
        {"a click", [](ProgramDocument& d, BoxTexts& b) { d.click(command(Op::Nop), b); },
         {"about to edit", "changing set 0", "changed set 0", "edit", "modified"}},
        {"another click", [](ProgramDocument& d, BoxTexts& b) { d.click(command(Op::End), b); },
         {"about to edit", "changing insert 1", "changed insert 1", "edit"}},
        {"insert", [](ProgramDocument& d, BoxTexts&) { d.select(1); d.insert(); },
         {"about to edit", "changing insert 1", "changed insert 1", "edit"}},
        {"delete", [](ProgramDocument& d, BoxTexts&) { d.select(1); d.deleteLine(); },
         {"about to edit", "changing remove 1", "changed remove 1", "edit"}},
        {"undo", [](ProgramDocument& d, BoxTexts& b) { EXPECT_TRUE(d.undo(b)); },
         {"about to undo", "changing insert 1", "changed insert 1", "undo"}},
        {"redo", [](ProgramDocument& d, BoxTexts& b) { EXPECT_TRUE(d.redo(b)); },
         {"about to redo", "changing remove 1", "changed remove 1", "redo"}},
        {"redo with nothing to redo", [](ProgramDocument& d, BoxTexts& b) { EXPECT_FALSE(d.redo(b)); }, {}},
        {"selecting", [](ProgramDocument& d, BoxTexts&) { d.select(0); }, {}},
        {"new", [](ProgramDocument& d, BoxTexts& b) { d.newProgram(b); },
         {"about to new", "changing all 0", "changed all 0", "new"}},
        {"undo back to the start", [](ProgramDocument& d, BoxTexts& b) {
             // Five undos in reverse: New (all), the delete (insert back), the insert (remove),
             // the second click (remove), then the first click (set 0). Only then does the
             // document match its start and turn unmodified.
             while (d.editor().canUndo())
                 EXPECT_TRUE(d.undo(b));
         },
         {"about to undo", "changing all 0", "changed all 0", "undo",
          "about to undo", "changing insert 1", "changed insert 1", "undo",
          "about to undo", "changing remove 1", "changed remove 1", "undo",
          "about to undo", "changing remove 1", "changed remove 1", "undo",
          "about to undo", "changing set 0", "changed set 0", "undo", "unmodified"}},
        {"restore", [](ProgramDocument& d, BoxTexts& b) { d.restore({kNop}, "kept", b); },
         {"name kept", "about to restore", "changing all 0", "changed all 0", "restore", "modified"}},
    };
    ProgramDocument document;
    Told told(document);
    BoxTexts boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(document, boxes);
        EXPECT_EQ(told.take(), c.told);
        // After each step the document must be out of its changing state.
        EXPECT_FALSE(document.isChanging());
    }
    // Restore took the name it was given, announced before the change itself, and left the program
    // modified.
    EXPECT_EQ(document.fileName(), "kept");
}

TEST(ProgramDocument, ASelectionFedBackWhileTheLinesChangeIsIgnored)
{
    ProgramDocument document;
    BoxTexts boxes;
    document.click(command(Op::Nop), boxes);
    document.click(command(Op::Nop), boxes);
    // A view drops its selection while rows go, and says so: the edit is not disturbed.
    struct Selecting final : LineListener {
        ProgramDocument& document;
        explicit Selecting(ProgramDocument& d) : document(d) {}
        // A selection made during the change would move the target line; the document must ignore
        // it.
        void linesChanging(const LineEvent&) override { document.select(0); }
        void linesChanged(const LineEvent&) override { document.select(0); }
    } selecting(document);
    document.addLineListener(&selecting);
    document.select(1);
    document.click(command(Op::End), boxes);
    document.removeLineListener(&selecting);
    EXPECT_EQ(document.lines(), (Lines{kNop, kEnd}));
    // Storing over a selection clears it, and the select(0) fed back during the change did not
    // bring one back.
    EXPECT_EQ(document.editor().selection(), std::nullopt);
}

TEST(ProgramDocument, SavesAndOpensTheFileItsNameStandsFor)
{
    TempDir folder;
    ProgramDocument document;
    Told told(document);
    BoxTexts boxes;
    document.setFileName((folder.path() / "caf\xC3\xA9").string());  // typed in UTF-8
    EXPECT_TRUE(document.namesProgram());
    folder.write("caf\xE9.nubr", "0x4900  End \r\n");  // found in Latin-1
    // filePath appends .nubr and resolves the UTF-8 name to the Latin-1 file already on disk.
    EXPECT_EQ(document.filePath(), folder.path() / "caf\xE9.nubr");

    document.click(command(Op::Nop), boxes);
    // Opening replaces the unsaved Nop with the file's content and leaves the document unmodified;
    // loading sets the labels box to " 1".
    ASSERT_TRUE(document.open(boxes));
    EXPECT_EQ(document.lines(), Lines{kEnd});
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(boxes[Box::Labels], " 1");
    told.take();

    document.click(command(Op::Nop), boxes);
    ASSERT_TRUE(document.save());
    // Saving writes each line followed by CR LF.
    EXPECT_EQ(readWholeFile(folder.path() / "caf\xE9.nubr").value(), "0x4900  End \r\n0x4A00  Nop \r\n");
    // The document turns modified with the first edit after opening, then turns unmodified with
    // the save, before saved is emitted.
    EXPECT_EQ(told.take(), (std::vector<std::string>{"about to edit", "changing insert 1", "changed insert 1",
                                                     "edit", "modified", "unmodified", "saved"}));

    // What cannot be read or written changes nothing.
    document.click(command(Op::End), boxes);
    // Clears the record so that the failures below are checked on their own.
    told.take();
    document.setFileName((folder.path() / "missing").string());
    const FileResult<bool> opened = document.open(boxes);
    // A missing file fails with NotFound and leaves the lines, the modified state and the signals
    // untouched.
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, FileErrorKind::NotFound);
    document.setFileName((folder.path() / "no" / "such").string());
    // Saving fails when the folder does not exist.
    EXPECT_FALSE(document.save());
    EXPECT_TRUE(told.take().empty());
    EXPECT_TRUE(document.isModified());
    // The End from the file, the Nop that was saved, and the End clicked afterwards.
    EXPECT_EQ(document.lines(), (Lines{kEnd, kNop, kEnd}));

    // None of these names a program: empty, blanks only, or a folder.
    for (const char* name : {"", "  ", "folder/"}) {
        document.setFileName(name);
        EXPECT_FALSE(document.namesProgram()) << '"' << name << '"';
    }
}

TEST(ProgramDocument, NewOnAProgramWithNothingInItAndNoChangesDoesNothing)
{
    ProgramDocument document;
    Told told(document);
    BoxTexts boxes;
    // Box text set before New, to show that a New with nothing to do leaves it alone.
    boxes.set(Box::Labels, "7");
    // The start-up document holds only its empty line and no history, so New finds nothing to
    // empty: no signals and no undo step.
    document.newProgram(boxes);
    EXPECT_TRUE(told.take().empty());
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(document.editor().canUndo());
    EXPECT_EQ(boxes[Box::Labels], "7");
    EXPECT_FALSE(document.hasUnsavedWork());

    // With something in it, New empties it: a change, but no work to lose.
    document.click(command(Op::Nop), boxes);
    EXPECT_TRUE(document.hasUnsavedWork());
    // New empties a program that has a line in it. The document is modified, since it differs from
    // its start, but an empty program holds no work to lose.
    document.newProgram(boxes);
    EXPECT_TRUE(document.isModified());
    EXPECT_FALSE(document.hasUnsavedWork());
    EXPECT_EQ(told.take().back(), "new");
}

TEST(ProgramDocument, SaveKnowsWhichFileIsTheProgramsOwn)
{
    TempDir folder;
    folder.write("a.nubr", "0x4A00  Nop \r\n");
    folder.write("b.nubr", "0x4900  End \r\n");
    ProgramDocument document;
    BoxTexts boxes;
    const auto named = [&](const char* name) {
        document.setFileName((folder.path() / name).string());
        // True when the named file exists and is not the one this program came from.
        return document.saveReplacesAnotherFile();
    };
    // A fresh document came from no file.
    EXPECT_FALSE(document.ownFile());
    EXPECT_TRUE(named("a"));  // there, and not this program's
    EXPECT_FALSE(named("new"));  // not there

    EXPECT_TRUE(named("a"));
    ASSERT_TRUE(document.open(boxes));
    EXPECT_EQ(document.ownFile(), folder.path() / "a.nubr");
    EXPECT_FALSE(named("a"));
    // Names that resolve to the same file, with or without .nubr or a ./ prefix, all count as its
    // own.
    EXPECT_FALSE(named("a.nubr"));
    EXPECT_FALSE(named("./a"));
    EXPECT_TRUE(named("b"));
    // Saved elsewhere, that file is its own from then on.
    EXPECT_FALSE(named("c"));
    // Saving to c makes c the document's own file.
    ASSERT_TRUE(document.save());
    EXPECT_FALSE(named("c"));
    EXPECT_TRUE(named("a"));
    // Into its own file, whatever the name box says.
    document.click(command(Op::End), boxes);
    // The name box says a at this point, yet the lines go to c, the own file, and a stays as it
    // was.
    ASSERT_TRUE(document.saveToOwnFile());
    EXPECT_EQ(readWholeFile(folder.path() / "c.nubr").value(), "0x4A00  Nop \r\n0x4900  End \r\n");
    EXPECT_EQ(readWholeFile(folder.path() / "a.nubr").value(), "0x4A00  Nop \r\n");
    // A new program, or one restored from a copy, came from no file.
    document.newProgram(boxes);
    EXPECT_FALSE(document.ownFile());
    EXPECT_TRUE(named("c"));
    document.setFileName((folder.path() / "c").string());
    ASSERT_TRUE(document.open(boxes));
    document.restore({kNop}, "", boxes);
    // Restore clears the own file, so saveToOwnFile has nowhere to write and fails.
    EXPECT_FALSE(document.ownFile());
    EXPECT_TRUE(named("c"));
    EXPECT_FALSE(document.saveToOwnFile());
}

TEST(ProgramDocument, OpenAsksOnlyOnceTheFileIsReadAndTakesWhatTheAnswerSaved)
{
    TempDir folder;
    ProgramDocument document;
    BoxTexts boxes;
    document.setFileName((folder.path() / "prog").string());
    document.click(command(Op::Nop), boxes);
    // The callback counts how often open asks; a missing file returns an error before asking
    // anything.
    int asked = 0;
    // A file that cannot be read asks nothing.
    const FileResult<bool> missing = document.open(boxes, [&] { return ++asked > 0; });
    EXPECT_FALSE(missing);
    EXPECT_EQ(asked, 0);

    // Refused: nothing changes.
    folder.write("prog.nubr", "0x4900  End \r\n");
    // The callback returns false, so open succeeds with the value false and changes nothing.
    const FileResult<bool> refused = document.open(boxes, [&] { return ++asked < 0; });
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused.value());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(document.lines(), Lines{kNop});
    EXPECT_TRUE(document.isModified());

    // The answer saved the program into the very file: what opens is what was saved.
    const FileResult<bool> opened = document.open(boxes, [&] { return document.save().ok(); });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened.value());
    // The answer saved Nop over prog.nubr; the lines opened are that Nop, not the End read before
    // the question, and the document ends unmodified.
    EXPECT_EQ(document.lines(), Lines{kNop});
    EXPECT_FALSE(document.isModified());
}
