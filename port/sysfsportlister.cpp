#include "port/sysfsportlister.h"

#include <QString>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "port/systemfile.h"

namespace nubric {

namespace {

using Properties = std::map<std::string, std::string, std::less<>>;

// KEY=VALUE lines, each after the prefix given (none in a uevent file, "E:"
// in udev's database); a file that cannot be read has none.
Properties readProperties(const std::filesystem::path& file, std::string_view prefix)
{
    Properties properties;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(prefix))
            continue;
        const std::string_view entry = std::string_view(line).substr(prefix.size());
        if (const std::size_t equals = entry.find('='); equals != std::string_view::npos)
            properties.emplace(entry.substr(0, equals), entry.substr(equals + 1));
    }
    return properties;
}

std::string valueOf(const Properties& properties, std::string_view key)
{
    const auto found = properties.find(key);
    return found == properties.end() ? std::string() : found->second;
}

// Text as the library makes it of udev's bytes: each byte a Latin-1 character.
QString latin1(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The ttys that sit on no device yet are ports: Bluetooth RFCOMM (rfcomm0
// to rfcomm255), null-modem pairs and the serial side of a USB gadget.
bool isPortWithoutDevice(std::string_view name)
{
    if (name.starts_with("tnt") || name.starts_with("ttyGS"))
        return true;
    if (!name.starts_with("rfcomm"))
        return false;
    bool ok = false;
    const int number = latin1(std::string(name.substr(6))).toInt(&ok);
    return ok && number >= 0 && number <= 255;
}

// The serial8250 driver makes ttys for UARTs that may not be there: a port
// only where one answers with a known type.
bool uartAnswers(const std::filesystem::path& node)
{
    const int fd = ::open(node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd == -1)
        return false;
    serial_struct serial{};
    const bool known = ::ioctl(fd, TIOCGSERIAL, &serial) != -1 && serial.type != PORT_UNKNOWN;
    ::close(fd);
    return known;
}

}  // namespace

std::vector<PortInfo> SysfsPortLister::ports() const
{
    std::vector<PortInfo> ports;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(m_roots.ttys, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path tty = entry->path();
        const std::string name = tty.filename().string();
        std::error_code ignored;
        const bool onDevice = std::filesystem::exists(tty / "device", ignored);
        if (!onDevice && !isPortWithoutDevice(name))
            continue;
        const Properties event = readProperties(tty / "uevent", "");
        const std::string node = valueOf(event, "DEVNAME");
        if (node.empty())
            continue;
        const std::filesystem::path path = m_roots.devices / node;
        if (onDevice) {
            const std::filesystem::path driver = std::filesystem::read_symlink(tty / "device" / "driver", ignored);
            if (driver.filename() == "serial8250" && !uartAnswers(path))
                continue;
        }
        PortInfo port;
        port.device = latin1(path.string()).toStdString();
        if (onDevice) {
            // Named after the character device's numbers, as "c188:0".
            std::string record = "c";
            record.append(valueOf(event, "MAJOR")).append(":").append(valueOf(event, "MINOR"));
            const Properties udev = readProperties(m_roots.udevData / record, "E:");
            port.description = latin1(valueOf(udev, "ID_MODEL")).replace(u'_', u' ').toStdString();
            port.manufacturer = latin1(valueOf(udev, "ID_VENDOR")).replace(u'_', u' ').toStdString();
            port.serialNumber = latin1(valueOf(udev, "ID_SERIAL_SHORT")).toStdString();
            port.vendorId = usbIdOf(valueOf(udev, "ID_VENDOR_ID"));
            port.productId = usbIdOf(valueOf(udev, "ID_MODEL_ID"));
        }
        ports.push_back(std::move(port));
    }
    return ports;
}

}  // namespace nubric
