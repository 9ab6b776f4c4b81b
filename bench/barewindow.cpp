// The references for the start-up figures: Qt Widgets programs that show a
// window of the tool's size in the tool's style and nothing else. Built twice:
// an empty window, and (with NUBRIC_PROBE_DRAWS_TEXT) one that draws a line of
// text, the fair floor for a window with text in it, since the first text
// drawn pays for setting up the fonts.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class FloorWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
#ifdef NUBRIC_PROBE_DRAWS_TEXT
        QPainter painter(this);
        painter.drawText(8, 20, QStringLiteral("Nubric 1.1"));
#endif
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    FloorWindow window;
    window.setFixedSize(774, 446);
    window.show();
    return QApplication::exec();
}
