/*
 * Turns command-line results into JSON: text becomes a value that reads null when empty, an error
 * ending becomes one object, and a document goes to standard output through writeOut.
 */
#include "cli/jsontext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "cli/console.h"

namespace nubric {

namespace {

// ModelStopped and LimitReached share the values 1 and 3 with PortFailed and CannotSend, so they
// come out as portFailed and cannotSend.
std::string_view endingKind(ExitCode code)
{
    switch (code) {
    case ExitCode::Success:
        return "none";
    case ExitCode::PortFailed:
        return "portFailed";
    case ExitCode::Usage:
        return "usage";
    case ExitCode::CannotSend:
        return "cannotSend";
    case ExitCode::HungUp:
    case ExitCode::Interrupted:
    case ExitCode::Terminated:
        return "stopped";
    }
    return "usage";
}

}  // namespace

QJsonValue jsonText(std::string_view utf8)
{
    if (utf8.empty())
        return QJsonValue(QJsonValue::Null);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QByteArray commandErrorJson(ExitCode code, std::string_view message)
{
    // The message passes through shownText first, so it is printable and on one line; an empty
    // message becomes null.
    return QJsonDocument(QJsonObject{{"error", jsonText(endingKind(code))}, {"message", jsonText(shownText(message))}})
        .toJson(QJsonDocument::Indented);
}

void writeJson(const QByteArray& document)
{
    writeOut(std::string_view(document.constData(), static_cast<std::size_t>(document.size())));
}

}  // namespace nubric
