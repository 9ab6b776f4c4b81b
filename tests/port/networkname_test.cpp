#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "port/networkname.h"
#include "port/porterror.h"
#include "port/portsettings.h"

using namespace nubric;

TEST(NetworkNameTest, ReadsEveryFormOfHostAndRefusesWhatNamesNone)
{
    // An empty written field means the name is refused, and the problem field is then looked for
    // within the reason.
    struct Case {
        std::string item;
        std::string written;  // as the tool writes the name; empty: none
        std::string problem;  // a part of why it names none
    };
    // A scheme in capitals is written back in lowercase, an IPv6 address in brackets is kept with
    // its zone, and a port number outside 1 to 65535 is refused, even when it has more digits than
    // fit in a 64-bit integer.
    const std::vector<Case> cases{
        {"rfc2217://lab1:2001", "rfc2217://lab1:2001", ""},
        {"RFC2217://lab1.school.example:2001", "rfc2217://lab1.school.example:2001", ""},
        {"socket://192.168.1.20:7000", "socket://192.168.1.20:7000", ""},
        {"socket://[::1]:65535", "socket://[::1]:65535", ""},
        {"rfc2217://[fe80::1%eth0]:1", "rfc2217://[fe80::1%eth0]:1", ""},
        {"rfc2217://lab1", "", "no port number after the host: write it as rfc2217://lab1:2001"},
        {"rfc2217://lab1:", "", "no port number"},
        {"rfc2217://:2001", "", "no host"},
        {"rfc2217://lab1:0", "", "outside 1 to 65535"},
        {"rfc2217://lab1:65536", "", "outside 1 to 65535"},
        {"rfc2217://lab1:99999999999999999999", "", "outside 1 to 65535"},
        {"rfc2217://lab1:2001/x", "", "more after its port number"},
        {"socket://::1:2001", "", "without brackets: write it as [::1]"},
        {"socket://[::1:2001", "", "does not close"},
        {"socket://[lab1]:2001", "", "no IPv6 address in its brackets"},
        {"socket://999.1.1.1:2001", "", "no IPv4 address"},
        {"socket://lab 1:2001", "", "no host name or address"},
        {"socket://lab..1:2001", "", "no host name or address"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.item);
        const std::variant<NetworkName, std::string> parsed = parseNetworkName(row.item);
        const PortResult<std::string> device = portDevice(row.item);
        // A name with written text must be accepted by both readers.
        if (!row.written.empty()) {
            ASSERT_TRUE(std::holds_alternative<NetworkName>(parsed)) << std::get<std::string>(parsed);
            EXPECT_EQ(networkNameText(std::get<NetworkName>(parsed)), row.written);
            ASSERT_TRUE(device);
            EXPECT_EQ(device.value(), row.written);
            // Reading the written text again gives the same name.
            EXPECT_EQ(networkName(device.value()), std::get<NetworkName>(parsed));
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
            // The problem is found as a part of the reason, not matched whole.
            EXPECT_NE(std::get<std::string>(parsed).find(row.problem), std::string::npos)
                << std::get<std::string>(parsed);
            ASSERT_FALSE(device);
            // What the user reads says what is wrong with the name itself.
            EXPECT_NE(portErrorText(device.error()).find(row.problem), std::string::npos)
                << portErrorText(device.error());
        }
    }
}
