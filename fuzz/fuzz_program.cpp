// A program file of any bytes opened into the editor, then worked on with the
// buttons, saved and sent to a recording port.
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

#include "editor/editor.h"
#include "files/programfile.h"
#include "fuzz/check.h"
#include "fuzz/harness.h"
#include "link/download.h"
#include "link/recordingserialport.h"
#include "link/stringtextbox.h"
#include "link/terminal.h"
#include "support/labelrule.h"

using namespace nubric;
using nubric::fuzz::Context;
using nubric::fuzz::Input;
using nubric::fuzz::settingsFile;
using nubric::fuzz::shown;
using nubric::test::labelDefinedBy;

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

// The text a line comes back as from a saved file: the "A = " line without its
// LF CR, and nothing for a line of blanks only.
std::optional<std::string> savedForm(std::string line)
{
    if (line.ends_with("\n\r"))
        line.resize(line.size() - 2);
    if (line.find_first_not_of(' ') == std::string::npos)
        return std::nullopt;
    return line;
}

struct Sent {
    std::string stream;
    std::string log;
    bool refused = false;  // a jump out of reach: nothing sent
};

Sent download(char letter, const Editor& editor)
{
    RecordingSerialPort port;
    StringTextBox box;
    Terminal terminal(port, box, settingsFile());
    Download(port, terminal, box, settingsFile()).run(letter, editor);
    return {port.sent(), box.text(), box.text().starts_with(Download::kJumpError)};
}

// The stream is the letter, the count and the code words, all in decimal.
std::vector<long long> streamNumbers(const Sent& sent, char letter, const Context& context)
{
    std::vector<long long> numbers;
    if (sent.stream.empty())
        return numbers;
    FUZZ_CHECK(sent.stream[0] == letter, context());
    FUZZ_CHECK(sent.log == "    " + sent.stream, context() + " log " + shown(sent.log));
    std::size_t i = 1;
    while (i < sent.stream.size()) {
        FUZZ_CHECK(sent.stream[i] == ' ' && i + 1 < sent.stream.size(), context());
        std::size_t end = ++i;
        while (end < sent.stream.size() && sent.stream[end] >= '0' && sent.stream[end] <= '9')
            ++end;
        FUZZ_CHECK(end > i && end - i <= 5 && (sent.stream[i] != '0' || end - i == 1), context());
        numbers.push_back(std::stoll(sent.stream.substr(i, end - i)));
        i = end;
    }
    FUZZ_CHECK(!numbers.empty() && numbers[0] == static_cast<long long>(numbers.size() - 1), context());
    for (std::size_t k = 1; k < numbers.size(); ++k)
        FUZZ_CHECK(numbers[k] > 0 && numbers[k] <= 0xFFFF, context());
    return numbers;
}

void checkDownload(char letter, const Editor& editor)
{
    const Sent sent = download(letter, editor);
    const auto context = [&] { return "download " + shown(sent.stream) + listing(editor); };
    if (sent.refused) {
        FUZZ_CHECK(sent.stream.empty() && editor.farJump(), context());
        return;
    }
    FUZZ_CHECK(!editor.farJump(), context());
    streamNumbers(sent, letter, context);
}

// Save, open into a fresh editor, and compare what comes back and what goes out.
void checkSaveAndOpen(const Editor& editor)
{
    const std::vector<std::string>& lines = editor.list().lines();
    std::vector<std::string> saved;
    for (const std::string& line : lines)
        if (auto form = savedForm(line))
            saved.push_back(std::move(*form));

    const std::string text = programFileText(lines);
    const std::vector<std::string> reread = programFileLines(text);
    FUZZ_CHECK(reread == saved, "saved " + shown(text) + listing(editor));

    // The editor may remember labels it deleted; a fresh one knows only those
    // the program defines, and a jump to any other comes back with address 00.
    std::set<std::size_t> defined;
    for (const std::string& line : lines)
        if (const auto label = labelDefinedBy(line))
            defined.insert(static_cast<std::size_t>(*label));

    Editor reopened;
    reopened.load(reread);
    checkState(reopened, "reopened");
    FUZZ_CHECK(reopened.list().count() == saved.size(), listing(editor) + "\n  reopened:" + listing(reopened));
    bool equivalent = true;  // same lines, and nothing remembered that the program lacks
    for (std::size_t i = 0; i < saved.size(); ++i) {
        std::string back = reopened.list().line(i);
        std::string expected = saved[i];
        if (isJumpLine(expected)) {
            const double number = labelNumber(expected);
            const auto slot = LabelTable::slot(number);
            if (expected.size() < 9) {
                // The label number overlaps the address digits, so that each
                // resolution may read another one: only the rest must hold.
                back.replace(4, 2, "..");
                expected.replace(4, 2, "..");
                equivalent = false;
            } else if (!slot || !defined.contains(*slot)) {
                expected.replace(4, 2, "00");
                equivalent = equivalent && editor.labels().address(number) == 0;
            }
        }
        FUZZ_CHECK(back == expected, "line " + std::to_string(i) + " " + shown(back) + listing(editor)
                       + "\n  reopened:" + listing(reopened));
    }

    const Sent original = download('p', editor);
    const Sent again = download('p', reopened);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t fileSize = 0;
    while (fileSize < size && data[fileSize] != 0)
        ++fileSize;
    const std::string_view file(reinterpret_cast<const char*>(data), fileSize);

    Editor editor;
    const std::string text5 = editor.load(programFileLines(file));
    FUZZ_CHECK(text5 == " 1", text5);
    checkState(editor, "opened");

    const std::size_t commandsAt = fileSize < size ? fileSize + 1 : size;
    Input input(data + commandsAt, size - commandsAt);
    const auto table = commandTable();
    while (!input.empty()) {
        std::string step;
        switch (input.byte() % 8) {
        case 0: {
            const Command& command = table[input.byte() % kInstructions];
            const std::string box = boxText(input);
            step = std::string(command.button) + " " + shown(box);
            editor.instruction(command, box);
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
        case 4: {
            step = "New";
            const LabelBoxes boxes = editor.newProgram();
            FUZZ_CHECK(editor.list().count() == 0 && boxes.text5 == " 0" && boxes.text6 == " 1", step);
            break;
        }
        case 5: {
            const std::string box = boxText(input);
            step = "Label " + shown(box);
            const long long before = editor.labelNo();
            if (const auto shownNumber = editor.label(box))
                FUZZ_CHECK(*shownNumber == std::to_string(editor.labelNo()) && editor.labelNo() >= 1
                               && editor.labelNo() <= 90,
                           step);
            else
                FUZZ_CHECK(editor.labelNo() == before, step);
            break;
        }
        case 6: {
            const std::string box = boxText(input);
            step = "Rem " + shown(box);
            editor.remark(box);
            break;
        }
        case 7: {
            const char letter = input.byte() % 2 == 0 ? 'p' : 'e';
            step = std::string("download ") + letter;
            checkDownload(letter, editor);
            break;
        }
        }
        checkState(editor, step);
    }

    checkSaveAndOpen(editor);
    return 0;
}
