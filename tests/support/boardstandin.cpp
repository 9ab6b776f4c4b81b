// A board stand-in for trying the terminal and the plot without a board: a
// pseudo-terminal that prints a number and byte 13 at a steady pace, as a
// board program "A = AD0 / Print A / Delay" in a loop would.
//
//   board_standin <sine|ramp|pair> <settings-file> [numbers-per-second] [seconds]
//
// Writes the device path into the settings file (Nubric.ini), then prints
// until the time is up (default: until stopped). The sine swings between 0
// and 255 once every four seconds; the ramp climbs 0..255 and starts again;
// a pair prints two values in turn, as "Print A / Print B" in a loop: the
// sine, then the ramp, each at half the pace.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <thread>

#include "support/pseudoterminal.h"

int main(int argc, char* argv[])
{
    const std::string_view mode = argc > 1 ? std::string_view(argv[1]) : std::string_view();
    if (argc < 3 || (mode != "sine" && mode != "ramp" && mode != "pair")) {
        std::fprintf(stderr, "usage: %s <sine|ramp|pair> <settings-file> [numbers-per-second] [seconds]\n", argv[0]);
        return 2;
    }
    const double rate = argc > 3 ? std::max(1.0, std::atof(argv[3])) : 50.0;
    const double seconds = argc > 4 ? std::atof(argv[4]) : 0.0;

    nubric::test::PseudoTerminal board;
    std::ofstream(argv[2]) << board.slavePath() << "\r\n";
    std::printf("printing a %s on %s, %g numbers a second\n", argv[1], board.slavePath().c_str(), rate);
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    const auto period = std::chrono::duration<double>(1.0 / rate);
    for (long n = 0;; ++n) {
        const double t = static_cast<double>(n) / rate;
        if (seconds > 0 && t >= seconds)
            break;
        const bool sine = mode == "sine" || (mode == "pair" && n % 2 == 0);
        const long step = mode == "pair" ? n / 2 : n;
        const long value = sine ? std::lround(127.5 + 127.5 * std::sin(2 * std::numbers::pi * t / 4))
                                : step % 256;
        board.write(std::to_string(value) + "\r");
        std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(period * (n + 1)));
    }
    return 0;
}
