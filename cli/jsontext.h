#pragma once

#include <string_view>

#include <QByteArray>
#include <QJsonValue>

#include "cli/exitcode.h"

namespace nubric {

// A printable UTF-8 text as a JSON value: null when empty, so that what is
// unknown or not there reads as null in every array the command line writes.
QJsonValue jsonText(std::string_view utf8);

// What a subcommand asked for JSON writes when it ends before it has any:
// one object with "error", the kind of ending ("usage", "portFailed",
// "cannotSend" or "stopped"), and "message", what was said on standard error.
QByteArray commandErrorJson(ExitCode code, std::string_view message);

// Writes a JSON document to standard output.
void writeJson(const QByteArray& document);

}  // namespace nubric
