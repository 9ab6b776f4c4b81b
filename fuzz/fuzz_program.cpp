// A program file of any bytes opened into the editor, then worked on with the
// buttons, saved and sent as the window sends it (the session, a send on a
// thread of its own) to a board stand-in; at the end every step is undone and
// redone.
//
// Input: the file's bytes up to the first NUL, then editing commands, one byte
// each (the byte modulo 8), some followed by an argument:
//   0 k t  instruction button k (modulo 56) with box text t
//   1 n n  select line n (two bytes, modulo count + 1: count selects nothing)
//   2      Insert          3      Delete         4      New
//   5 t    Label with t in Text5                 6 t    Rem with t in Text7
//   7 b    download, "Run" or "EEPROM" by b
// A text t is a length byte (modulo 24) and that many bytes; a one-line box
// never holds a line end, so CR and LF are left out of it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>

#include "board/programlisting.h"
#include "doubles/sessiondownload.h"
#include "editor/editor.h"
#include "editor/programline.h"
#include "files/programfile.h"
#include "fuzz/check.h"
#include "fuzz/harness.h"
#include "support/downloadstream.h"
#include "support/editing.h"
#include "support/pseudoterminal.h"
#include "support/reopened.h"

using namespace nubric;
using nubric::fuzz::Context;
using nubric::fuzz::Input;
using nubric::fuzz::settingsFile;
using nubric::fuzz::shown;

namespace {

constexpr std::size_t kInstructions = 56;
constexpr std::size_t kMaxText = 24;

// A box text as a one-line box can hold it.
std::string boxText(Input& input)
{
    std::string text = input.bytes(kMaxText);
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

bool isHexUpper(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

std::string listing(const Editor& editor)
{
    std::string out;
    for (const std::string& line : editor.list().lines())
        out += "\n    " + shown(line);
    return out;
}

// What holds after every command.
void checkState(const Editor& editor, const std::string& step)
{
    const auto count = static_cast<long long>(editor.list().count());
    const auto context = [&] { return step + ": writePos " + std::to_string(editor.writePos()) + " of "
        + std::to_string(count) + listing(editor); };
    FUZZ_CHECK(editor.writePos() >= 0 && editor.writePos() <= count, context());
    FUZZ_CHECK(!editor.selection() || *editor.selection() < editor.list().count(), context());

    for (const std::string& line : editor.list().lines()) {
        if (!isJumpLine(line))
            continue;
        FUZZ_CHECK(line.size() >= 6 && isHexUpper(line[4]) && isHexUpper(line[5]),
                   context() + "\n  jump line " + shown(line));
        // Where the label number lies clear of the address digits, the digits are its address.
        if (line.size() >= 9) {
            const long long address = editor.labels().address(labelNumber(line)) & 0xFF;
            FUZZ_CHECK(std::strtol(line.substr(4, 2).c_str(), nullptr, 16) == address,
                       context() + "\n  jump line " + shown(line));
        }
    }
}

struct Sent {
    std::string stream;
    std::string log;
    bool refused = false;  // a jump out of reach: nothing sent
};

// Sent as the window's session sends it, to a board that takes no time.
Sent download(Destination destination, const Editor& editor)
{
    test::ensureCoreApplication();
    const SessionDownload done = downloadThroughSession(destination, editor, settingsFile());
    return {done.stream, done.log, done.refused};
}

// The stream is the letter, the count and the code words, all in decimal.
std::vector<long long> streamNumbers(const Sent& sent, char letter, const Context& context)
{
    if (sent.stream.empty())
        return {};
    const std::optional<test::DownloadStream> read = test::readDownloadStream(sent.stream);
    FUZZ_CHECK(read && read->letter == letter, context());
    FUZZ_CHECK(sent.log == "    " + sent.stream, context() + " log " + shown(sent.log));
    const std::vector<long long>& numbers = read->numbers;
    FUZZ_CHECK(!numbers.empty() && numbers[0] == static_cast<long long>(numbers.size() - 1), context());
    for (std::size_t k = 1; k < numbers.size(); ++k)
        FUZZ_CHECK(numbers[k] > 0 && numbers[k] <= 0xFFFF, context());
    return numbers;
}

// The listing says what the download does: a far jump flagged where it
// refuses, and the code words it sends at consecutive addresses.
void checkListing(const Editor& editor, const Sent& sent, const std::vector<long long>& numbers,
                  const Context& context)
{
    bool farJump = false;
    std::vector<long long> listed;
    for (const ListedLine& line : programListing(editor)) {
        for (const ListingNote& note : line.notes)
            farJump = farJump || note.flag == ListingFlag::FarJump;
        if (!line.address)
            continue;
        FUZZ_CHECK(*line.address == static_cast<long long>(listed.size()) && line.code && *line.code > 0,
                   context() + "\n  listed line " + std::to_string(line.number));
        listed.push_back(*line.code);
    }
    FUZZ_CHECK(farJump == sent.refused, context());
    if (!sent.stream.empty())
        FUZZ_CHECK(std::equal(listed.begin(), listed.end(), numbers.begin() + 1, numbers.end()), context());
}

void checkDownload(Destination destination, const Editor& editor)
{
    const Sent sent = download(destination, editor);
    const char letter = static_cast<char>(destination);
    const auto context = [&] { return "download " + shown(sent.stream) + listing(editor); };
    if (sent.refused) {
        FUZZ_CHECK(sent.stream.empty() && editor.farJump(), context());
        checkListing(editor, sent, {}, context);
        return;
    }
    FUZZ_CHECK(!editor.farJump(), context());
    checkListing(editor, sent, streamNumbers(sent, letter, context), context);
}

// Save, open into a fresh editor, and compare what comes back and what goes out.
void checkSaveAndOpen(const Editor& editor)
{
    const std::vector<std::string>& lines = editor.list().lines();
    const test::Reopened expectedBack = test::reopened(lines);
    const std::string text = programFileText(lines);
    const std::vector<std::string> reread = programFileLines(text);
    FUZZ_CHECK(reread.size() == expectedBack.lines.size(), "saved " + shown(text) + listing(editor));

    const Editor reopened = test::editorWith(reread);
    checkState(reopened, "reopened");
    FUZZ_CHECK(reopened.list().count() == expectedBack.lines.size(),
               listing(editor) + "\n  reopened:" + listing(reopened));
    // Same lines: nothing is remembered that the program lacks, so the code
    // words are the same too, unless a label number overlaps an address.
    bool equivalent = true;
    for (std::size_t i = 0; i < expectedBack.lines.size(); ++i) {
        std::string back = reopened.list().line(i);
        std::string expected = expectedBack.lines[i];
        if (isJumpLine(expected) && expected.size() < 9) {
            // The label number overlaps the address digits, so that each
            // resolution may read another one: only the rest must hold.
            back.replace(4, 2, "..");
            expected.replace(4, 2, "..");
            equivalent = false;
        }
        FUZZ_CHECK(back == expected, "line " + std::to_string(i) + " " + shown(back) + listing(editor)
                       + "\n  reopened:" + listing(reopened));
    }

    const Sent original = download(Destination::Run, editor);
    const Sent again = download(Destination::Run, reopened);
    const auto context = [&] {
        return "streams " + shown(original.stream) + " and " + shown(again.stream) + listing(editor)
            + "\n  reopened:" + listing(reopened);
    };
    if (equivalent)
        FUZZ_CHECK(original.refused == again.refused, context());
    if (original.refused || again.refused)
        return;
    const std::vector<long long> a = streamNumbers(original, 'p', context);
    const std::vector<long long> b = streamNumbers(again, 'p', context);
    // No code word: the board hears "p 0" or nothing, by the number of lines.
    if (a.size() <= 1 && b.size() <= 1)
        return;
    if (equivalent) {
        FUZZ_CHECK(original.stream == again.stream, context());
        return;
    }
    FUZZ_CHECK(a.size() == b.size(), context());
    for (std::size_t k = 1; k < a.size(); ++k) {
        const bool jump = a[k] >> 8 >= 0x20 && a[k] >> 8 <= 0x26;
        FUZZ_CHECK(a[k] == b[k] || (jump && a[k] >> 8 == b[k] >> 8), context());
    }
}

// Every step undone gives the start-up editor, every step redone the editor
// as the commands left it.
void checkHistory(Editor editor)
{
    if (editor.history().undoCount() >= History::kDefaultLimit)
        return;  // the oldest steps are gone
    // The selection made after the last step is not part of it.
    editor.select(std::nullopt);
    const std::string end = test::editingState(editor);
    BoxTexts boxes;
    while (editor.undo(boxes)) {
    }
    const std::string start = test::editingState(editor);
    FUZZ_CHECK(start == test::editingState(Editor()) && !editor.isModified(), "undone:\n" + start);
    while (editor.redo(boxes)) {
    }
    const std::string redone = test::editingState(editor);
    FUZZ_CHECK(redone == end, "redone:\n" + redone + "expected:\n" + end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t fileSize = 0;
    while (fileSize < size && data[fileSize] != 0)
        ++fileSize;
    const std::string_view file(reinterpret_cast<const char*>(data), fileSize);

    Editor editor;
    BoxTexts boxes;
    editor.load(programFileLines(file), boxes);
    FUZZ_CHECK(boxes[Box::Labels] == " 1", boxes[Box::Labels]);
    checkState(editor, "opened");

    const std::size_t commandsAt = fileSize < size ? fileSize + 1 : size;
    Input input(data + commandsAt, size - commandsAt);
    const auto table = commandTable();
    while (!input.empty()) {
        std::string step;
        switch (input.byte() % 8) {
        case 0: {
            const Command& clicked = table[input.byte() % kInstructions];
            const std::string typed = boxText(input);
            step = "op " + std::to_string(static_cast<int>(clicked.op)) + " " + shown(typed);
            boxes.set(clicked.box, typed);
            editor.click(clicked, boxes);
            break;
        }
        case 1: {
            const std::size_t high = input.byte();
            const std::size_t n = high * 256 + input.byte();
            const std::size_t index = n % (editor.list().count() + 1);
            step = "select " + std::to_string(index);
            editor.select(index);
            break;
        }
        case 2:
            step = "Insert";
            editor.insert();
            break;
        case 3:
            step = "Delete";
            editor.deleteLine();
            break;
        case 4:
            step = "New";
            editor.newProgram(boxes);
            FUZZ_CHECK(editor.list().count() == 0 && boxes[Box::Labels] == " 0"
                           && boxes[Box::Branches] == " 1",
                       step);
            break;
        case 5: {
            const std::string typed = boxText(input);
            step = "Label " + shown(typed);
            const long long before = editor.labelNo();
            boxes.set(Box::Labels, typed);
            const std::string branches = boxes[Box::Branches];
            editor.click(command(Op::Label), boxes);
            if (editor.labelNo() != before || boxes[Box::Labels] != typed)
                FUZZ_CHECK(boxes[Box::Labels] == std::to_string(editor.labelNo())
                               && boxes[Box::Branches] == boxes[Box::Labels] && editor.labelNo() >= 1
                               && editor.labelNo() <= 90,
                           step);
            else
                FUZZ_CHECK(boxes[Box::Branches] == branches, step);
            break;
        }
        case 6: {
            const std::string typed = boxText(input);
            step = "Rem " + shown(typed);
            boxes.set(Box::Remark, typed);
            editor.click(command(Op::Remark), boxes);
            break;
        }
        case 7: {
            const Destination destination = input.byte() % 2 == 0 ? Destination::Run : Destination::Eeprom;
            step = std::string("download ") + static_cast<char>(destination);
            checkDownload(destination, editor);
            break;
        }
        }
        checkState(editor, step);
    }

    checkSaveAndOpen(editor);
    checkHistory(editor);
    return 0;
}
