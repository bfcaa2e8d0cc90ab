#include "platform/listbox.h"

#include "platform/text.h"
#include "platform/unitlistmodel.h"

#include <QKeyEvent>
#include <QListView>
#include <QScopedValueRollback>

namespace mnsx::platform {

namespace {

// The view behind a ListBox: it leaves the copy keys to the window and never lets the
// selection go.
class ListBoxView : public QListView {
public:
    using QListView::QListView;

protected:
    // Here the copy keys belong to the window: its key handler and the Edit menu give
    // them the Edit menu's meaning in every control, and the list must not take them.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            event->ignore();
            return;
        }
        QListView::keyPressEvent(event);
    }

    // A single-selection view lets Ctrl+click and Ctrl+Space take the selection off the
    // selected entry. Here one unit is always chosen, so that gesture changes nothing.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override
    {
        const QItemSelectionModel::SelectionFlags command =
            QListView::selectionCommand(index, event);
        if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
            return QItemSelectionModel::NoUpdate;
        return command;
    }
};

} // namespace

ListBox::ListBox(QWidget* parent)
    : m_list(new ListBoxView(parent)), m_entries(new UnitListModel(m_list))
{
    m_list->setModel(m_entries);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selection, not the current row, is what the user chose: focus alone
    // moves the current row without selecting anything.
    QObject::connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged,
                     callbackContext(), [this] {
                         if (!m_writing)
                             userSelected();
                     });
}

QWidget* ListBox::widget() const
{
    return m_list;
}

void ListBox::clear()
{
    const QScopedValueRollback<bool> write(m_writing, true);
    m_entries->clear();
    m_lastSelected = -1;
}

void ListBox::addItem(const std::string& text)
{
    const QScopedValueRollback<bool> write(m_writing, true);
    m_entries->append({fromAnsi(text)});
}

void ListBox::addItems(const std::vector<std::string>& texts)
{
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        shown.append(fromAnsi(text));
    const QScopedValueRollback<bool> write(m_writing, true);
    m_entries->append(shown);
}

int ListBox::count() const
{
    return m_entries->rowCount();
}

std::string ListBox::entry(int position) const
{
    if (position < 0 || position >= count())
        return {};
    return toAnsi(m_entries->entries().at(position));
}

int ListBox::listIndex() const
{
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

bool ListBox::setListIndex(int position)
{
    if (position < 0 || position >= count())
        return false;
    {
        const QScopedValueRollback<bool> write(m_writing, true);
        m_list->selectionModel()->setCurrentIndex(m_entries->index(position),
                                                  QItemSelectionModel::ClearAndSelect);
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
            const QScopedValueRollback<bool> write(m_writing, true);
            m_list->selectionModel()->setCurrentIndex(m_entries->index(m_lastSelected),
                                                      QItemSelectionModel::ClearAndSelect);
        }
        return;
    }
    m_lastSelected = selected;
    if (clickHandler)
        clickHandler();
}

} // namespace mnsx::platform
