/*
 * Tests the client side of the telnet COM port option: take() is fed the server's bytes in
 * whatever reads they arrive, keeps the board's data apart from telnet commands, queues any
 * replies for takeReplies(), and records what was granted, acknowledged or suspended. Most tests
 * first call greeting() and then feed kServerGreeting, so that the COM port option and binary mode
 * are agreed before the bytes under test. Static helpers build the requests sent to the server,
 * and the tests compare them with byte strings built by bytes() and answer().
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "port/telnetcomport.h"

using namespace nubric;

namespace {

// Each int is narrowed to one char, so 255 becomes the byte 0xFF. This lets command bytes be
// written as numbers beside ordinary characters.
std::string bytes(std::initializer_list<int> values)
{
    std::string text;
    for (const int value : values)
        text.push_back(static_cast<char>(value));
    return text;
}

// Command values from the telnet standard; kComPort is the option under which the serial line
// settings are negotiated.
constexpr int kIac = 255;
constexpr int kWill = 251;
constexpr int kWont = 252;
constexpr int kDo = 253;
constexpr int kDont = 254;
constexpr int kSb = 250;
constexpr int kSe = 240;
constexpr int kComPort = 44;

// What ser2net says when a client connects to a telnet(rfc2217) port.
const std::string kServerGreeting = bytes({kIac, kWill, 3, kIac, kDo, 3, kIac, kWill, 1, kIac, kDont, 1, kIac, kDo, 0,
                                           kIac, kWill, 0, kIac, kDo, kComPort});

// Wraps a COM port subnegotiation as IAC SB option command, then the value, then IAC SE. For
// example, answer(2, {8}) gives FF FA 2C 02 08 FF F0.
std::string answer(int command, std::string value)
{
    return bytes({kIac, kSb, kComPort, command}) + value + bytes({kIac, kSe});
}

}  // namespace

TEST(TelnetComPortTest, AgreesWithTheServerAndReadsItsAnswersToTheLine)
{
    TelnetComPort telnet;
    const std::string greeting = telnet.greeting();
    // The client's own greeting must offer WILL for the COM port option, or the server would never
    // take line settings.
    EXPECT_NE(greeting.find(bytes({kIac, kWill, kComPort})), std::string::npos);
    EXPECT_EQ(telnet.comPort(), TelnetComPort::Grant::Asked);

    std::string data;
    telnet.take(kServerGreeting, data);
    EXPECT_EQ(telnet.comPort(), TelnetComPort::Grant::Granted);
    EXPECT_TRUE(data.empty());
    // Only the echo it offered is declined; what both asked for needs no word.
    EXPECT_EQ(telnet.takeReplies(), bytes({kIac, kDont, 1}));
    // What is on already is not answered again: no endless loop.
    telnet.take(bytes({kIac, kDo, kComPort, kIac, kWill, 0, kIac, kDont, 1}), data);
    EXPECT_EQ(telnet.takeReplies(), "");

    SerialSettings line;  // the board's 9600 8N2
    const std::string request = TelnetComPort::lineRequest(line);
    // The speed goes as four big-endian bytes, 9600 = 0x00002580, and each setting is its own
    // subnegotiation with commands 1 to 4.
    EXPECT_EQ(request, answer(1, bytes({0, 0, 0x25, 0x80})) + answer(2, bytes({8})) + answer(3, bytes({1}))
                           + answer(4, bytes({2})));
    EXPECT_FALSE(telnet.acknowledgedLine());
    // The server's answers, one of them split across two reads.
    const std::string answers = answer(101, bytes({0, 0, 0x25, 0x80})) + answer(102, bytes({8}))
        + answer(103, bytes({1})) + answer(104, bytes({2}));
    // The first answer is 10 bytes long, so a cut at 9 ends the read on the IAC of its closing IAC
    // SE. The parser must keep that half command until the next read.
    telnet.take(answers.substr(0, 9), data);
    telnet.take(answers.substr(9), data);
    ASSERT_TRUE(telnet.acknowledgedLine());
    EXPECT_EQ(*telnet.acknowledgedLine(), TelnetComPort::lineCodes(line));
    EXPECT_EQ(TelnetComPort::lineCodesText(*telnet.acknowledgedLine()), "9600 N 8 2");
    EXPECT_TRUE(data.empty());

    // DTR and RTS share command 5 and differ only in the value byte.
    EXPECT_EQ(TelnetComPort::dtrRequest(true), answer(5, bytes({8})));
    EXPECT_EQ(TelnetComPort::rtsRequest(true), answer(5, bytes({11})));
}

TEST(TelnetComPortTest, TheBoardsBytesPassUnchangedAmongTheServersCommands)
{
    // cuts are absolute offsets into received at which one read ends and the next begins.
    struct Case {
        std::string name;
        std::string received;  // from the server, in the reads it came in
        std::vector<std::size_t> cuts;
        std::string data;      // the board's bytes among it
    };
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte.push_back(static_cast<char>(byte));
    // With binary mode agreed, every byte goes through as it is except 255, which must travel
    // doubled (IAC IAC).
    const std::string everyByteEscaped = everyByte.substr(0, 255) + bytes({kIac, kIac});
    const std::vector<Case> cases{
        {"digits and CR", "12\r34\r", {}, "12\r34\r"},
        {"every byte, 255 doubled", everyByteEscaped, {}, everyByte},
        {"255 doubled across two reads", bytes({'1', kIac}) + bytes({kIac, '2'}), {2}, bytes({'1', kIac, '2'})},
        {"a notice between the digits", "1" + answer(107, bytes({0x30})) + "2", {3}, "12"},
        {"no operation and a command cut at its start", bytes({'5', kIac, 241, kIac}) + bytes({kWont, 99, '6'}),
         {4}, "56"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TelnetComPort telnet;
        telnet.greeting();
        std::string data;
        telnet.take(kServerGreeting, data);
        std::size_t at = 0;
        for (const std::size_t cut : row.cuts) {
            // With cuts {2}, the case "255 doubled across two reads" takes "1\xFF", then "\xFF2".
            // The lone IAC at the end of the first read has to wait for the second.
            telnet.take(std::string_view(row.received).substr(at, cut - at), data);
            at = cut;
        }
        telnet.take(std::string_view(row.received).substr(at), data);
        EXPECT_EQ(data, row.data);
    }

    TelnetComPort telnet;
    telnet.greeting();
    std::string ignored;
    telnet.take(kServerGreeting, ignored);
    // Outgoing data is escaped the same way, so one 255 becomes two.
    EXPECT_EQ(telnet.escaped(everyByte), everyByteEscaped);
}

TEST(TelnetComPortTest, AServerWithoutTheComPortOptionOrBinaryModeIsTakenAsItIs)
{
    TelnetComPort telnet;
    telnet.greeting();
    std::string data;
    // It declines all: the COM port option and binary transmission both ways.
    telnet.take(bytes({kIac, kDont, kComPort, kIac, kDont, 0, kIac, kWont, 0}), data);
    EXPECT_EQ(telnet.comPort(), TelnetComPort::Grant::Refused);
    EXPECT_EQ(telnet.takeReplies(), "");
    // Without binary mode a carriage return travels as CR NUL, both ways.
    EXPECT_EQ(telnet.escaped(" 5\r"), bytes({' ', '5', '\r', 0}));
    // Incoming CR NUL goes back to a single CR in the data.
    telnet.take(bytes({'7', '\r', 0, '8'}), data);
    EXPECT_EQ(data, "7\r8");
}

TEST(TelnetComPortTest, TheServerHoldsTheClientBackAndLetsItGoOn)
{
    TelnetComPort telnet;
    std::string data;
    // Command 108 with an empty value suspends the client and 109 resumes it. Neither needs a
    // greeting first.
    telnet.take(answer(108, ""), data);
    EXPECT_TRUE(telnet.suspended());
    telnet.take(answer(109, ""), data);
    EXPECT_FALSE(telnet.suspended());
}
