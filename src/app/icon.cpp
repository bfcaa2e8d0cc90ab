#include "app/icon.h"

#include <QPainter>
#include <QPolygon>
#include <QRect>

#include <vector>

namespace mnsx {

namespace {
// Colours of the standard 16-colour palette that the picture uses.
const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor LightGrey(192, 192, 192);
const QColor DarkGrey(128, 128, 128);
const QColor BrightBlue(0, 0, 255);
const QColor BrightGreen(0, 255, 0);
const QColor BrightRed(255, 0, 0);

// Shapes on the grid: boxes and discs cover whole cells, the triangle's corners lie on
// grid lines, so the same numbers describe the pixels of the 32 x 32 icon and the
// areas of the scalable one. Later shapes paint over earlier ones.
struct Shape {
    enum Kind { Box, Disc, Triangle };
    Kind kind;
    const QColor* colour;
    int x, y, w, h;   // Box, Disc: the cells covered (the disc's bounding box)
    QPoint points[3]; // Triangle: its corners on the grid lines
};

Shape box(const QColor& c, int x, int y, int w, int h)
{
    return {Shape::Box, &c, x, y, w, h, {}};
}

Shape disc(const QColor& c, int x, int y, int w, int h)
{
    return {Shape::Disc, &c, x, y, w, h, {}};
}

// The digits 5 and 0 as blocky strokes, 6 cells wide and 9 high.
void addFive(std::vector<Shape>& shapes, int x, int y)
{
    shapes.insert(shapes.end(),
                  {box(Black, x, y, 6, 2), box(Black, x, y, 2, 4), box(Black, x, y + 3, 5, 2),
                   box(Black, x + 4, y + 4, 2, 4), box(Black, x, y + 7, 5, 2)});
}

void addZero(std::vector<Shape>& shapes, int x, int y)
{
    shapes.insert(shapes.end(), {box(Black, x + 1, y, 4, 2), box(Black, x + 1, y + 7, 4, 2),
                                 box(Black, x, y + 1, 2, 7), box(Black, x + 4, y + 1, 2, 7)});
}

const std::vector<Shape>& drawing()
{
    static const std::vector<Shape> shapes = [] {
        std::vector<Shape> all = {
            box(LightGrey, 0, 0, 32, 32),
            // The raised tile: black outline, white light from the top left, grey shadow.
            box(Black, 0, 0, 32, 1),
            box(Black, 0, 31, 32, 1),
            box(Black, 0, 0, 1, 32),
            box(Black, 31, 0, 1, 32),
            box(White, 1, 1, 30, 1),
            box(White, 1, 1, 1, 30),
            box(DarkGrey, 2, 30, 29, 1),
            box(DarkGrey, 30, 2, 1, 29),
            // A square, a circle and a triangle over "5.0".
            box(BrightBlue, 5, 3, 10, 10),
            disc(BrightGreen, 17, 3, 10, 10),
            {Shape::Triangle, &BrightRed, 0, 0, 0, 0, {{10, 18}, {22, 18}, {16, 12}}},
        };
        addFive(all, 6, 21);
        all.push_back(disc(Black, 13, 27, 3, 3));
        addZero(all, 19, 21);
        return all;
    }();
    return shapes;
}

// At 32 pixels the shapes are painted on whole pixels without smoothing, which gives
// the design's own pixels; at any other size the painter's scale and smoothing do the
// rest.
void paint(QPainter& p, bool exact)
{
    p.setPen(Qt::NoPen);
    for (const Shape& s : drawing()) {
        switch (s.kind) {
        case Shape::Box:
            if (exact)
                p.fillRect(QRect(s.x, s.y, s.w, s.h), *s.colour);
            else
                p.fillRect(QRectF(s.x, s.y, s.w, s.h), *s.colour);
            break;
        case Shape::Disc:
            p.setBrush(*s.colour);
            if (exact)
                p.drawEllipse(QRect(s.x, s.y, s.w, s.h));
            else
                p.drawEllipse(QRectF(s.x, s.y, s.w, s.h));
            break;
        case Shape::Triangle:
            p.setBrush(*s.colour);
            p.drawPolygon(s.points, 3);
            break;
        }
    }
}

QString svgColour(const QColor& c)
{
    return c.name(QColor::HexRgb);
}
} // namespace

QImage mensurixIcon()
{
    return mensurixIcon(32);
}

QImage mensurixIcon(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(LightGrey);
    QPainter p(&image);
    const bool exact = size == 32;
    p.setRenderHint(QPainter::Antialiasing, !exact);
    if (!exact)
        p.scale(size / 32.0, size / 32.0);
    paint(p, exact);
    p.end();
    return image;
}

QByteArray mensurixIconSvg()
{
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" "
                                 "height=\"32\" viewBox=\"0 0 32 32\">\n");
    for (const Shape& s : drawing()) {
        const QString fill = svgColour(*s.colour);
        switch (s.kind) {
        case Shape::Box:
            svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                                  "fill=\"%5\"/>\n")
                       .arg(s.x)
                       .arg(s.y)
                       .arg(s.w)
                       .arg(s.h)
                       .arg(fill);
            break;
        case Shape::Disc:
            svg += QStringLiteral("  <ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" "
                                  "fill=\"%5\"/>\n")
                       .arg(s.x + s.w / 2.0)
                       .arg(s.y + s.h / 2.0)
                       .arg(s.w / 2.0)
                       .arg(s.h / 2.0)
                       .arg(fill);
            break;
        case Shape::Triangle:
            svg += QStringLiteral("  <polygon points=\"%1,%2 %3,%4 %5,%6\" fill=\"%7\"/>\n")
                       .arg(s.points[0].x())
                       .arg(s.points[0].y())
                       .arg(s.points[1].x())
                       .arg(s.points[1].y())
                       .arg(s.points[2].x())
                       .arg(s.points[2].y())
                       .arg(fill);
            break;
        }
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

} // namespace mnsx
