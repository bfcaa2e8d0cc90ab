#pragma once

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace mnsx::platform {

// A control whose look comes back again and again (a category button brought to the
// front, a unit list's entry, a scroll bar after a list is refilled) can keep it as a
// finished image and copy it in place of drawing it again. The copy gives the same
// pixels only where the image was drawn as the window is: into the same image format,
// over the same solid colour, with the same render hints, unscaled. Where any of that is
// not so, or cannot be known, the control draws as always.
struct KeptLookTarget {
    QImage::Format format = QImage::Format_Invalid;
    QBrush beneath;
    QPainter::RenderHints hints;

    bool operator==(const KeptLookTarget& other) const
    {
        return format == other.format && beneath.color() == other.beneath.color() &&
               hints == other.hints;
    }
};

// What painter paints into, when a kept look can stand for drawing there; filled is the
// widget whose background lies beneath, or null to take the nearest ancestor of
// widget that fills its background (a window always does).
std::optional<KeptLookTarget> keptLookTarget(const QPainter& painter, const QWidget& widget,
                                             const QWidget* filled = nullptr);

// An image of size, as draw paints it, for target; painter's state is carried over.
// Null when no image could be made, and, with opaque, when draw leaves any pixel to show
// what lies beneath: a control that other controls may overlap (a button) must cover
// all of its rectangle for its image to stand for it whatever lies beneath.
QImage drawKeptLook(const QSize& size, const KeptLookTarget& target, const QPainter& painter,
                    const std::function<void(QPainter&)>& draw, bool opaque = false);

// Draws widget into image, from inside widget's own paint event, as a paint event of its
// own draws it there: drawing is true meanwhile, so that the paint event under way can
// step aside for that one. It ends the paint event's redirection to the window: what it
// draws there afterwards must go through a painter opened before this.
void drawAsItself(QWidget& widget, QImage& image, bool& drawing);

// A control's last few looks, each with what it was drawn for (Key, compared with ==);
// the oldest goes when a new one comes. A look that could not be kept (a null image) is
// remembered too, so that it is drawn as always without being tried again.
template <typename Key, std::size_t Max = 4> class KeptLooks {
public:
    // The image kept for key, made by make() the first time it is asked for; null where
    // the look is to be drawn as always.
    template <typename Make> const QImage* find(const Key& key, Make make)
    {
        return lookUp(key, make, true);
    }

    // The same, but a look is made only the second time it is asked for, and is drawn as
    // always the first time: a look shown once (the result of each new amount) then
    // costs nothing more than drawing it.
    template <typename Make> const QImage* findSeenBefore(const Key& key, Make make)
    {
        return lookUp(key, make, false);
    }

private:
    template <typename Make> const QImage* lookUp(const Key& key, Make& make, bool atOnce)
    {
        for (Entry& entry : m_entries) {
            if (!(entry.key == key))
                continue;
            if (!entry.made) {
                entry.image = make();
                entry.made = true;
            }
            return entry.image.isNull() ? nullptr : &entry.image;
        }
        if (m_entries.size() >= Max)
            m_entries.erase(m_entries.begin());
        m_entries.push_back({key, atOnce ? make() : QImage(), atOnce});
        return m_entries.back().image.isNull() ? nullptr : &m_entries.back().image;
    }

    struct Entry {
        Key key;
        QImage image;
        bool made = false;
    };
    std::vector<Entry> m_entries;
};

} // namespace mnsx::platform
