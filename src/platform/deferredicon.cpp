/*
 * Hides a function that makes an icon behind an icon engine, so that it runs only when the real
 * icon is needed. Painting, sizes, pixmaps and the name go through the shared recipe, which makes
 * the icon on first use and then returns the same one. Clones hold the same recipe, so whichever
 * is used first makes the icon for them all.
 */
#include "platform/deferredicon.h"

#include <QIconEngine>

#include <memory>

namespace mnsx::platform {

namespace {

// What a deferred icon and its clones share: the recipe until it is used, then the icon
// it made.
struct Recipe {
    std::function<QIcon()> make;
    QIcon icon;

    bool made() const { return !make; }
    QIcon& get()
    {
        if (make) {
            icon = make();
            // Emptying the function marks the recipe as made and releases what it captured; this
            // comes after the call, so if make() throws, the next use tries again.
            make = nullptr;
        }
        return icon;
    }
};

class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::shared_ptr<Recipe> recipe) : m_recipe(std::move(recipe)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_recipe->get().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_recipe->get().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_recipe->get().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return m_recipe->get().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_recipe->get().availableSizes(mode, state);
    }
    QString iconName() override { return m_recipe->get().name(); }
    // Reads the icon directly instead of through get(), so that a null test does not set off the
    // making.
    bool isNull() override { return m_recipe->made() && m_recipe->icon.isNull(); }
    QString key() const override { return QStringLiteral("mnsx.deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(m_recipe); }

private:
    std::shared_ptr<Recipe> m_recipe;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make)
{
    auto recipe = std::make_shared<Recipe>();
    recipe->make = std::move(make);
    return QIcon(new DeferredIconEngine(std::move(recipe)));
}

} // namespace mnsx::platform
