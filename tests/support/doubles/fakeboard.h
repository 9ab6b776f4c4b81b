#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "port/porterror.h"
#include "port/portmaker.h"

namespace nubric {

// A board behind ports made on any thread, for what talks to the board from
// threads of its own (the terminal's channel, the sends). Every port its
// maker makes reaches this one board, as every opening of a device reaches
// the same board. It records each call of its ports in order with the thread
// it came on ("open /dev/ttyS2 9600 N 8 2", "setDtr 1", "sendText  5",
// "delay 2", "close"; the reading calls are left out), takes its pauses for
// real, hands what it prints to the port open then, telling that port on its
// own thread, and can fail opens, vanish, or stall: a stalled board takes
// nothing, and a send waits for it, as on a real device, until the stall
// deadline or an interrupt. Everything here may be called from any thread.
class FakeBoard {
public:
    FakeBoard();
    ~FakeBoard();
    FakeBoard(const FakeBoard&) = delete;
    FakeBoard& operator=(const FakeBoard&) = delete;

    // Makes ports that reach this board; it must outlive them.
    PortMaker maker();

    // Bytes the board prints: the port open now gets them (none does while closed).
    void print(std::string_view bytes);
    // Every open from now on fails with this error; none lets them succeed again.
    void failOpens(std::optional<PortError> error);
    // The open port's device goes away: the port closes and reports it once.
    void vanish();
    // Every open from now on succeeds, and the device hangs up at once (a
    // board half plugged in); false ends it.
    void hangUpAtOpen(bool hangUp = true);
    // The board takes nothing from now on (or again, with false).
    void stall(bool stalled = true);
    // Pauses are recorded and not taken, for sends many times over (fuzzing).
    void takeNoTime();
    // Runs on the opening port's thread inside every open, before it succeeds.
    void onOpen(std::function<void()> hook);

    bool isOpen() const;
    // Every byte the board took, in order.
    std::string sent() const;
    std::vector<std::string> actions() const;
    // The opens among the actions.
    std::vector<std::string> opens() const;
    // How many calls came on that thread.
    std::size_t callsOn(std::thread::id thread) const;
    // A send waits on the stalled board now.
    bool blocked() const;
    void clearRecord();

    // What the board and its ports share.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace nubric
