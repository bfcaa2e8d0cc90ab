#include "platform/listbox.h"

#include "platform/text.h"

#include <QKeyEvent>
#include <QListWidget>

namespace mnsx::platform {

namespace {
// QListWidget copies its current entry for the copy keys, Ctrl+Insert among them.
// Here those keys belong to the window: its key handler and the Edit menu give them
// the Edit menu's meaning in every control, and the list must not copy over it.
class ListBoxWidget : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            event->ignore();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};
} // namespace

ListBox::ListBox(QWidget* parent) : m_list(new ListBoxWidget(parent))
{
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSortingEnabled(false);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    const QSignalBlocker blocker(m_list);
    m_list->clear();
}

void ListBox::addItem(const std::string& text)
{
    const QSignalBlocker blocker(m_list);
    m_list->addItem(fromAnsi(text));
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
    if (clickHandler)
        clickHandler();
    return true;
}

void ListBox::userSelected()
{
    if (listIndex() >= 0 && clickHandler)
        clickHandler();
}

} // namespace mnsx::platform
