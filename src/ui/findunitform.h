#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/queryreader.h"
#include "catalogue/unitsearch.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace mnsx {

// Edit > Find Unit: a small modal window over the main window with a text box and the
// units that match it, "unit — category", best first, updated at every keystroke. A whole
// conversion typed there ("70 kg in lb", "5 ft 11 in to cm"), read by the core's query
// reader, comes first: "amount unit → unit — category". The keys stay in the text box:
// Up and Down (and Page Up, Page Down) move the highlight, Enter takes the highlighted
// unit as the source, Shift+Enter as the target, or either the highlighted conversion
// whole; Esc closes with no choice. A double click takes an entry as Enter does.
class FindUnitForm : public QObject {
public:
    struct Choice {
        int category = 0;
        int position = 0;
        bool asTarget = false; // the To list rather than the From list
        // A whole conversion: position is the source, toPosition the target, and amount
        // the amount box's text (Windows-1252). toPosition is 0 for a unit alone.
        int toPosition = 0;
        std::string amount;
        friend bool operator==(const Choice&, const Choice&) = default;
    };

    FindUnitForm(QWidget* owner, const Catalogue& catalogue);
    ~FindUnitForm() override;

    // Shows the window modally; returns when it has closed, with the unit taken if any.
    std::optional<Choice> showModal();

    void Text1_Change();
    void Take(bool asTarget);

    QDialog* window() const { return m_window; }
    QLineEdit* textBox() const { return m_text; }
    QListWidget* matches() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveHighlight(int rows);

    const Catalogue& m_catalogue;
    QueryReader m_reader;
    std::vector<QueryReading> m_conversions; // listed first
    std::vector<UnitHit> m_hits;
    std::optional<Choice> m_choice;
    QDialog* m_window;
    QLineEdit* m_text;
    QListWidget* m_list;
    QLabel* m_count;
};

} // namespace mnsx
