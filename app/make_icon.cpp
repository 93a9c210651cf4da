// Draws the program's icon from the built-in picture: the printer drawn at
// its left end, a square as tall as the picture, enlarged on a white square.
// Run by the build.
//   make_icon PICTURE.bmp ICON.png SIZE

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icon PICTURE.bmp ICON.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[3]);
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull() || size <= 0) {
        std::fprintf(stderr, "make_icon: cannot read %s or bad size %s\n", argv[1], argv[3]);
        return 1;
    }
    // A margin of one sixteenth on each side, as icon themes expect.
    const int margin = size / 16;
    const QImage printer = picture.copy(0, 0, picture.height(), picture.height());
    const QImage scaled = printer.scaled(size - 2 * margin, size - 2 * margin, Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation);
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    QPainter painter(&icon);
    painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    painter.end();
    if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
