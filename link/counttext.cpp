/*
 * Formats a count with English thousands grouping, whatever the system locale is.
 */
#include "link/counttext.h"

#include <QLocale>

namespace nubric {

QString countText(std::uint64_t count)
{
    return QLocale(QLocale::English).toString(static_cast<qulonglong>(count));
}

}  // namespace nubric
