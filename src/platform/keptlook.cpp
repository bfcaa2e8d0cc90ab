/*
 * Decides whether a finished image can stand for drawing a widget, and makes such images.
 * keptLookTarget describes the surface being painted, or gives nothing if a copy might differ;
 * drawKeptLook then paints through a callback into an image of that kind, while drawAsItself has
 * the widget paint itself into one.
 */
#include "platform/keptlook.h"

#include <QPaintEngine>
#include <QWidget>

namespace mnsx::platform {

std::optional<KeptLookTarget> keptLookTarget(const QPainter& painter, const QWidget& widget,
                                             const QWidget* filled)
{
    QPaintEngine* engine = painter.paintEngine();
    // A translation only moves the look; scaling, rotation, opacity or another blend mode would
    // change its pixels.
    if (engine == nullptr || engine->type() != QPaintEngine::Raster ||
        engine->paintDevice() == nullptr || engine->paintDevice()->devType() != QInternal::Image ||
        painter.transform().type() > QTransform::TxTranslate || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        widget.devicePixelRatio() != 1.0)
        return std::nullopt;
    const auto& device = *static_cast<const QImage*>(engine->paintDevice());
    if (device.devicePixelRatio() != 1.0)
        return std::nullopt;
    if (filled == nullptr) {
        for (const QWidget* w = widget.parentWidget(); w != nullptr; w = w->parentWidget()) {
            if (w->isWindow() || w->autoFillBackground()) {
                filled = w;
                break;
            }
        }
    }
    if (filled == nullptr || !(filled->isWindow() || filled->autoFillBackground()))
        return std::nullopt;
    // KeptLookTarget compares brushes by colour alone, so a gradient, texture or translucent brush
    // must not get into one.
    const QBrush beneath = filled->palette().brush(filled->backgroundRole());
    if (beneath.style() != Qt::SolidPattern || !beneath.isOpaque())
        return std::nullopt;
    return KeptLookTarget{device.format(), beneath, painter.renderHints()};
}

namespace {

QImage drawnOver(const QSize& size, const KeptLookTarget& target, const QBrush& beneath,
                 const QPainter& painter, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, target.format);
    if (image.isNull())
        return image;
    QPainter drawn(&image);
    // The font, pens and brushes carried over here are not part of KeptLookTarget: where they
    // vary, the key a look is kept under must tell them apart.
    drawn.setRenderHints(target.hints);
    drawn.setFont(painter.font());
    drawn.setPen(painter.pen());
    drawn.setBrush(painter.brush());
    drawn.setBackground(painter.background());
    drawn.setLayoutDirection(painter.layoutDirection());
    drawn.fillRect(image.rect(), beneath);
    draw(drawn);
    return image;
}

} // namespace

void drawAsItself(QWidget& widget, QImage& image, bool& drawing)
{
    drawing = true;
    // Qt takes drawing a widget whose paint event is still running for a recursive repaint, so the
    // mark is lifted for the nested render and then put back.
    widget.setAttribute(Qt::WA_WState_InPaintEvent, false);
    widget.render(&image, QPoint(), QRegion(widget.rect()), {});
    widget.setAttribute(Qt::WA_WState_InPaintEvent, true);
    drawing = false;
}

QImage drawKeptLook(const QSize& size, const KeptLookTarget& target, const QPainter& painter,
                    const std::function<void(QPainter&)>& draw, bool opaque)
{
    QImage image = drawnOver(size, target, target.beneath, painter, draw);
    if (image.isNull() || !opaque)
        return image;
    const QColor colour = target.beneath.color();
    // Since 255 is odd, no channel equals its inverse (240 gives 15), so a pixel that draw leaves
    // untouched differs between the two images. draw runs twice here and must paint the same both
    // times.
    const QColor other(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
    if (drawnOver(size, target, QBrush(other), painter, draw) != image)
        return QImage();
    return image;
}

} // namespace mnsx::platform
