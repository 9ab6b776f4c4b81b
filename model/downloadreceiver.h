#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/downloadplan.h"

namespace nubric {

// Takes a download stream byte by byte as the board does and checks each:
// after the command letter a blank and the count, then each code word after a
// blank, all in decimal, as planDownload's plan goes out. Nothing marks the
// end of the last code word: it ends when the line goes quiet (the sender
// pauses or closes the port). Anything else fails the download, saying what
// came where.
class DownloadReceiver {
public:
    // The board's addresses are one byte: it holds this many instructions.
    static constexpr std::size_t kMaxCount = 256;
    static constexpr std::uint32_t kMaxCodeWord = 0xFFFF;

    enum class Progress { Receiving, Complete, Failed };

    // A command letter came: a new download begins, whatever came before.
    void begin(Destination destination);
    // The next byte after the letter; Receiving until the download is complete or failed.
    Progress take(std::uint8_t byte);
    // The line went quiet: a number under way is complete.
    Progress quiet();
    // Forgets a download under way (the board was reset).
    void cancel() { m_phase = Phase::Off; }

    // Between begin and the download complete or failed.
    bool receiving() const { return m_phase != Phase::Off; }
    Destination destination() const { return m_destination; }
    // The count, once it is read.
    std::optional<std::size_t> count() const { return m_count; }
    const std::vector<std::uint16_t>& codeWords() const { return m_words; }
    // What was wrong, once the download failed.
    const std::string& failure() const { return m_failure; }

private:
    enum class Phase {
        Off,     // no download under way
        Blank,   // the blank before a number comes next
        Digits,  // the digits of a number, m_digits of them so far
    };

    Progress finishNumber(bool endedByBlank);
    Progress fail(std::string what);
    std::string where() const;

    Phase m_phase = Phase::Off;
    Destination m_destination = Destination::Run;
    std::optional<std::size_t> m_count;
    std::vector<std::uint16_t> m_words;
    std::uint32_t m_value = 0;
    std::size_t m_digits = 0;
    std::string m_failure;
};

// A received byte as a message names it: "\"x\"", "a blank", "byte 13", "byte 0x00".
std::string receivedByteText(std::uint8_t byte);

}  // namespace nubric
