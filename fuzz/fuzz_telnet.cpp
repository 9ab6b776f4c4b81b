// The Telnet COM port option's reader on any bytes a server sends: it never
// fails; what it reads does not depend on where the reads were cut; what it
// answers is whole option answers only; and the board's bytes it escapes
// are read back as they were, in binary mode or not.
//
// Input: a byte saying whether the server grants binary mode, a length byte
// and that many bytes of the board's (at most 255), then the server's bytes,
// each read cut where a cut byte (every 16th) says.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "fuzz/harness.h"
#include "port/telnetcomport.h"

using namespace nubric;
using nubric::fuzz::Input;
using nubric::fuzz::shown;

namespace {

constexpr std::size_t kMaxData = 256;
constexpr std::uint8_t kIac = TelnetComPort::kIac;
constexpr std::uint8_t kWill = 251;
constexpr std::uint8_t kDont = 254;

std::string bytes(std::initializer_list<std::uint8_t> values)
{
    std::string text;
    for (const std::uint8_t value : values)
        text.push_back(static_cast<char>(value));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(data, size);
    const bool binary = (input.byte() & 1) == 0;
    const std::string board = input.bytes(kMaxData);
    std::string server;
    std::vector<std::size_t> cuts;
    while (!input.empty()) {
        const auto byte = static_cast<char>(input.byte());
        if (server.size() % 16 == 15)
            cuts.push_back(server.size() - static_cast<std::uint8_t>(byte) % 16);
        server += byte;
    }

    // The same bytes whole and in reads cut anywhere read the same.
    TelnetComPort whole;
    whole.greeting();
    std::string wholeData;
    whole.take(server, wholeData);
    TelnetComPort cut;
    cut.greeting();
    std::string cutData;
    std::size_t at = 0;
    for (const std::size_t end : cuts) {
        cut.take(std::string_view(server).substr(at, end - at), cutData);
        at = end;
    }
    cut.take(std::string_view(server).substr(at), cutData);
    const auto context = [&] { return "server " + shown(server); };
    FUZZ_CHECK(cutData == wholeData, context());
    FUZZ_CHECK(cut.comPort() == whole.comPort() && cut.suspended() == whole.suspended(), context());
    FUZZ_CHECK(cut.acknowledgedLine() == whole.acknowledgedLine(), context());
    const std::string replies = whole.takeReplies();
    FUZZ_CHECK(replies == cut.takeReplies(), context());
    FUZZ_CHECK(replies.size() % 3 == 0, context());
    for (std::size_t i = 0; i < replies.size(); i += 3) {
        const auto verb = static_cast<std::uint8_t>(replies[i + 1]);
        FUZZ_CHECK(static_cast<std::uint8_t>(replies[i]) == kIac && verb >= kWill && verb <= kDont, context());
    }

    // The board's bytes, escaped as they go and read as they come.
    TelnetComPort link;
    link.greeting();
    std::string ignored;
    link.take(binary ? bytes({kIac, 253, 0, kIac, 251, 0}) : bytes({kIac, 254, 0, kIac, 252, 0}), ignored);
    std::string read;
    link.take(link.escaped(board), read);
    FUZZ_CHECK(read == board, "board " + shown(board) + " read as " + shown(read));
    return 0;
}
