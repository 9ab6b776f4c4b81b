#pragma once

#include <string_view>

#include <QJsonValue>

namespace nubric {

// A printable UTF-8 text as a JSON value: null when empty, so that what is
// unknown or not there reads as null in every array the command line writes.
QJsonValue jsonText(std::string_view utf8);

}  // namespace nubric
