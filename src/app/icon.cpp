#include "app/icon.h"

#include <QPainter>
#include <QPolygon>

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

// Blocky strokes, each a filled rectangle on the 32 x 32 grid.
void stroke(QPainter& p, int x, int y, int w, int h)
{
    p.fillRect(x, y, w, h, Black);
}

void drawFive(QPainter& p, int x, int y)
{
    stroke(p, x, y, 6, 2);         // top bar
    stroke(p, x, y, 2, 4);         // upper left side
    stroke(p, x, y + 3, 5, 2);     // middle bar
    stroke(p, x + 4, y + 4, 2, 4); // lower right side
    stroke(p, x, y + 7, 5, 2);     // bottom bar
}

void drawZero(QPainter& p, int x, int y)
{
    stroke(p, x + 1, y, 4, 2);
    stroke(p, x + 1, y + 7, 4, 2);
    stroke(p, x, y + 1, 2, 7);
    stroke(p, x + 4, y + 1, 2, 7);
}
} // namespace

QImage mensurixIcon()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(LightGrey);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The raised tile: black outline, white light from the top left, grey shadow.
    p.setPen(Black);
    p.drawRect(0, 0, 31, 31);
    p.setPen(White);
    p.drawLine(1, 1, 30, 1);
    p.drawLine(1, 1, 1, 30);
    p.setPen(DarkGrey);
    p.drawLine(2, 30, 30, 30);
    p.drawLine(30, 2, 30, 30);

    p.fillRect(5, 3, 10, 10, BrightBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(BrightGreen);
    p.drawEllipse(17, 3, 10, 10);
    p.setBrush(BrightRed);
    p.drawPolygon(QPolygon({QPoint(10, 18), QPoint(22, 18), QPoint(16, 12)}));

    drawFive(p, 6, 21);
    p.setBrush(Black);
    p.drawEllipse(13, 27, 3, 3);
    drawZero(p, 19, 21);
    p.end();
    return image;
}

} // namespace mnsx
