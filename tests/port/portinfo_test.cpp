/*
 * Checks the helpers that describe and order found ports, using hand-built PortInfo values.
 * likelyBoardsFirst sorts a list, isLikelyBoard decides which ports lead, and portSummary renders
 * one port as a line of text.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "port/portinfo.h"
#include "support/portinfos.h"

using namespace nubric;
using nubric::test::portInfo;

namespace {


std::vector<std::string> devices(const std::vector<PortInfo>& ports)
{
    std::vector<std::string> paths;
    for (const PortInfo& p : ports)
        paths.push_back(p.device);
    return paths;
}

}  // namespace

TEST(PortOrder, LikelyBoardsComeFirstAndNumbersInNumberOrder)
{
    const std::vector<PortInfo> present{
        portInfo("/dev/ttyS10"),
        portInfo("/dev/ttyS2"),
        portInfo("/dev/ttyUSB10", 0x1a86, 0x7523),
        portInfo("/dev/rfcomm0"),
        portInfo("/dev/ttyS0"),
        portInfo("/dev/ttyUSB2", 0x10c4, 0xea60),
        portInfo("/dev/ttyACM0", 0xcafe, 0x4001),
        portInfo("/dev/ttyAMA0"),
        portInfo("/dev/ttyXRUSB0", 0x04e2, 0x1410),  // a USB device under a driver's own name
        portInfo("/dev/ttyUSB02"),                   // no ids known; the name still tells
    };
    // The five likely boards, known by ids or by name, come ahead of the other five. Within each
    // group, names sort by the text before the trailing number and then by the number's value, so
    // ttyS2 precedes ttyS10, and ttyUSB02, equal in value to ttyUSB2, follows it.
    EXPECT_EQ(devices(likelyBoardsFirst(present)),
              (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyUSB02", "/dev/ttyUSB10",
                                        "/dev/ttyXRUSB0", "/dev/rfcomm0", "/dev/ttyAMA0", "/dev/ttyS0",
                                        "/dev/ttyS2", "/dev/ttyS10"}));
    EXPECT_TRUE(likelyBoardsFirst({}).empty());
}

TEST(PortOrder, SummaryNamesThePathDescriptionAndUsbIds)
{
    struct Case {
        const char* name;
        PortInfo port;
        const char* summary;
    };
    // The parentheses hold the description and the two ids, each only when present. A vendor id
    // without a product id is left out, and control bytes in a description appear as \xNN escapes.
    const Case cases[] = {
        {"all known", portInfo("/dev/ttyUSB0", 0x10c4, 0xea60, "CP2102 USB to UART Bridge Controller"),
         "/dev/ttyUSB0 (CP2102 USB to UART Bridge Controller, 10c4:ea60)"},
        {"ids only", portInfo("/dev/ttyACM0", 0xcafe, 0x4001), "/dev/ttyACM0 (cafe:4001)"},
        {"description only", portInfo("/dev/ttyAMA0", std::nullopt, std::nullopt, "PL011"), "/dev/ttyAMA0 (PL011)"},
        {"neither", portInfo("/dev/ttyS0"), "/dev/ttyS0"},
        {"vendor id alone", portInfo("/dev/ttyUSB1", 0x0403), "/dev/ttyUSB1"},
        {"a description with control characters", portInfo("/dev/ttyUSB3", 0x0403, 0x6001, "FT232R\r\n\x1B[1m"),
         "/dev/ttyUSB3 (FT232R\\x0D\\x0A\\x1B[1m, 0403:6001)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(portSummary(c.port), c.summary);
    }
}

TEST(PortOrder, LikelyBoardsAreUsbPortsByIdsOrByName)
{
    // The name alone makes ttyUSB and ttyACM ports likely boards. Known USB ids make even a ttyS
    // port one, while ttyS, ttyAMA and rfcomm names without ids are not.
    EXPECT_TRUE(isLikelyBoard(portInfo("/dev/ttyUSB3")));
    EXPECT_TRUE(isLikelyBoard(portInfo("/dev/ttyACM0")));
    EXPECT_TRUE(isLikelyBoard(portInfo("/dev/ttyS4", 0x10c4, 0xea60)));
    EXPECT_FALSE(isLikelyBoard(portInfo("/dev/ttyS0")));
    EXPECT_FALSE(isLikelyBoard(portInfo("/dev/ttyAMA0")));
    EXPECT_FALSE(isLikelyBoard(portInfo("/dev/rfcomm0")));
}
