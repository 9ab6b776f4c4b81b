#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <QObject>
#include <QTimer>

#include "port/porterror.h"
#include "port/portidentity.h"
#include "port/portpresence.h"

namespace nubric {

// Watches for the board the user chose to come back after its port
// vanished: at the same path, or, for a USB adapter, the same adapter under
// another path (the same serial number, or the same ids in the same USB
// port). Never proposes a port the user did not choose: a port without USB
// facts counts as back once its path leads to another device than the one
// lost, or went away and came again. A pseudo-terminal's number goes to
// whichever program asks next, so a pseudo-terminal counts as back that way
// only under a link the user named that was removed and made again (a board
// stand-in started anew, whatever number the kernel gave it); a bare
// /dev/pts/N, or a link left leading nowhere meanwhile, is never taken.
// Costs nothing while the port is open; while waiting it looks every
// kLookInterval at the chosen path, and lists the serial devices only after
// a device came or went. A port on another computer (rfc2217://, socket://)
// is back when the server takes the connection and sets the line again: each
// look proposes it, and the opening after it decides.
class BoardReturn final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kLookInterval{250};

    // Whether a lost port is one to wait for: only a board that vanished
    // comes back; one that stalled is the user's to look at.
    static bool awaits(const PortError& loss) { return loss.kind == PortErrorKind::Disconnected; }
    // Whether a failed reopening is worth saying, once per kind: one the
    // person can mend is (another client on the server, a name no longer
    // known), one of a device or server not ready yet is not.
    static bool worthSaying(PortErrorKind kind)
    {
        return kind == PortErrorKind::PermissionDenied || kind == PortErrorKind::Busy
            || kind == PortErrorKind::Refused || kind == PortErrorKind::HostNotFound;
    }

    // The presence must outlive the watch.
    explicit BoardReturn(const PortPresence& presence, QObject* parent = nullptr);

    // The port the user chose is open under path: what it is is read now,
    // once, and kept for the watch. Stops a watch.
    void chose(const std::string& path);
    // The chosen port vanished: looks for it every kLookInterval from now
    // on, emitting back() each time it is there, until reopened() or stop().
    void lost();
    // The board is open again at path (as back() gave it): the watch ends,
    // the chosen port stays as it was.
    void reopened(const std::string& path);
    // No more watching (the user closed the terminal or chose another port).
    void stop();

    bool watching() const { return m_waiting; }
    const PortIdentity& chosen() const { return m_chosen; }

    // One look while waiting: the path to open when the board is back, else
    // nothing. The timer calls it; a caller that runs no event loop calls it
    // itself, every kLookInterval.
    std::optional<std::string> look();

signals:
    // The board is back at path (the chosen path, or the adapter's new one).
    void back(const QString& path);

private:
    // Whether the device at the chosen path, which has no USB facts, is a new one.
    bool cameAnew(const PortIdentity& there) const;

    const PortPresence& m_presence;
    PortIdentity m_chosen;
    // The device last open, links followed: what was lost.
    std::string m_openDevice;
    QTimer m_timer;
    bool m_waiting = false;
    // Whether the chosen path was seen without a device since the loss.
    bool m_seenGone = false;
    // Whether the chosen path, a link, was seen removed since the loss.
    bool m_linkRemoved = false;
    // The device stamp of the last listing; nothing before the first of a wait.
    std::optional<std::uint64_t> m_listedStamp;
    // The chosen adapter's path in the last listing.
    std::optional<std::string> m_listedPath;
};

}  // namespace nubric
