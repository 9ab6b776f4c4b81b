// The terminal driven as the window drives it: ticks while its polling is on,
// bytes from the board, text the user types or edits in the box, clicks into
// the box, a board that goes away, ports that will not open, and downloads
// taking the port in between.
//
// Input: one byte per event (the byte modulo 8), some followed by arguments:
//   0      one tick                 1 n    n ticks (0-255)
//   2 t    the board sends t        3 t    the board prints t as digits, then 13
//   4 t    the user types t         5 t    the user replaces the whole box text by t
//   6 k    by k modulo 4: click into the box, lose the device, make opening
//          fail or work again, download a two-instruction program
//   7 t    the user types t and Enter
// A text t is a length byte (modulo 64) and that many bytes; CR or LF typed
// is Enter, which the box keeps as CR LF.
//
// Beside the box the harness keeps who wrote each of its characters, the user
// or the terminal, so that it can tell an Enter typed from a line break the
// terminal made: only the first may be answered.
//
// It also keeps the bytes still in the port and reads the numbers in those the
// terminal takes on a tick: the listener must hear exactly these, in order, at
// once, with the session of the port's latest opening. And it watches what
// the terminal writes into the box: one thing a tick at most (a digit, the
// blanks of a byte 13 with a line break maybe, a note of skipped numbers),
// none while the box holds still. Every number the box closes must be the
// oldest one printed and neither shown nor skipped yet; a note must count
// exactly those skipped since; a restart may cut the number in show, whose
// rest then never shows. So the box shows only numbers the board printed,
// and loses none without saying so.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <stdlib.h>

#include "doubles/fedportfacts.h"
#include "doubles/manualclock.h"
#include "doubles/recordingserialport.h"
#include "doubles/stringtextbox.h"
#include "editor/editor.h"
#include "fuzz/check.h"
#include "fuzz/harness.h"
#include "common/clock.h"
#include "link/download.h"
#include "port/portfacts.h"
#include "link/terminal.h"

using namespace nubric;
using nubric::fuzz::Context;
using nubric::fuzz::Input;
using nubric::fuzz::settingsFile;
using nubric::fuzz::shown;

namespace {

constexpr std::size_t kMaxText = 64;

// Typed text as the box holds it: every Enter is CR LF.
std::string typed(Input& input)
{
    std::string t;
    for (const char c : input.bytes(kMaxText)) {
        if (c == '\r' || c == '\n')
            t += "\r\n";
        else
            t += c;
    }
    return t;
}

bool called(const RecordingSerialPort& port, std::string_view call)
{
    for (const std::string& c : port.calls())
        if (c.starts_with(call))
            return true;
    return false;
}

// What goes to the board in one tick: nothing, or one answer: a blank, the
// value 0-255 in decimal, byte 13.
void checkAnswer(const std::string& sent, const Context& context)
{
    if (sent.empty())
        return;
    FUZZ_CHECK(sent.size() >= 3 && sent.front() == ' ' && sent.back() == '\r', context());
    const std::string digits = sent.substr(1, sent.size() - 2);
    FUZZ_CHECK(digits.size() <= 3 && digits.find_first_not_of("0123456789") == std::string::npos
                   && (digits[0] != '0' || digits.size() == 1) && std::stoi(digits) <= 255,
               context());
}

std::size_t count(const RecordingSerialPort& port, std::string_view call)
{
    std::size_t n = 0;
    for (const std::string& c : port.calls())
        n += c == call ? 1 : 0;
    return n;
}

constexpr double kTickSeconds = 0.01;
// Little enough that an input of a kilobyte fills the box's queue and a few
// hundred ticks empty it; two long numbers still reach the box's limit.
constexpr std::size_t kQueueLimit = 512;

// The box, keeping for the harness what was done to it since it last looked.
class WatchedBox final : public TextBox {
public:
    struct Change {
        bool replaced = false;  // the whole text set, else appended
        std::string text;
    };

    std::string text() const override { return m_box.text(); }
    void setText(std::string text) override
    {
        m_changes.push_back({true, text});
        m_box.setText(std::move(text));
    }
    void append(std::string_view text) override
    {
        m_changes.push_back({false, std::string(text)});
        m_box.append(text);
    }
    void showReason(std::string_view reason) override { m_box.showReason(reason); }
    const std::string& reason() const { return m_box.reason(); }

    std::vector<Change> takeChanges() { return std::exchange(m_changes, {}); }

private:
    StringTextBox m_box;
    std::vector<Change> m_changes;
};

// The count in a note of skipped numbers as the terminal writes it (with the
// line end, and one before when the line had begun); none if it is no such note.
std::optional<std::uint64_t> noteCount(std::string_view text)
{
    if (text.starts_with("\r\n"))
        text.remove_prefix(2);
    if (!text.starts_with('['))
        return std::nullopt;
    std::uint64_t count = 0;
    for (std::size_t i = 1; i < text.size() && text[i] != ' '; ++i) {
        if (text[i] == ',')
            continue;
        if (text[i] < '0' || text[i] > '9' || count > (std::numeric_limits<std::uint64_t>::max() - 9) / 10)
            return std::nullopt;
        count = count * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    if (count == 0 || text != Terminal::skippedNote(count) + "\r\n")
        return std::nullopt;
    return count;
}

// A number as the board printed it: its digits, and how many bytes came
// before its byte 13.
struct Printed {
    std::string digits;
    std::size_t bytes = 0;
};

class Session {
public:
    Session() : m_terminal(m_port, m_box, settingsFile(), m_facts, m_clock, kQueueLimit)
    {
        m_terminal.setNumberListener([this](const Point& point) { m_heard.push_back(point); });
    }

    void tick()
    {
        // The window's timer runs only while the terminal polls.
        if (!m_terminal.polling())
            return;
        const std::string before = m_box.text();
        const bool wasActive = m_terminal.active();
        const bool wasPaused = m_terminal.paused();
        m_clock.advance(kTickSeconds);
        m_port.clearRecord();
        m_terminal.tick();
        const std::string after = m_box.text();
        const std::size_t read = count(m_port, "readByte");
        noteOpening();
        checkNumbers(read);
        const bool pauseEnded = wasPaused && !m_terminal.paused() && m_terminal.active();
        if (pauseEnded)
            this->pauseEnded(before, after);
        else
            terminalWrote(before, after);
        const auto context = [&] { return "tick: box " + shown(before) + " became " + shown(after)
            + ", sent " + shown(m_port.sent()); };

        if (wasActive && m_lostPending) {
            FUZZ_CHECK(!m_terminal.active() && !m_terminal.polling() && after == "COM ERROR"
                           && m_box.reason().starts_with("device disconnected") && m_port.sent().empty(),
                       context());
            FUZZ_CHECK(m_terminal.queued() == 0, context());
            m_lostPending = false;
            forgetReceived();
            m_box.takeChanges();
            forgetOpened();
            return;
        }
        // What the terminal shows is cut to the box's limit; otherwise the box only shrinks.
        const std::size_t things = watchBox(wasPaused && !pauseEnded, pauseEnded, context);
        if (things > 0)
            FUZZ_CHECK(after.size() <= Terminal::kBoxLimit, context());
        else
            FUZZ_CHECK(after.size() <= before.size(), context());
        FUZZ_CHECK(m_terminal.queued() <= kQueueLimit, context());
        checkAnswer(m_port.sent(), context);
        if (!m_port.sent().empty())
            FUZZ_CHECK(after.ends_with("\r\n") && m_writers.ends_with("uu")
                           && m_terminal.sentLen() == after.size(),
                       context() + ", written by " + m_writers);

        FUZZ_CHECK(m_terminal.wrapCount() >= 0 && m_terminal.wrapCount() <= Terminal::kWrapsBeforePause,
                   context());
        FUZZ_CHECK(m_terminal.idleTicks() >= 0 && m_terminal.idleTicks() <= Terminal::kIdleParked, context());
        FUZZ_CHECK(m_terminal.column() >= 0, context());
        forgetOpened();
    }

    // The user types at the end of the box, or replaces all of it.
    void type(const std::string& text)
    {
        m_box.append(text);
        m_writers.append(text.size(), 'u');
        m_box.takeChanges();
    }
    void retype(const std::string& text)
    {
        m_box.setText(text);
        m_writers.assign(text.size(), 'u');
        m_box.takeChanges();
    }

    void click()
    {
        m_port.clearRecord();
        if (!m_started)
            m_origin = m_clock.seconds();
        m_started = true;
        m_terminal.start();
        noteOpening();
        m_writers.assign(m_box.text().size(), 't');
        FUZZ_CHECK(m_terminal.active() && m_terminal.polling() && m_terminal.sentLen() == 0,
                   "start");
        FUZZ_CHECK(m_box.text().empty() || m_box.text() == "COM ERROR", "start: " + shown(m_box.text()));
        FUZZ_CHECK(m_port.sent().empty(), "start sent " + shown(m_port.sent()));
        watchBox(false, false, [] { return std::string("start"); });
        forgetOpened();
    }

    void loseDevice()
    {
        if (m_port.isOpen())
            m_lostPending = true;
        m_port.loseDevice();
    }

    void toggleFailure()
    {
        m_failing = !m_failing;
        m_port.failOpens(m_failing ? std::optional<PortError>(PortError{PortErrorKind::Busy, "/dev/ttyS0"})
                                   : std::nullopt);
    }

    void download()
    {
        static const Editor program = [] {
            Editor editor;
            BoxTexts boxes;
            editor.load({"0x0101  A = 1", "0x4900  End "}, boxes);
            return editor;
        }();
        m_port.clearRecord();
        Download(m_port, m_terminal, m_box, settingsFile(), m_facts).run(Destination::Run, program);
        forgetReceived();
        m_box.takeChanges();
        m_writers.assign(m_box.text().size(), 't');
        const auto context = [&] { return "download sent " + shown(m_port.sent()) + ", box " + shown(m_box.text()); };
        FUZZ_CHECK(!m_terminal.active() && !m_terminal.polling() && !m_port.isOpen()
                       && m_terminal.queued() == 0,
                   context());
        if (m_failing)
            FUZZ_CHECK(m_port.sent().empty() && m_box.text() == "COM ERROR", context());
        else
            FUZZ_CHECK(m_port.sent() == "p 2 257 18688" && m_box.text() == "    p 2 257 18688", context());
        forgetOpened();
    }

    // Bytes the board sends; they wait in the port until the terminal reads them.
    void fromBoard(const std::string& bytes)
    {
        m_port.queueFromBoard(bytes);
        m_inPort += bytes;
    }

private:
    // The numbers in the bytes read this tick, against what the listener heard;
    // each waits to be shown or skipped in the box.
    void checkNumbers(std::size_t read)
    {
        FUZZ_CHECK(read <= m_inPort.size(), "read more than the board sent");
        std::vector<std::string> expected;
        for (const char c : m_inPort.substr(0, read)) {
            if (c != '\r') {
                ++m_arriving.bytes;
                if (c >= '0' && c <= '9')
                    m_arriving.digits += c;
                continue;
            }
            if (!m_arriving.digits.empty()) {
                expected.push_back(m_arriving.digits);
                if (!std::exchange(m_arrivingAccounted, false))
                    m_waiting.push_back(m_arriving);
            }
            m_arriving = {};
        }
        m_inPort.erase(0, read);
        const auto context = [&] { return "heard " + std::to_string(m_heard.size()) + " numbers, expected "
            + std::to_string(expected.size()); };
        FUZZ_CHECK(m_heard.size() == expected.size(), context());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Digits beyond the largest double give the largest double.
            const double value = std::min(std::strtod(expected[i].c_str(), nullptr),
                                          std::numeric_limits<double>::max());
            const double heard = m_heard[i].value;
            // Up to 15 digits a double holds the number exactly; beyond, close enough.
            const std::size_t significant = expected[i].size() - std::min(expected[i].find_first_not_of('0'),
                                                                            expected[i].size());
            if (significant <= 15)
                FUZZ_CHECK(heard == value, context() + ": " + expected[i]);
            else
                FUZZ_CHECK(heard >= value * (1 - 1e-9) && heard <= value * (1 + 1e-9), context() + ": " + expected[i]);
            FUZZ_CHECK(m_heard[i].time == m_clock.seconds() - m_origin, context());
            FUZZ_CHECK(m_heard[i].session == m_session, context() + ", session " + std::to_string(m_heard[i].session)
                                                            + " not " + std::to_string(m_session));
        }
        m_heard.clear();
    }

    // The number the box shows digits of: the oldest printed and neither shown
    // nor skipped, or the one arriving; none when that was accounted for.
    const Printed* numberInShow() const
    {
        if (!m_waiting.empty())
            return &m_waiting.front();
        return m_arrivingAccounted ? nullptr : &m_arriving;
    }

    // The number in show goes without being shown whole: what was shown of it
    // must be its beginning.
    void cutNumberInShow(const Context& context)
    {
        if (m_shownDigits.empty())
            return;
        const Printed* number = numberInShow();
        FUZZ_CHECK(number != nullptr && number->digits.starts_with(m_shownDigits),
                   context() + ": cut " + m_shownDigits + " of " + (number ? number->digits : std::string("none")));
        if (!m_waiting.empty())
            m_waiting.pop_front();
        else
            m_arrivingAccounted = true;
        m_shownDigits.clear();
    }

    // What the terminal wrote into the box, against the numbers printed: the
    // number of things it showed.
    std::size_t watchBox(bool held, bool pauseEnded, const Context& context)
    {
        std::size_t shownThings = 0;
        for (const WatchedBox::Change& change : m_box.takeChanges()) {
            const auto where = [&] { return context() + ", wrote " + shown(change.text); };
            if (change.replaced) {
                // Emptied by a restart or a lost port (a cut to the limit shows nothing new).
                if (change.text.empty() || change.text == "COM ERROR")
                    cutNumberInShow(where);
                continue;
            }
            // What the user typed while the box held still, put back.
            if (pauseEnded)
                continue;
            const std::string& text = change.text;
            if (text == "\r\n") {
                FUZZ_CHECK(m_shownDigits.empty() && shownThings == 1, where());
                continue;
            }
            ++shownThings;
            if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') {
                m_shownDigits += text;
                const Printed* number = numberInShow();
                FUZZ_CHECK(number != nullptr && number->digits.starts_with(m_shownDigits),
                           where() + ": shown " + m_shownDigits + " of "
                               + (number ? number->digits : std::string("none")));
            } else if (text == "  ") {
                if (!m_shownDigits.empty()) {
                    FUZZ_CHECK(!m_waiting.empty() && m_waiting.front().digits == m_shownDigits,
                               where() + ": closed " + m_shownDigits + " before it was printed");
                    m_waiting.pop_front();
                    m_shownDigits.clear();
                }
            } else if (const std::optional<std::uint64_t> skipped = noteCount(text)) {
                // Where the numbers would have been: those printed since, and
                // the one arriving if any of it came. Only a number longer
                // than the queue counts where the box stopped in it.
                const Printed* first = numberInShow();
                FUZZ_CHECK(m_shownDigits.empty()
                               || (first != nullptr && first->digits.starts_with(m_shownDigits)
                                   && first->bytes >= kQueueLimit),
                           where() + ": cut " + m_shownDigits + " of "
                               + (first ? first->digits : std::string("none")));
                const bool arrivingCounts = !m_arrivingAccounted && !m_arriving.digits.empty();
                FUZZ_CHECK(*skipped == m_waiting.size() + (arrivingCounts ? 1 : 0),
                           where() + ": " + std::to_string(m_waiting.size()) + " waiting"
                               + (arrivingCounts ? " and one arriving" : ""));
                m_waiting.clear();
                m_arrivingAccounted = m_arrivingAccounted || arrivingCounts;
                m_shownDigits.clear();
            } else {
                FUZZ_CHECK(false, where() + ": neither a digit, the blanks of a 13, nor a note");
            }
        }
        FUZZ_CHECK(shownThings <= 1 && !(held && shownThings > 0),
                   context() + ": " + std::to_string(shownThings) + " things shown");
        return shownThings;
    }

    // What the terminal received goes with the port.
    void forgetReceived()
    {
        m_arriving = {};
        m_arrivingAccounted = false;
        m_waiting.clear();
        m_shownDigits.clear();
    }

    // A tick adds to the end of the box, cuts it short, or starts it afresh.
    // At the end of a pause the box starts afresh with what the user typed
    // meanwhile, and nothing else.
    void pauseEnded(const std::string& before, const std::string& after)
    {
        FUZZ_CHECK(before.ends_with(after) && m_writers.size() == before.size(),
                   "pause ended: box " + shown(before) + " became " + shown(after));
        const std::string typedMeanwhile = m_writers.substr(before.size() - after.size());
        FUZZ_CHECK(typedMeanwhile.find('t') == std::string::npos,
                   "pause ended keeping " + shown(after) + ", written by " + typedMeanwhile);
        m_writers = typedMeanwhile;
    }

    void terminalWrote(const std::string& before, const std::string& after)
    {
        if (after.starts_with(before))
            m_writers.append(after.size() - before.size(), 't');
        else if (before.starts_with(after))
            m_writers.resize(after.size());
        else
            m_writers.assign(after.size(), 't');
    }

    // Every opening of the port after the first is a new session.
    void noteOpening()
    {
        if (called(m_port, "open ") && m_port.isOpen() && std::exchange(m_opened, true))
            ++m_session;
    }

    // Opening the port again clears a loss not yet seen.
    void forgetOpened()
    {
        if (called(m_port, "open "))
            m_lostPending = false;
        m_port.clearRecord();
    }

    // Fed, so that every failure is explained alike and without a look at the system.
    FedPortFacts m_facts;
    RecordingSerialPort m_port;
    WatchedBox m_box;
    ManualClock m_clock;
    Terminal m_terminal;
    std::vector<Point> m_heard;
    std::string m_inPort;
    // The number being printed, and whether the box has had its say on it
    // already (cut or counted).
    Printed m_arriving;
    bool m_arrivingAccounted = false;
    // Numbers printed and neither shown nor skipped yet, oldest first; the
    // digits of the first the box has shown so far.
    std::deque<Printed> m_waiting;
    std::string m_shownDigits;
    double m_origin = 0;
    bool m_started = false;
    bool m_opened = false;
    std::uint32_t m_session = 0;
    std::string m_writers;  // 'u' or 't' for each character of the box
    bool m_lostPending = false;
    bool m_failing = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Session session;
    Input input(data, size);
    while (!input.empty()) {
        switch (input.byte() % 8) {
        case 0:
            session.tick();
            break;
        case 1:
            for (std::size_t n = input.byte(); n > 0; --n)
                session.tick();
            break;
        case 2:
            session.fromBoard(input.bytes(kMaxText));
            break;
        case 3: {
            std::string number;
            for (const char c : input.bytes(kMaxText))
                number += static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
            session.fromBoard(number + '\r');
            break;
        }
        case 4:
            session.type(typed(input));
            break;
        case 5:
            session.retype(typed(input));
            break;
        case 6:
            switch (input.byte() % 4) {
            case 0:
                session.click();
                break;
            case 1:
                session.loseDevice();
                break;
            case 2:
                session.toggleFailure();
                break;
            case 3:
                session.download();
                break;
            }
            break;
        case 7:
            session.type(typed(input) + "\r\n");
            break;
        }
    }
    return 0;
}
