#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nubric {

class Breakpoints;
class ModelRunner;
class ProgramDocument;

// The window's program on the board model: what the model window's Run and
// Step send it, which line the model stands at, and the breakpoints of the
// lines as the model's addresses. While the program in the window is not the
// one the model got (edited since it was sent), the lines say nothing of the
// model: the next Run sends it afresh.
class ModelProgram final : public QObject {
    Q_OBJECT

public:
    // Follows the three from now on; they must outlive it.
    ModelProgram(const ProgramDocument& document, const Breakpoints& breakpoints, ModelRunner& runner,
                 QObject* parent = nullptr);
    ~ModelProgram() override;

    // Goes on with the program the model holds, or first sends it the
    // window's, with "p" as Run sends a board, when it holds none to go on
    // with (none yet, ended, stopped) or the window's was edited since. Why
    // nothing could be sent, when so (single-byte).
    std::optional<std::string> run();
    // One instruction; a program sent for it stays before its first.
    std::optional<std::string> step();
    // Whether Run and Step send the window's program before they go on.
    bool needsSending() const;

    // Whether the window's program differs from the one the model holds.
    bool edited() const { return m_edited; }
    // The line (from 0) the model stands at: the next to run, or where it
    // ended or stopped. Nothing while edited, before a program, or where no
    // line is.
    std::optional<std::size_t> currentLine() const { return m_current; }
    // The line of an address while the lines hold; nothing otherwise.
    std::optional<std::size_t> lineOf(std::size_t address) const;
    // "line 5", or "address 3" where no line says which.
    std::string place(std::size_t address) const;
    // What the model does now, in a sentence (single-byte).
    std::string statusText() const;

signals:
    // The line the model stands at, or whether the program was edited, changed.
    void changed();

private:
    std::optional<std::string> send();
    // The window's program read anew, after an edit.
    void readProgram();
    // Whether the lines still say where the model is, and where.
    void follow();
    void giveBreakpoints();

    const ProgramDocument& m_document;
    const Breakpoints& m_breakpoints;
    ModelRunner& m_runner;
    // The code words a Run would send, and the line each comes from.
    std::vector<std::uint16_t> m_codes;
    std::vector<std::size_t> m_lines;
    bool m_edited = false;
    std::set<std::size_t> m_given;  // the addresses the model was given breakpoints at
    std::optional<std::size_t> m_current;
};

}  // namespace nubric
