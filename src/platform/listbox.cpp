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
    QObject::connect(m_list, &QListWidget::itemSelectionChanged, m_list,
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
    m_lastSelected = -1;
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
