// The ports read straight from sysfs and udev's database: the same ports
// and facts as the serial port library gives, from a made-up system and
// from this one.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "port/portlister.h"
#include "port/sysfsportlister.h"
#include "support/tempdir.h"

using namespace nubric;
namespace fs = std::filesystem;

namespace {

std::vector<PortInfo> byDevice(std::vector<PortInfo> ports)
{
    std::sort(ports.begin(), ports.end(),
              [](const PortInfo& a, const PortInfo& b) { return a.device < b.device; });
    return ports;
}

// A system's ttys as sysfs shows them, its udev database and its /dev.
class MadeUpSystem {
public:
    MadeUpSystem()
    {
        fs::create_directories(ttys());
        fs::create_directories(m_root.path() / "udev");
        fs::create_directories(m_root.path() / "dev");
    }

    SysfsPortLister::Roots roots() const { return {ttys(), m_root.path() / "udev", m_root.path() / "dev"}; }

    // A tty with its device number; on a device driven by driver ("" for a
    // device without a driver, null for a tty on no device).
    void tty(const std::string& name, int minor, const char* driver)
    {
        const fs::path tty = ttys() / name;
        fs::create_directories(tty);
        m_root.write(fs::relative(tty / "uevent", m_root.path()).string(),
                     "MAJOR=188\nMINOR=" + std::to_string(minor) + "\nDEVNAME=" + name + "\n");
        m_root.write("dev/" + name, "");
        if (driver == nullptr)
            return;
        const fs::path device = m_root.path() / "devices" / name;
        fs::create_directories(device);
        fs::create_directory_symlink(device, tty / "device");
        if (*driver != '\0')
            fs::create_directory_symlink(m_root.path() / "drivers" / driver, device / "driver");
    }

    void udev(int minor, const std::string& properties) const
    {
        m_root.write("udev/c188:" + std::to_string(minor), properties);
    }

private:
    fs::path ttys() const { return m_root.path() / "class" / "tty"; }

    test::TempDir m_root;
};

TEST(SysfsPortLister, PortsAreTheTtysOnADeviceWithUdevsFacts)
{
    MadeUpSystem system;
    system.tty("ttyUSB0", 0, "cp210x");
    system.udev(0,
                "I:123\nE:ID_MODEL=CP2102_USB_to_UART_Bridge_Controller\nE:ID_VENDOR=Silicon_Labs\n"
                "E:ID_SERIAL_SHORT=0001\nE:ID_VENDOR_ID=10c4\nE:ID_MODEL_ID=ea60\nG:systemd\n");
    system.tty("ttyACM0", 1, "cdc_acm");
    system.udev(1, "E:ID_MODEL=Board\xE9\nE:ID_VENDOR_ID=zz\nE:ID_MODEL_ID=2341\n");
    system.tty("ttyS4", 2, "");  // on a device, no udev facts
    system.tty("ttyS0", 3, "serial8250");  // no UART answers: a plain file stands for the node
    system.tty("tty1", 4, nullptr);
    system.tty("ptmx", 5, nullptr);
    system.tty("rfcomm3", 6, nullptr);
    system.tty("rfcomm256", 7, nullptr);
    system.tty("rfcommx", 8, nullptr);
    system.tty("tnt0", 9, nullptr);
    system.tty("ttyGS0", 10, nullptr);
    system.udev(10, "E:ID_MODEL=never_read\n");
    system.tty("ttyUSB1", 11, "cp210x");
    system.udev(11, "E:ID_VENDOR_ID=10c40\nE:ID_MODEL_ID=ea60\n");  // five digits are no USB id

    const std::string dev = system.roots().devices.string() + "/";
    PortInfo usb{dev + "ttyUSB0", "CP2102 USB to UART Bridge Controller", "Silicon Labs", "0001", 0x10c4, 0xea60};
    PortInfo acm{dev + "ttyACM0", "Board\u00E9", "", "", std::nullopt, 0x2341};
    PortInfo plain{dev + "ttyS4", "", "", "", std::nullopt, std::nullopt};
    PortInfo overlong{dev + "ttyUSB1", "", "", "", std::nullopt, 0xea60};
    const auto bare = [&](const char* name) { return PortInfo{dev + name, "", "", "", std::nullopt, std::nullopt}; };
    EXPECT_EQ(byDevice(SysfsPortLister(system.roots()).ports()),
              byDevice({usb, acm, plain, overlong, bare("rfcomm3"), bare("tnt0"), bare("ttyGS0")}));
}

TEST(SysfsPortLister, ASystemWithoutTtysHasNoPorts)
{
    test::TempDir empty;
    EXPECT_TRUE(SysfsPortLister({empty.path() / "none", empty.path(), empty.path()}).ports().empty());
}

TEST(SysfsPortLister, GivesWhatTheSerialPortLibraryGivesOnThisSystem)
{
    EXPECT_EQ(byDevice(SysfsPortLister().ports()), byDevice(QtPortLister().ports()));
}

}  // namespace
