// The terminal driven as the window's session drives it: ticks while its
// polling is on, bytes from the board as they are read, text the user types
// or edits in the box, clicks into the box, a board that goes away, ports
// that will not open, and downloads taking the port in between.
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
// or the terminal (an edit's unchanged beginning and end keep theirs, what it
// put in is the user's), so that it can tell an Enter typed from a line break
// the terminal made: each Enter typed is answered at the next tick, with the
// text typed on its line, and nothing else is. What the user typed and has
// not sent survives every clear of the box, and the box's limit.
//
// It also reads the numbers in the bytes the terminal is given: the listener
// must hear exactly these, in order, at once, with the session of the port's
// latest opening. And it watches what
// the terminal writes into the box: at each tick everything received (digits,
// the blanks of a byte 13 with a line break maybe, notes of skipped numbers)
// until a third line break holds it still, and nothing while it holds still. Every number the box closes must be the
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

#include "board/downloadplan.h"
#include "doubles/manualclock.h"
#include "doubles/stringtextbox.h"
#include "editor/editor.h"
#include "fuzz/check.h"
#include "fuzz/harness.h"
#include "link/terminal.h"
#include "session/downloadlog.h"

using namespace nubric;
using nubric::fuzz::Context;
using nubric::fuzz::Input;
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

// What goes to the board in one tick: answers, each a blank, the value 0-255
// in decimal, byte 13.
void checkAnswers(std::string_view sent, const Context& context)
{
    while (!sent.empty()) {
        const std::size_t end = sent.find('\r');
        FUZZ_CHECK(end != std::string_view::npos && end >= 2 && sent.front() == ' ', context());
        const std::string digits(sent.substr(1, end - 1));
        FUZZ_CHECK(digits.size() <= 3 && digits.find_first_not_of("0123456789") == std::string::npos
                       && (digits[0] != '0' || digits.size() == 1) && std::stoi(digits) <= 255,
                   context());
        sent.remove_prefix(end + 1);
    }
}

constexpr double kTickSeconds = 0.01;
// Little enough that an input of a kilobyte fills the box's queue and a few
// hundred ticks empty it; two long numbers still reach the box's limit.
constexpr std::size_t kQueueLimit = 512;

// What the terminal did to its text: the whole text set, or text appended.
struct Change {
    bool replaced = false;
    std::string text;
    // A replacement that started the box afresh (not a cut to its limit).
    bool restart = false;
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
    Session() : m_terminal(m_clock, kQueueLimit)
    {
        QObject::connect(&m_terminal, &Terminal::numberRead, [this](const Point& point) { m_heard.push_back(point); });
        QObject::connect(&m_terminal, &Terminal::sendToBoard, [this](const std::string& bytes) { m_sent += bytes; });
        QObject::connect(&m_terminal, &Terminal::textReset,
                         [this](const std::string& text) { m_changes.push_back({true, text}); });
        QObject::connect(&m_terminal, &Terminal::textAppended,
                         [this](const std::string& text) { m_changes.push_back({false, text}); });
    }

    void tick()
    {
        // The window's timer runs only while the terminal polls.
        if (!m_terminal.polling())
            return;
        const std::string before = text();
        const std::string writersBefore = m_writers;
        const std::size_t sentBefore = m_terminal.sentLen();
        const bool wasPaused = m_terminal.paused();
        m_clock.advance(kTickSeconds);
        m_sent.clear();
        m_terminal.tick();
        const std::string after = text();
        const bool pauseEnded = wasPaused && !m_terminal.paused() && m_terminal.active();
        const auto context = [&] { return "tick: box " + shown(before) + " became " + shown(after)
            + ", sent " + shown(m_sent) + ", written by " + writersBefore; };
        terminalWrote(before, sentBefore, context);
        FUZZ_CHECK(m_writers.size() == after.size(), context() + ", then " + m_writers);

        // What the terminal shows is cut to the box's limit (what the user
        // typed stays beyond it); otherwise the box only shrinks.
        const std::size_t things = watchBox(wasPaused && !pauseEnded, context);
        if (things > 0)
            FUZZ_CHECK(m_writers.find('t', Terminal::kBoxLimit) == std::string::npos, context());
        else
            FUZZ_CHECK(after.size() <= before.size(), context());
        FUZZ_CHECK(m_terminal.queued() <= kQueueLimit, context());
        checkAnswers(m_sent, context);
        const std::size_t sentLen = m_terminal.sentLen();
        FUZZ_CHECK(sentLen <= after.size(), context());
        if (!m_sent.empty())
            FUZZ_CHECK(sentLen > 0 && after[sentLen - 1] == '\n' && m_writers[sentLen - 1] == 'u',
                       context() + ", then " + m_writers);
        // Every Enter typed is answered at the tick, and everything received
        // shown, unless the box holds still.
        if (m_terminal.active() && !m_terminal.paused()) {
            FUZZ_CHECK(wasPaused || m_terminal.queued() == 0, context());
            for (std::size_t i = sentLen; i < after.size(); ++i)
                FUZZ_CHECK(after[i] != '\n' || m_writers[i] != 'u', context() + ", then " + m_writers);
        }

        FUZZ_CHECK(m_terminal.wrapCount() >= 0 && m_terminal.wrapCount() <= Terminal::kWrapsBeforePause,
                   context());
        FUZZ_CHECK(m_terminal.idleTicks() >= 0 && m_terminal.idleTicks() <= Terminal::kIdleParked, context());
        FUZZ_CHECK(m_terminal.column() >= 0, context());
    }

    // The user types at the end of the box, or replaces all of it.
    void type(const std::string& typed) { edit(text() + typed); }
    void retype(const std::string& typed) { edit(typed); }

    // The click, and the connect it makes unless the port is open, as the
    // window's session makes them.
    void click()
    {
        m_sent.clear();
        if (!m_started)
            m_origin = m_clock.seconds();
        m_started = true;
        m_terminal.start();
        if (!m_connected) {
            if (m_failing) {
                m_terminal.setText("COM ERROR");
            } else {
                m_terminal.opened();
                m_connected = true;
                if (std::exchange(m_opened, true))
                    ++m_session;
            }
        }
        m_writers.assign(text().size(), 't');
        FUZZ_CHECK(m_terminal.active() && m_terminal.polling() && m_terminal.sentLen() == 0, "start");
        FUZZ_CHECK(text().empty() || text() == "COM ERROR", "start: " + shown(text()));
        FUZZ_CHECK(m_sent.empty(), "start sent " + shown(m_sent));
        watchBox(false, [] { return std::string("start"); });
    }

    // The port goes away: the terminal lets it go, and the box says so.
    void loseDevice()
    {
        if (!m_connected)
            return;
        m_connected = false;
        m_terminal.release();
        m_terminal.setText("COM ERROR");
        FUZZ_CHECK(!m_terminal.active() && !m_terminal.polling() && m_terminal.queued() == 0, "lost");
        forgetReceived();
        m_changes.clear();
        m_writers.assign(text().size(), 't');
    }

    void toggleFailure() { m_failing = !m_failing; }

    // Run, as the session runs it: the terminal lets the port go, and the
    // box shows the log of the send (the stream itself is fuzz_program's).
    void download()
    {
        static const DownloadPlan plan = [] {
            Editor editor;
            BoxTexts boxes;
            editor.load({"0x0101  A = 1", "0x4900  End "}, boxes);
            return planDownload(Destination::Run, editor);
        }();
        m_connected = false;
        m_terminal.release();
        if (m_failing) {
            m_terminal.setText("COM ERROR");
        } else {
            StringTextBox reasons;
            DownloadLog log(m_terminal, reasons, plan);
            log.opened();
            log.sent(1);
            log.sent(2);
        }
        forgetReceived();
        m_changes.clear();
        m_writers.assign(text().size(), 't');
        const auto context = [&] { return "download: box " + shown(text()); };
        FUZZ_CHECK(!m_terminal.active() && !m_terminal.polling() && m_terminal.queued() == 0, context());
        FUZZ_CHECK(text() == (m_failing ? "COM ERROR" : "    p 2 257 18688"), context());
    }

    // Bytes the board sends: read as they come while the port is open, lost otherwise.
    void fromBoard(const std::string& bytes)
    {
        if (!m_connected)
            return;
        m_heard.clear();
        m_terminal.receive(bytes, m_clock.seconds());
        checkNumbers(bytes);
    }

private:
    // The numbers in the bytes read, against what the listener heard; each
    // waits to be shown or skipped in the box.
    void checkNumbers(const std::string& read)
    {
        std::vector<std::string> expected;
        for (const char c : read) {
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
    std::size_t watchBox(bool held, const Context& context)
    {
        std::size_t shownThings = 0;
        std::string lastThing;
        for (const Change& change : std::exchange(m_changes, {})) {
            const auto where = [&] { return context() + ", wrote " + shown(change.text); };
            if (change.replaced) {
                // Started afresh, or a lost port (a cut to the limit shows nothing new).
                if (change.restart || change.text.empty() || change.text == "COM ERROR")
                    cutNumberInShow(where);
                continue;
            }
            const std::string& text = change.text;
            if (text == "\r\n") {
                FUZZ_CHECK(m_shownDigits.empty() && lastThing == "  ", where());
                lastThing = text;
                continue;
            }
            ++shownThings;
            lastThing = text;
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
        FUZZ_CHECK(!(held && shownThings > 0),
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

    // The box as the user left it: what lies between the unchanged
    // beginning and end is the user's.
    void edit(const std::string& edited)
    {
        const std::string& old = text();
        const std::size_t shorter = std::min(old.size(), edited.size());
        std::size_t same = 0;
        while (same < shorter && old[same] == edited[same])
            ++same;
        std::size_t sameEnd = 0;
        while (sameEnd < shorter - same && old[old.size() - 1 - sameEnd] == edited[edited.size() - 1 - sameEnd])
            ++sameEnd;
        m_writers = m_writers.substr(0, same) + std::string(edited.size() - same - sameEnd, 'u')
            + m_writers.substr(old.size() - sameEnd);
        m_terminal.edited(edited);
    }

    // A tick adds to the end of the box, cuts it to its limit, or starts it
    // afresh with what the user typed and had not sent, and nothing else:
    // replayed change by change, marking the restarts for watchBox.
    void terminalWrote(const std::string& before, std::size_t sentBefore, const Context& context)
    {
        std::string model = before;
        for (Change& change : m_changes) {
            if (!change.replaced) {
                model += change.text;
                m_writers.append(change.text.size(), 't');
                continue;
            }
            std::string unsent;
            for (std::size_t i = std::min(sentBefore, model.size()); i < model.size(); ++i) {
                if (m_writers[i] == 'u')
                    unsent += model[i];
            }
            std::string cut = model.substr(0, Terminal::kBoxLimit);
            std::string cutWriters = m_writers.substr(0, Terminal::kBoxLimit);
            for (std::size_t i = Terminal::kBoxLimit; i < model.size(); ++i) {
                if (m_writers[i] == 'u') {
                    cut += model[i];
                    cutWriters += 'u';
                }
            }
            if (model.size() > Terminal::kBoxLimit && change.text == cut) {
                m_writers = cutWriters;
            } else {
                FUZZ_CHECK(change.text == unsent, context() + ": restarted as " + shown(change.text) + ", not "
                                                      + shown(unsent));
                change.restart = true;
                m_writers.assign(unsent.size(), 'u');
            }
            model = change.text;
        }
        FUZZ_CHECK(model == text(), context());
    }

    const std::string& text() const { return m_terminal.text(); }

    ManualClock m_clock;
    Terminal m_terminal;
    std::vector<Point> m_heard;
    std::string m_sent;
    std::vector<Change> m_changes;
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
    bool m_connected = false;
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
