#pragma once

#include <QPixmap>
#include <QString>

namespace nubric {

// The picture for the logo box: the bitmap file when it loads, otherwise the
// tool's own logo drawn at the given size.
QPixmap loadLogo(const QString& bitmapFile, QSize size);

// The tool's own logo: a little board with its pins and the name.
QPixmap builtInLogo(QSize size);

}  // namespace nubric
