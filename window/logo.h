#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace nubric {

// The picture for the logo box: the bitmap file when it loads, as large as
// the zoom makes it (its own pixels at 1), otherwise the tool's own logo
// drawn at the given size for a screen of that pixel ratio.
QPixmap loadLogo(const QString& bitmapFile, QSize size, qreal pixelRatio = 1.0, qreal zoom = 1.0);

// The tool's own logo: a little board with its pins and the name, drawn in
// the screen's own pixels (size times pixelRatio), so it is sharp at any scale.
QPixmap builtInLogo(QSize size, qreal pixelRatio = 1.0);

// The tool's icon, drawn from its vector picture at every size a desktop asks for.
QIcon logoIcon();

}  // namespace nubric
