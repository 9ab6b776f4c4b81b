// The facts of the running system: a fake /proc and /sys for what the test
// cannot make real, and a real pseudo-terminal held by another program and
// closed to an ordinary user for the rest.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QProcess>

#include <csignal>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "link/connection.h"
#include "port/devicelock.h"
#include "port/portdiagnosis.h"
#include "port/portsettings.h"
#include "port/qtserialport.h"
#include "port/systemportfacts.h"
#include "support/ordinaryuser.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"

using namespace nubric;
namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& file, const std::string& content)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// A program other than the test holding the device open, as another copy of
// the tool or a terminal program would.
class HeldPort {
public:
    explicit HeldPort(const std::string& device)
    {
        m_holder.start(QStringLiteral(NUBRIC_PORT_HOLDER), {QString::fromStdString(device)});
        if (m_holder.waitForStarted() && m_holder.waitForReadyRead(10000))
            m_answer = m_holder.readLine().trimmed().toStdString();
    }
    ~HeldPort()
    {
        m_holder.closeWriteChannel();
        if (!m_holder.waitForFinished(10000))
            m_holder.kill();
        m_holder.waitForFinished();
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    // "held", or why the holder could not open the device.
    const std::string& answer() const { return m_answer; }
    long pid() const { return static_cast<long>(m_holder.processId()); }

private:
    QProcess m_holder;
    std::string m_answer;
};

}  // namespace

TEST(SystemPortFacts, ReadsProcAndSysBelowItsRoot)
{
    test::TempDir root;
    const fs::path proc = root.path() / "proc";
    writeFile(proc / "100/comm", "ModemManager\n");
    writeFile(proc / "200/comm", "minicom\n");
    fs::create_directories(proc / "200/fd");
    fs::create_symlink("/dev/null", proc / "200/fd/0");
    fs::create_symlink("/dev/ttyACM0", proc / "200/fd/3");
    writeFile(proc / "300/comm", "bash\n");
    fs::create_directories(proc / "300/fd");
    fs::create_symlink("/dev/ttyACM1", proc / "300/fd/3");
    // socat, or a board stand-in, on the other end of pseudo-terminal 7:
    // it holds the device side as well, and competes with nobody for it.
    writeFile(proc / "400/comm", "socat\n");
    fs::create_directories(proc / "400/fd");
    fs::create_symlink("/dev/ptmx", proc / "400/fd/5");
    writeFile(proc / "400/fdinfo/5", "pos:\t0\nflags:\t02\nmnt_id:\t29\nino:\t5\ntty-index:\t7\n");
    fs::create_symlink("/dev/pts/7", proc / "400/fd/6");
    // A terminal program on pseudo-terminal 7 that owns the other end of another one.
    writeFile(proc / "500/comm", "minicom\n");
    fs::create_directories(proc / "500/fd");
    fs::create_symlink("/dev/pts/7", proc / "500/fd/3");
    fs::create_symlink("/dev/ptmx", proc / "500/fd/4");
    writeFile(proc / "500/fdinfo/4", "pos:\t0\nflags:\t02\ntty-index:\t17\n");
    writeFile(proc / "self/comm", "not a process folder\n");
    writeFile(proc / "cpuinfo", "");

    const fs::path usb = root.path() / "sys/bus/usb/devices";
    // A CH340 without a port: what brltty leaves behind.
    writeFile(usb / "1-1/idVendor", "1a86\n");
    writeFile(usb / "1-1/idProduct", "7523\n");
    writeFile(usb / "1-1/product", "USB Serial\n");
    fs::create_directories(usb / "1-1/1-1:1.0/driver");
    // A CP2102 with its port, and a board with its ACM port.
    writeFile(usb / "1-2/idVendor", "10c4\n");
    writeFile(usb / "1-2/idProduct", "ea60\n");
    fs::create_directories(usb / "1-2/1-2:1.0/ttyUSB0/tty/ttyUSB0");
    writeFile(usb / "1-3/idVendor", "0403\n");
    writeFile(usb / "1-3/idProduct", "6001\n");
    fs::create_directories(usb / "1-3/1-3:1.0/tty/ttyACM0");
    // A mouse: no serial adapter at all.
    writeFile(usb / "1-4/idVendor", "046d\n");
    writeFile(usb / "1-4/idProduct", "c077\n");
    writeFile(usb / "1-4:1.0/bInterfaceClass", "03\n");

    const SystemPortFacts facts(std::make_unique<FixedPortLister>(std::vector<PortInfo>{}), root.path());
    EXPECT_EQ(facts.modemManager(), (ProcessInfo{"ModemManager", 100}));
    const DeviceHolders holders = facts.holders("/dev/ttyACM0");
    EXPECT_EQ(holders.programs, (std::vector<ProcessInfo>{{"minicom", 200}}));
    EXPECT_TRUE(holders.allSeen);
    EXPECT_TRUE(facts.holders("/dev/ttyUSB7").programs.empty());
    EXPECT_EQ(facts.holders("/dev/pts/7").programs, (std::vector<ProcessInfo>{{"minicom", 500}}));
    EXPECT_EQ(facts.holders("/dev/pts/17").programs, (std::vector<ProcessInfo>{}));
    EXPECT_EQ(facts.adaptersWithoutPort(), (std::vector<UsbAdapter>{{0x1a86, 0x7523, "USB Serial"}}));

    EXPECT_FALSE(facts.brlttyInstalled());
    writeFile(root.path() / "usr/bin/brltty", "");
    EXPECT_TRUE(facts.brlttyInstalled());

    // Nothing there at all: no facts, and no failure.
    const SystemPortFacts empty(std::make_unique<FixedPortLister>(std::vector<PortInfo>{}),
                                root.path() / "nothing");
    EXPECT_FALSE(empty.modemManager());
    EXPECT_TRUE(empty.holders("/dev/ttyACM0").programs.empty());
    EXPECT_TRUE(empty.adaptersWithoutPort().empty());
    EXPECT_FALSE(empty.brlttyInstalled());
}

TEST(SystemPortFacts, OwnerAndGroupsOfThisLogin)
{
    test::PseudoTerminal board;
    const SystemPortFacts& facts = dynamic_cast<const SystemPortFacts&>(systemPortFacts());
    struct stat status {};
    ASSERT_EQ(::stat(board.slavePath().c_str(), &status), 0);
    const std::optional<DeviceOwner> owner = facts.owner(board.slavePath());
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->mode, status.st_mode);
    const group* deviceGroup = ::getgrgid(status.st_gid);
    EXPECT_EQ(owner->group, deviceGroup != nullptr ? deviceGroup->gr_name : std::to_string(status.st_gid));
    EXPECT_FALSE(facts.owner("/dev/nubric-no-such-tty"));

    const group* own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    const std::vector<std::string> login = facts.loginGroups();
    EXPECT_NE(std::find(login.begin(), login.end(), own->gr_name), login.end());
    EXPECT_FALSE(facts.memberGroups().empty());
}

TEST(SystemPortFacts, APortHeldByAnotherProgramNamesThatProgram)
{
    test::ensureCoreApplication();
    test::PseudoTerminal board;
    HeldPort holder(board.slavePath());
    ASSERT_EQ(holder.answer(), "held");

    // A program on the other end, as socat is, holding the device side as
    // well: it owns the board's end, and competes with nobody for the port.
    const pid_t otherEnd = ::fork();
    if (otherEnd == 0) {
        // Holds what it was given, the test's two ends, until it is killed.
        for (;;)
            ::pause();
    }
    ASSERT_GT(otherEnd, 0);
    struct Reaped {
        pid_t pid;
        ~Reaped()
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } reaped{otherEnd};

    // This test holds the device too (its end of the pseudo-terminal): not another program.
    const std::vector<ProcessInfo> expected{{"portholder", holder.pid()}};
    EXPECT_EQ(systemPortFacts().holders(board.slavePath()).programs, expected);
    test::TempDir dir;
    const fs::path byId = dir.path() / "usb-board-if00";
    fs::create_symlink(board.slavePath(), byId);
    EXPECT_EQ(systemPortFacts().holders(byId.string()).programs, expected);

    // Under either of its names the device is the one held: no second program writes to the board.
    for (const std::string& name : {board.slavePath(), byId.string()}) {
        SCOPED_TRACE(name);
        QtSerialPort port;
        const PortResult<void> opened = openBoardPort(port, boardSettings(dir.write("Nubric.ini", name + "\r\n")));
        ASSERT_FALSE(opened);
        EXPECT_EQ(portDiagnosis(opened.error(), systemPortFacts()), "held by another program: " + name + ", portholder (process "
                                    + std::to_string(holder.pid())
                                    + "): close it there, then click into the terminal box again.");
    }
}

TEST(SystemPortFacts, APortHeldThroughALinkIsHeldUnderItsOwnName)
{
    test::ensureCoreApplication();
    test::PseudoTerminal board;
    test::TempDir dir;
    const fs::path link = dir.path() / "board";
    fs::create_symlink(board.slavePath(), link);
    HeldPort holder(link.string());
    ASSERT_EQ(holder.answer(), "held");
    QtSerialPort port;
    const PortResult<void> opened = port.open(SerialSettings{board.slavePath()});
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, PortErrorKind::Busy);
    EXPECT_EQ(deviceLockFile(link.string()), deviceLockFile(board.slavePath()));
    EXPECT_TRUE(deviceLockFile(board.slavePath()).filename().string().starts_with("LCK..pts_"));
}

TEST(SystemPortFacts, ALockFileNamesItsProcessWhileThatRuns)
{
    test::TempDir root;
    const fs::path lockFile = deviceLockFile("/dev/ttyACM0", root.path());
    EXPECT_EQ(lockFile, fs::path());  // no lock folder there at all
    fs::create_directories(root.path() / "run/lock");
    const SystemPortFacts facts(std::make_unique<FixedPortLister>(std::vector<PortInfo>{}), root.path());
    EXPECT_EQ(deviceLockFile("/dev/ttyACM0", root.path()), root.path() / "run/lock/LCK..ttyACM0");
    EXPECT_FALSE(facts.lock("/dev/ttyACM0"));

    // The serial port library's lock, and the old kind with the number in ten columns.
    for (const char* content : {"4242\nminicom\nhost\n", "      4242\n"}) {
        SCOPED_TRACE(content);
        writeFile(root.path() / "run/lock/LCK..ttyACM0", content);
        fs::remove_all(root.path() / "proc");
        std::optional<DeviceLock> lock = facts.lock("/dev/ttyACM0");
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->file, (root.path() / "run/lock/LCK..ttyACM0").string());
        EXPECT_EQ(lock->pid, 4242);
        EXPECT_FALSE(lock->process);
        EXPECT_TRUE(lock->removableHere);  // the test's own file
        writeFile(root.path() / "proc/4242/comm", "minicom\n");
        lock = facts.lock("/dev/ttyACM0");
        ASSERT_TRUE(lock);
        EXPECT_EQ(lock->process, (ProcessInfo{"minicom", 4242}));
    }
    // An earlier folder that has the file is where the library looks.
    writeFile(root.path() / "var/lock/LCK..ttyACM0", "17\n");
    EXPECT_EQ(facts.lock("/dev/ttyACM0")->pid, 17);
    writeFile(root.path() / "var/lock/LCK..ttyACM0", "garbage\n");
    EXPECT_EQ(facts.lock("/dev/ttyACM0")->pid, 0);
}

TEST(SystemPortFacts, AStaleLockOfRootsSaysHowToRemoveIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can leave a lock an ordinary user cannot remove";
    test::ensureCoreApplication();
    test::PseudoTerminal board;
    const std::string device = board.slavePath();
    ASSERT_EQ(::chmod(device.c_str(), 0666), 0);
    // A process that has ended: a run with sudo killed before it removed its lock.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const fs::path lockFile = deviceLockFile(device);
    ASSERT_FALSE(lockFile.empty());
    writeFile(lockFile, std::to_string(gone) + "\nnubric\nhost\n");

    const std::string reason = test::asOrdinaryUser([&] {
        QtSerialPort port;
        const PortResult<void> opened = port.open(SerialSettings{device});
        return opened ? std::string("opened") : portDiagnosis(opened.error(), systemPortFacts(), DiagnosisFor::CommandLine);
    });
    fs::remove(lockFile);
    EXPECT_EQ(reason, "stale lock on " + device + ": the lock file " + lockFile.string() + " names process "
                          + std::to_string(gone) + ", which no longer runs, and belongs to root, so only root may "
                          "remove it: sudo rm " + lockFile.string() + ", then try again.");
}

TEST(SystemPortFacts, APortTheUserMayNotOpenGivesThePermissionDiagnosis)
{
    test::ensureCoreApplication();
    test::PseudoTerminal board;
    const std::string device = board.slavePath();
    const bool root = ::geteuid() == 0;
    // As on a computer with a board plugged in: the device belongs to dialout.
    const group* dialout = ::getgrnam("dialout");
    if (root && dialout != nullptr) {
        ASSERT_EQ(::chown(device.c_str(), 0, dialout->gr_gid), 0);
        ASSERT_EQ(::chmod(device.c_str(), 0660), 0);
    } else {
        ASSERT_EQ(::chmod(device.c_str(), 0), 0);
    }

    const std::string reason = test::asOrdinaryUser([&] {
        QtSerialPort port;
        const PortResult<void> opened = port.open(SerialSettings{device});
        if (opened)
            return std::string("opened");
        const DeviceHolders holders = systemPortFacts().holders(device);
        return portDiagnosis(opened.error(), systemPortFacts()) + (holders.allSeen ? "" : " [unseen]");
    });
    ASSERT_TRUE(reason.starts_with("permission denied on " + device)) << reason;
    if (root && dialout != nullptr) {
        EXPECT_EQ(reason, "permission denied on " + device
                              + ": it belongs to group dialout (crw-rw----) and you are not a member. Join the "
                                "group (sudo usermod -aG dialout $USER), then log out and in again. [unseen]");
    }
}
