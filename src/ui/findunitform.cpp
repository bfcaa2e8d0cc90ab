#include "ui/findunitform.h"

#include "app/mensurixform.h"
#include "conversion/numberreader.h"
#include "platform/fonts.h"
#include "platform/text.h"
#include "platform/twips.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace mnsx {

namespace {

// In twips: each box starts at 120 and is 4560 wide, which leaves 120 free at the right of 4800.
// The lowest ends at 3360 + 240 = 3600, 120 above the bottom edge.
constexpr int ClientWidth = 4800;
constexpr int ClientHeight = 3720;
constexpr platform::TwipsRect PromptLabel{120, 120, 4560, 240};
constexpr platform::TwipsRect TextBox{120, 375, 4560, 300};
constexpr platform::TwipsRect MatchList{120, 780, 4560, 2520};
constexpr platform::TwipsRect CountLabel{120, 3360, 4560, 240};

// How many rows Page Up and Page Down move.
constexpr int PageRows = 8;

// Strips spaces only, not tabs. Text of nothing but spaces returns early, because substr would
// throw on a start of npos. For "  m " the first and last positions are both 2, so the length is 2
// - 2 + 1 = 1.
std::string trimmedBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Conversions offered at most, the likeliest readings of what was typed.
constexpr std::size_t MostConversions = 3;

QString countText(std::size_t conversions, std::size_t count)
{
    QString units;
    if (count == 0)
        units = QStringLiteral("No unit matches");
    else
        units = count == 1 ? QStringLiteral("1 unit matches")
                           : QStringLiteral("%1 units match").arg(count);
    if (conversions == 0)
        return units;
    return (conversions == 1 ? QStringLiteral("1 conversion")
                             : QStringLiteral("%1 conversions").arg(conversions)) +
           QStringLiteral(", ") + (count == 0 ? QStringLiteral("no unit matches") : units);
}

} // namespace

FindUnitForm::FindUnitForm(QWidget* owner, const Catalogue& catalogue)
    : m_catalogue(catalogue), m_reader(catalogue), m_window(new QDialog(owner))
{
    // Owned by the main window, so the window system keeps it above it; this object
    // deletes it, whatever becomes of the owner.
    m_window->setObjectName(QStringLiteral("FindUnitForm"));
    m_window->setWindowTitle(QStringLiteral("Find Unit"));
    m_window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint);
    m_window->setFont(platform::classicFont(8.25, true));
    m_window->setFixedSize(platform::toPixels(ClientWidth), platform::toPixels(ClientHeight));

    auto* prompt = new QLabel(QStringLiteral("&Unit, or a conversion (70 kg in lb):"), m_window);
    prompt->setGeometry(platform::toPixels(PromptLabel));
    m_text = new QLineEdit(m_window);
    m_text->setGeometry(platform::toPixels(TextBox));
    m_text->setAccessibleName(QStringLiteral("Unit name or symbol, or a conversion"));
    m_text->setAccessibleDescription(
        QStringLiteral("Up and Down choose a match, Enter takes it as the source unit, "
                       "Shift+Enter as the target unit, or a conversion whole; Escape closes"));
    prompt->setBuddy(m_text);

    m_list = new QListWidget(m_window);
    m_list->setGeometry(platform::toPixels(MatchList));
    m_list->setFont(platform::classicFont(8.25, false));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    m_list->setAccessibleName(QStringLiteral("Matching units"));
    // The keys belong to the text box; the list only shows where they have moved.
    m_list->setFocusPolicy(Qt::NoFocus);

    m_count = new QLabel(m_window);
    m_count->setGeometry(platform::toPixels(CountLabel));
    m_count->setFont(platform::classicFont(8.25, false));
    m_count->setAccessibleName(QStringLiteral("Number of matches"));

    connect(m_text, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { Take(false); });
    m_text->installEventFilter(this);
    Text1_Change();
}

FindUnitForm::~FindUnitForm()
{
    // The text box, list and labels are children of the dialog and go with it. Deleting it also
    // detaches it from its owner, which will not delete it again.
    delete m_window;
}

std::optional<FindUnitForm::Choice> FindUnitForm::showModal()
{
    // Without this, a choice from an earlier showing would be returned after Escape.
    m_choice.reset();
    // The window that was active takes input again when this one closes, as an owner
    // does; the window system alone may leave no window active.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    m_text->setFocus(Qt::OtherFocusReason);
    m_window->exec();
    // exec() runs its own event loop, so the earlier window may be hidden or destroyed meanwhile;
    // the QPointer is then null.
    if (previous && previous->isVisible())
        previous->activateWindow();
    return m_choice;
}

void FindUnitForm::Text1_Change()
{
    // A conversion only where the whole amount reads and a target is named.
    m_conversions.clear();
    const QueryOutcome outcome = m_reader.read(queryFromUtf8(m_text->text().toStdString()));
    for (const QueryReading& reading : outcome.readings) {
        if (!outcome.unreadAmount.empty() || reading.suggested || !readNumber(reading.amount) ||
            m_conversions.size() == MostConversions)
            break;
        m_conversions.push_back(reading);
    }
    m_hits = m_reader.words().index().search(platform::toAnsi(m_text->text()));
    m_list->clear();
    for (const QueryReading& reading : m_conversions) {
        const std::string from =
            trimmedBlanks(m_catalogue.unitName(reading.fromPosition(), reading.category));
        const std::string to =
            trimmedBlanks(m_catalogue.unitName(reading.toPosition, reading.category));
        const std::string category = withoutAccessKeys(m_catalogue.categoryName(reading.category));
        m_list->addItem(platform::fromAnsi(reading.amount + " " + from) +
                        QStringLiteral(" \u2192 ") + platform::fromAnsi(to) +
                        QStringLiteral(" \u2014 ") + platform::fromAnsi(category));
    }
    for (const UnitHit& hit : m_hits) {
        const std::string unit = trimmedBlanks(m_catalogue.unitName(hit.position, hit.category));
        const std::string category = withoutAccessKeys(m_catalogue.categoryName(hit.category));
        m_list->addItem(platform::fromAnsi(unit) + QStringLiteral(" \u2014 ") +
                        platform::fromAnsi(category));
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_count->setText(countText(m_conversions.size(), m_hits.size()));
}

void FindUnitForm::Take(bool asTarget)
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_conversions.size() + m_hits.size()))
        return;
    if (const auto at = static_cast<std::size_t>(row); at < m_conversions.size()) {
        const QueryReading& reading = m_conversions[at];
        m_choice = Choice{reading.category, reading.fromPosition(), false, reading.toPosition,
                          reading.amount};
    } else {
        const UnitHit& hit = m_hits[at - m_conversions.size()];
        m_choice = Choice{hit.category, hit.position, asTarget, 0, {}};
    }
    m_window->accept();
}

void FindUnitForm::moveHighlight(int rows)
{
    // An empty list would give std::clamp an upper bound of -1 below its lower bound of 0, which
    // it does not allow.
    if (m_list->count() == 0)
        return;
    // In a list of 12, Page Up from row 3 gives -5 and stops at 0; Page Down from row 6 gives 14
    // and stops at 11.
    const int row = std::clamp(m_list->currentRow() + rows, 0, m_list->count() - 1);
    m_list->setCurrentRow(row);
    m_list->scrollToItem(m_list->item(row));
}

bool FindUnitForm::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false passes the event on, so ordinary typing still reaches the text box.
    if (watched != m_text || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Up:
        moveHighlight(-1);
        return true;
    case Qt::Key_Down:
        moveHighlight(1);
        return true;
    case Qt::Key_PageUp:
        moveHighlight(-PageRows);
        return true;
    case Qt::Key_PageDown:
        moveHighlight(PageRows);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only the Shift bit is tested, so the keypad's Enter, which carries a modifier of its
        // own, works the same.
        Take(key->modifiers().testFlag(Qt::ShiftModifier));
        return true; // with no match, Enter does nothing rather than close the window
    default:
        return false; // Esc reaches the dialog, which closes with no choice
    }
}

void MensurixForm::MFindUnit_Click()
{
    std::optional<FindUnitForm::Choice> choice;
    {
        FindUnitForm finder(m_form->window(), m_catalogue);
        choice = finder.showModal();
    }
    if (!choice || !m_controls.CVButton->exists(choice->category))
        return;
    // As the user would: the category's button, unless it is the current one already
    // (a click would put both units back to the first two and lose the one the user
    // chose before), then the unit in its list.
    if (choice->category != CurrentCategory)
        (*m_controls.CVButton)[choice->category].button()->click();
    if (choice->toPosition > 0) {
        // A whole conversion: each list entry not selected already, as a click would
        // take it, then the amount written over the one in the box, as typing it would
        // leave it; the keyboard goes on in the amount box.
        const bool from =
            FromIndex == choice->position || m_controls.From->setListIndex(choice->position - 1);
        const bool to =
            ToIndex == choice->toPosition || m_controls.Too->setListIndex(choice->toPosition - 1);
        if (!from || !to)
            return; // units the reader found are listed; nothing more to set otherwise
        m_controls.FromAmt->setText(choice->amount);
        m_controls.FromAmt->widget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    platform::ListBox& list = choice->asTarget ? *m_controls.Too : *m_controls.From;
    if (list.setListIndex(choice->position - 1))
        list.widget()->setFocus(Qt::OtherFocusReason);
}

} // namespace mnsx
