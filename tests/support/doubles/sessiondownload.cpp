/*
 * Runs a download through a real BoardSession against a FakeBoard that takes no time over its
 * pauses, and pumps Qt events until the send ends or a minute passes. It then gathers the bytes
 * the board got, the box's text and reason, and whether that text begins with the jump error.
 */
#include "doubles/sessiondownload.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <memory>
#include <string>

#include "common/clock.h"
#include "doubles/fakeboard.h"
#include "doubles/fedportfacts.h"
#include "doubles/stringtextbox.h"
#include "session/boardsession.h"
#include "session/downloadlog.h"

namespace nubric {

namespace {

constexpr int kSendDeadlineMs = 60'000;

}  // namespace

SessionDownload downloadThroughSession(Destination destination, const Editor& editor,
                                       const std::filesystem::path& settingsFile)
{
    FakeBoard board;
    board.takeNoTime();
    StringTextBox box;
    SessionDownload done;
    bool ended = true;
    {
        BoardSession session(board.maker(), std::make_unique<FedPortFacts>(), box, settingsFile, steadyClock());
        session.download(destination, editor);
        // A send that never ends is said as such, instead of holding the test for ever.
        const QDeadlineTimer deadline(kSendDeadlineMs);
        // Its ticks wake WaitForMoreEvents every 100 ms, so the deadline is checked even when no
        // other event comes.
        QTimer wake;
        wake.start(100);
        while (session.sending() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ended = !session.sending();
    }
    // The braces above have already ended the session, so the board and box are read only after it
    // has gone.
    done.stream = board.sent();
    done.log = box.text();
    // A send still running at the deadline gets a reason of its own, "the send did not end within
    // 60 s", in place of the box's reason.
    done.reason = ended ? box.reason() : "the send did not end within " + std::to_string(kSendDeadlineMs / 1000) + " s";
    done.refused = done.log.starts_with(DownloadLog::kJumpError);
    return done;
}

}  // namespace nubric
