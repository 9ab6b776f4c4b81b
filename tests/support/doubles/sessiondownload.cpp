#include "doubles/sessiondownload.h"

#include <QCoreApplication>
#include <memory>

#include "common/clock.h"
#include "doubles/fakeboard.h"
#include "doubles/fedportfacts.h"
#include "doubles/stringtextbox.h"
#include "session/boardsession.h"
#include "session/downloadlog.h"

namespace nubric {

SessionDownload downloadThroughSession(Destination destination, const Editor& editor,
                                       const std::filesystem::path& settingsFile)
{
    FakeBoard board;
    board.takeNoTime();
    StringTextBox box;
    SessionDownload done;
    {
        BoardSession session(board.maker(), std::make_unique<FedPortFacts>(), box, settingsFile, steadyClock());
        session.download(destination, editor);
        while (session.sending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    done.stream = board.sent();
    done.log = box.text();
    done.reason = box.reason();
    done.refused = done.log.starts_with(DownloadLog::kJumpError);
    return done;
}

}  // namespace nubric
