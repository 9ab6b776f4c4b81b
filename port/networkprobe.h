#pragma once

#include <memory>
#include <optional>

#include <QObject>

#include "port/networkopening.h"
#include "port/porterror.h"
#include "port/serialsettings.h"

class QSocketNotifier;
class QTimer;

namespace nubric {

// Whether a port server takes a connection at a network port's name again
// and, over RFC 2217, sets the line: the opening a network port makes, run on
// this thread's event loop so that it never holds the thread, whatever the
// name service or the network do, and ended by the same deadline. Once the
// server took it, the connection is ended as a port's close ends it, and the
// answer comes once the server has let the board go, so that a port opened
// next is not turned away as a second client.
class NetworkProbe final : public QObject {
    Q_OBJECT

public:
    // line.device must be a network port's name.
    explicit NetworkProbe(const SerialSettings& line, QObject* parent = nullptr);
    ~NetworkProbe() override;
    NetworkProbe(const NetworkProbe&) = delete;
    NetworkProbe& operator=(const NetworkProbe&) = delete;

    bool finished() const { return m_finished; }
    // Once finished: why the server was not there; nothing when it was.
    const std::optional<PortError>& failure() const { return m_failure; }

signals:
    // Once, when finished.
    void answered();

private:
    void drive();
    void hangUp(int socket);
    void hungUp();
    void finish();
    void watch(const NetworkOpening::Wait& next);
    void unwatch();

    std::unique_ptr<NetworkOpening> m_opening;
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_writable;
    QTimer* m_timer = nullptr;
    int m_socket = -1;
    bool m_finished = false;
    std::optional<PortError> m_failure;
};

}  // namespace nubric
