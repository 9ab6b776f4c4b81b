#include "plot/zoomedfont.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

namespace nubric {

void setZoomedFont(QWidget& window, int percent)
{
    if (percent == 100) {
        // No font of its own: the application's, whatever it becomes.
        window.setFont(QFont());
        return;
    }
    QFont font = QApplication::font(&window);
    const qreal factor = percent / 100.0;
    if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * factor));
    else
        font.setPointSizeF(font.pointSizeF() * factor);
    window.setFont(font);
}

}  // namespace nubric
