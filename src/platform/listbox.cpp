#include "platform/listbox.h"

#include "platform/heldrepaint.h"
#include "platform/keptlook.h"
#include "platform/listpages.h"
#include "platform/text.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace mnsx::platform {

namespace {

// Qt's item drawing shapes an entry's text anew for every rectangle it works out and once
// more to draw it, and a category change repaints every visible entry of both lists:
// that shaping was most of the cost of a category change. The entries are drawn here
// from glyphs shaped once, kept for the next time the same unit name is shown at the
// same size. Everything else is still drawn by the style, and the text is placed as the
// style places it (by the entry's alignment, inside the focus margin): the same pixels,
// which the window tests compare with the style's own drawing. An entry that is not the
// plain case (the focused entry, a name too long for the row, a multi-line text, a
// right-to-left direction) is left to the style.
class ListEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const Layout* text = plainCase(opt, style) ? layoutFor(opt, style) : nullptr;
        if (text == nullptr) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        if (const QImage* row = rowFor(*painter, opt, style, *text)) {
            painter->drawImage(opt.rect.topLeft(), *row);
            return;
        }
        paintEntry(*painter, opt, style, *text);
    }

    // Entries of uniform size all take the size of the first, and the view works it out
    // anew, shaping the first entry's text, every time the list is refilled. The size
    // the style gives a plain entry depends only on what is kept with it here.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.data(Qt::SizeHintRole).isValid())
            return QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (opt.features & OtherFeatures)
            return QStyledItemDelegate::sizeHint(option, index);
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        const EntrySize key{opt.font,
                            style,
                            opt.widget,
                            static_cast<int>(opt.features),
                            opt.direction,
                            opt.displayAlignment,
                            {}};
        if (m_sizes.size() > MaxLayouts)
            m_sizes.clear();
        EntrySize& kept = m_sizes[opt.text];
        if (!kept.size.isValid() || !kept.sameFor(key)) {
            kept = key;
            kept.size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), opt.widget);
        }
        return kept.size;
    }

private:
    // What makes an entry more than a line of text.
    static constexpr auto OtherFeatures = QStyleOptionViewItem::HasCheckIndicator |
                                          QStyleOptionViewItem::HasDecoration |
                                          QStyleOptionViewItem::WrapText;

    struct EntrySize {
        QFont font;
        const QStyle* style = nullptr;
        const QWidget* widget = nullptr;
        int features = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        Qt::Alignment alignment;
        QSize size;

        bool sameFor(const EntrySize& o) const
        {
            return font == o.font && style == o.style && widget == o.widget &&
                   features == o.features && direction == o.direction && alignment == o.alignment;
        }
    };
    mutable QHash<QString, EntrySize> m_sizes;

    // An entry drawn whole, and what its pixels depend on besides its text, size and font.
    struct Row {
        QImage image;
        KeptLookTarget target;
        int state;
        int features;
        qint64 palette;

        bool sameLook(const Row& other) const
        {
            return target == other.target && state == other.state && features == other.features &&
                   palette == other.palette;
        }
    };
    struct Layout;

    // The background and selection, as the style draws them for this entry (with the
    // decoration shown selected, they cover the whole row whatever its text), then the
    // kept glyphs.
    static void paintEntry(QPainter& painter, QStyleOptionViewItem opt, const QStyle* style,
                           const Layout& text)
    {
        const QWidget* widget = opt.widget;
        opt.text.clear();
        opt.features &= ~QStyleOptionViewItem::HasDisplay;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, &painter, widget);

        QPalette::ColorGroup group =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter.save();
        painter.setClipRect(opt.rect);
        painter.setPen(opt.palette.color(group, opt.state & QStyle::State_Selected
                                                    ? QPalette::HighlightedText
                                                    : QPalette::Text));
        const QPointF origin = QPointF(opt.rect.topLeft()) + text.position;
        for (const QGlyphRun& run : text.glyphs)
            painter.drawGlyphRun(origin, run);
        painter.restore();
    }

    // Blending the glyphs into the window is most of an entry's drawing, and a category
    // change draws every visible entry of both lists. So each entry also keeps the
    // finished rows it was drawn as (see keptlook.h), over the colour the list's
    // viewport fills in first.
    const QImage* rowFor(QPainter& painter, const QStyleOptionViewItem& opt, const QStyle* style,
                         const Layout& text) const
    {
        const auto* view = qobject_cast<const QAbstractScrollArea*>(opt.widget);
        if (view == nullptr)
            return nullptr;
        const std::optional<KeptLookTarget> target =
            keptLookTarget(painter, *view->viewport(), view->viewport());
        if (!target)
            return nullptr;
        const Row key{QImage(), *target, static_cast<int>(opt.state),
                      static_cast<int>(opt.features), opt.palette.cacheKey()};
        for (const Row& row : text.rows) {
            if (row.sameLook(key))
                return &row.image;
        }
        if (m_rowBytes->total > MaxRowBytes) {
            for (const std::shared_ptr<Layout>& layout : *m_shared) {
                if (layout)
                    layout->rows.clear();
            }
            m_rowBytes->total = 0;
        }
        Row made = key;
        made.image = drawKeptLook(opt.rect.size(), *target, painter, [&](QPainter& drawn) {
            QStyleOptionViewItem local = opt;
            local.rect.moveTo(0, 0);
            paintEntry(drawn, local, style, text);
        });
        if (made.image.isNull())
            return nullptr;
        m_rowBytes->total += made.image.sizeInBytes();
        text.rows.push_back(std::move(made));
        return &text.rows.back().image;
    }

private:
    struct Layout {
        QFont font;
        QSize size;
        Qt::Alignment alignment;
        int margin = 0;
        QList<QGlyphRun> glyphs; // shaped and placed, from the text's top left corner
        QPointF position;        // of the text, from the entry's top left corner
        bool drawable = false;
        mutable std::vector<Row> rows; // the finished entry, one for each look it was drawn in
    };

    static bool plainCase(const QStyleOptionViewItem& opt, const QStyle* style)
    {
        return !(opt.features & OtherFeatures) && !opt.text.isEmpty() &&
               !(opt.state & (QStyle::State_HasFocus | QStyle::State_Editing)) &&
               opt.direction == Qt::LeftToRight && opt.backgroundBrush.style() == Qt::NoBrush &&
               opt.decorationPosition == QStyleOptionViewItem::Left &&
               style->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &opt, opt.widget);
    }

    // The text shaped on one line inside the focus margin, placed by the entry's
    // alignment as the style places it; null when it would not fit on that line.
    const Layout* layoutFor(const QStyleOptionViewItem& opt, const QStyle* style) const
    {
        const int margin =
            style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
        std::shared_ptr<Layout>& slot = m_layouts[opt.text];
        if (slot && slot->size == opt.rect.size() && slot->alignment == opt.displayAlignment &&
            slot->margin == margin && slot->font == opt.font)
            return slot->drawable ? slot.get() : nullptr;
        if (m_layouts.size() > MaxLayouts) {
            // A catalogue holds at most 4,500 unit names; more than that only comes from
            // texts that change.
            m_layouts.clear();
            m_rowBytes->total = 0;
            return layoutFor(opt, style);
        }
        if (slot) {
            for (const Row& row : slot->rows)
                m_rowBytes->total -= row.image.sizeInBytes();
        }
        slot = std::make_shared<Layout>();
        Layout& made = *slot;
        made.font = opt.font;
        made.size = opt.rect.size();
        made.alignment = opt.displayAlignment;
        made.margin = margin;
        const QRect textRect = QRect(QPoint(0, 0), made.size).adjusted(margin, 0, -margin, 0);
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(opt.direction);
        textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        QTextLayout layout(opt.text, opt.font);
        layout.setTextOption(textOption);
        layout.beginLayout();
        int lines = 0;
        qreal height = 0;
        bool fits = true;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textRect.width());
            line.setPosition(QPointF(0, height));
            height += line.height();
            fits = fits && line.naturalTextWidth() <= textRect.width();
            ++lines;
        }
        layout.endLayout();
        made.drawable = lines == 1 && fits;
        const QRect placed = QStyle::alignedRect(opt.direction, opt.displayAlignment,
                                                 layout.boundingRect().size().toSize(), textRect);
        made.position = placed.topLeft();
        if (made.drawable)
            made.glyphs = layout.glyphRuns();
        return made.drawable ? &made : nullptr;
    }

    using Layouts = QHash<QString, std::shared_ptr<Layout>>;

    // One store for every list, since the two unit lists show the same names; it goes
    // with the last list, before the application and its fonts.
    static std::shared_ptr<Layouts> sharedLayouts()
    {
        static std::weak_ptr<Layouts> shared;
        std::shared_ptr<Layouts> layouts = shared.lock();
        if (!layouts) {
            layouts = std::make_shared<Layouts>();
            shared = layouts;
        }
        return layouts;
    }

    static constexpr qsizetype MaxLayouts = 8192;
    // The rows kept for every list together: a row of a unit list is about 10 KB, so
    // this holds the visible entries of a few dozen categories before starting again.
    static constexpr qsizetype MaxRowBytes = 4 * 1024 * 1024;
    struct RowBytes {
        qsizetype total = 0;
    };
    static std::shared_ptr<RowBytes> sharedRowBytes()
    {
        static std::weak_ptr<RowBytes> shared;
        std::shared_ptr<RowBytes> bytes = shared.lock();
        if (!bytes) {
            bytes = std::make_shared<RowBytes>();
            shared = bytes;
        }
        return bytes;
    }
    std::shared_ptr<RowBytes> m_rowBytes = sharedRowBytes();
    // Keyed by the entry's text: the unit names shown again and again.
    std::shared_ptr<Layouts> m_shared = sharedLayouts();
    Layouts& m_layouts = *m_shared;
};

// Refilling a list sets its scroll bar's range anew, which repaints the bar whole, and
// the Windows style draws its arrows and slider as bevelled buttons, line by line. Most
// such repaints show a look the bar has shown before: it keeps its last few (see
// keptlook.h). While a mouse button is down, or with hover effects, the bar's look
// depends on what the pointer does, and it is drawn as always.
class KeptLookScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (isSliderDown() || repeatAction() != SliderNoAction || testAttribute(Qt::WA_Hover) ||
            QGuiApplication::mouseButtons() != Qt::NoButton) {
            QScrollBar::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SC_None;
        if (const QImage* look = lookFor(painter, option)) {
            painter.drawImage(0, 0, *look);
            return;
        }
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    }

private:
    // What a scroll bar's look depends on.
    struct LookKey {
        KeptLookTarget target;
        QSize size;
        int state;
        int minimum, maximum, position, pageStep, singleStep;
        Qt::Orientation orientation;
        bool upsideDown;
        Qt::LayoutDirection direction;
        qint64 palette;
        bool operator==(const LookKey&) const = default;
    };

    const QImage* lookFor(QPainter& painter, const QStyleOptionSlider& option)
    {
        if (autoFillBackground() || option.rect != rect() ||
            option.sliderPosition != option.sliderValue)
            return nullptr;
        const std::optional<KeptLookTarget> target = keptLookTarget(painter, *this);
        if (!target)
            return nullptr;
        const LookKey key{*target,           option.rect.size(), static_cast<int>(option.state),
                          option.minimum,    option.maximum,     option.sliderPosition,
                          option.pageStep,   option.singleStep,  option.orientation,
                          option.upsideDown, option.direction,   option.palette.cacheKey()};
        // A look that shows what lies beneath is kept too, as drawn each time.
        return m_looks.find(key, [&] {
            return drawKeptLook(
                option.rect.size(), *target, painter,
                [&](QPainter& drawn) {
                    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &drawn, this);
                },
                true);
        });
    }

    KeptLooks<LookKey> m_looks;
};

// The list widget behind a ListBox: it knows the texts it was given, draws from kept
// pages, leaves the copy keys to the window and never lets the selection go.
class ListBoxWidget : public QListWidget {
public:
    explicit ListBoxWidget(QWidget* parent) : QListWidget(parent)
    {
        // Entries changed other than below (an item's text or colours set directly) are
        // no longer what the kept pages were drawn from.
        const auto changedElsewhere = [this] {
            if (!m_changingEntries)
                m_entriesKnown = false;
        };
        const QAbstractItemModel* entries = model();
        connect(entries, &QAbstractItemModel::dataChanged, this, changedElsewhere);
        connect(entries, &QAbstractItemModel::rowsInserted, this, changedElsewhere);
        connect(entries, &QAbstractItemModel::rowsRemoved, this, changedElsewhere);
        connect(entries, &QAbstractItemModel::rowsMoved, this, changedElsewhere);
        connect(entries, &QAbstractItemModel::modelReset, this, changedElsewhere);
        connect(entries, &QAbstractItemModel::layoutChanged, this, changedElsewhere);
        fillOwnBackground();
    }

    // The model goes with the list's children, and empties itself as it goes: by then
    // this part of the list is gone.
    ~ListBoxWidget() override { model()->disconnect(this); }

    ListBoxWidget(const ListBoxWidget&) = delete;
    ListBoxWidget& operator=(const ListBoxWidget&) = delete;

    // The texts as added below; null once anything else changed the entries, until they
    // are cleared below.
    const QStringList* entries() const { return m_entriesKnown ? &m_entries : nullptr; }

    void clearEntries()
    {
        m_changingEntries = true;
        clear();
        m_changingEntries = false;
        m_entries.clear();
        m_entriesKnown = true;
    }

    void addEntries(const QStringList& texts)
    {
        m_changingEntries = true;
        addItems(texts);
        m_changingEntries = false;
        m_entries += texts;
        // Laid out now, while its repaints are held after a refill: laid out at its first
        // selection instead, it would mark itself for repainting whole once more.
        executeDelayedItemsLayout();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QStringList* known = entries();
        if (!m_drawingPage && known != nullptr && !known->isEmpty() && state() == NoState &&
            m_pages.paint(*this, *known, [this](QImage& image) {
                drawAsItself(*viewport(), image, m_drawingPage);
            }))
            return;
        if (viewport()->testAttribute(Qt::WA_OpaquePaintEvent)) {
            QPainter painter(viewport());
            painter.fillRect(event->rect(), background());
        }
        QListWidget::paintEvent(event);
    }

    void changeEvent(QEvent* event) override
    {
        QListWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            fillOwnBackground();
    }

    // QListWidget copies its current entry for the copy keys, Ctrl+Insert among them.
    // Here those keys belong to the window: its key handler and the Edit menu give them
    // the Edit menu's meaning in every control, and the list must not copy over it.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            event->ignore();
            return;
        }
        QListWidget::keyPressEvent(event);
    }

    // A single-selection view lets Ctrl+click and Ctrl+Space take the selection off the
    // selected entry. Here one unit is always chosen, so that gesture changes nothing.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override
    {
        const QItemSelectionModel::SelectionFlags command =
            QListWidget::selectionCommand(index, event);
        if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
            return QItemSelectionModel::NoUpdate;
        return command;
    }

private:
    QBrush background() const { return viewport()->palette().brush(viewport()->backgroundRole()); }

    // A kept page covers the whole viewport: there the background Qt fills in first would
    // only be painted over. So the viewport fills its own background, and only where the
    // view draws (with a solid background, the one kind a page can stand for).
    void fillOwnBackground()
    {
        const QBrush brush = background();
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent,
                                 brush.style() == Qt::SolidPattern && brush.isOpaque());
    }

    QStringList m_entries;
    bool m_entriesKnown = true;
    bool m_changingEntries = false;
    bool m_drawingPage = false;
    KeptListPages m_pages;
};
} // namespace

ListBox::ListBox(QWidget* parent) : m_list(new ListBoxWidget(parent))
{
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSortingEnabled(false);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setItemDelegate(new ListEntryDelegate(m_list));
    m_list->setVerticalScrollBar(new KeptLookScrollBar(Qt::Vertical, m_list));
    // The selection, not the current row, is what the user chose: focus alone
    // moves the current row without selecting anything.
    QObject::connect(m_list, &QListWidget::itemSelectionChanged, callbackContext(),
                     [this] { userSelected(); });
}

QWidget* ListBox::widget() const
{
    return m_list;
}

void ListBox::clear()
{
    // Emptied, the list is mostly refilled at once: it is painted when the window is.
    holdRepaints(*m_list->viewport());
    const QSignalBlocker blocker(m_list);
    static_cast<ListBoxWidget*>(m_list)->clearEntries();
    m_lastSelected = -1;
}

void ListBox::addItem(const std::string& text)
{
    const QSignalBlocker blocker(m_list);
    static_cast<ListBoxWidget*>(m_list)->addEntries({fromAnsi(text)});
}

void ListBox::addItems(const std::vector<std::string>& texts)
{
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        shown.append(fromAnsi(text));
    const QSignalBlocker blocker(m_list);
    static_cast<ListBoxWidget*>(m_list)->addEntries(shown);
}

int ListBox::count() const
{
    return m_list->count();
}

int ListBox::listIndex() const
{
    const auto selected = m_list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

bool ListBox::setListIndex(int position)
{
    if (position < 0 || position >= count())
        return false;
    {
        // The blocker holds back the list's own selection signals only; the view still
        // marks the old and new rows for repainting, and nothing else needs it.
        const QSignalBlocker blocker(m_list);
        m_list->setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
    }
    m_lastSelected = position;
    if (clickHandler)
        clickHandler();
    return true;
}

void ListBox::userSelected()
{
    const int selected = listIndex();
    if (selected < 0) {
        // Whatever took the selection away (the view's own gestures are held back
        // above), the entry that was chosen stays chosen: the window still converts
        // from it.
        if (m_lastSelected >= 0 && m_lastSelected < count()) {
            const QSignalBlocker blocker(m_list);
            m_list->setCurrentRow(m_lastSelected, QItemSelectionModel::ClearAndSelect);
        }
        return;
    }
    m_lastSelected = selected;
    if (clickHandler)
        clickHandler();
}

} // namespace mnsx::platform
