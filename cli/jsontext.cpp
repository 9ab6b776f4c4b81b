#include "cli/jsontext.h"

#include <QString>

namespace nubric {

QJsonValue jsonText(std::string_view utf8)
{
    if (utf8.empty())
        return QJsonValue(QJsonValue::Null);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace nubric
