// Draws an icon's vector picture at the sizes of the hicolor icon theme, for
// the desktops and software centres that look for PNG files:
//
//   nubric_iconpngs <picture.svg> <folder> <context> <name> <size>...
//
// writes <folder>/<size>x<size>/<context>/<name>.png for each size, drawn as
// the window draws its own icon.
#include <cstdio>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

int main(int argc, char* argv[])
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s <picture.svg> <folder> <context> <name> <size>...\n", argv[0]);
        return 2;
    }
    // The pictures carry text: drawing it needs the fonts, which the window library
    // serves to a drawing without a display too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    QSvgRenderer picture(QString::fromLocal8Bit(argv[1]));
    if (!picture.isValid()) {
        std::fprintf(stderr, "%s: no picture can be read\n", argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString context = QString::fromLocal8Bit(argv[3]);
    const QString name = QString::fromLocal8Bit(argv[4]);
    for (int i = 5; i < argc; ++i) {
        bool read = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&read);
        if (!read || size <= 0) {
            std::fprintf(stderr, "%s: no size\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        picture.render(&painter);
        painter.end();
        const QString place = QStringLiteral("%1/%2x%2/%3").arg(folder).arg(size).arg(context);
        const QString file = place + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(place) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "%s: cannot be written\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
