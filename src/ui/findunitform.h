#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/unitsearch.h"

#include <QObject>

#include <optional>
#include <vector>

class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace mnsx {

// Edit > Find Unit: a small modal window over the main window with a text box and the
// units that match it, "unit — category", best first, updated at every keystroke. The
// keys stay in the text box: Up and Down (and Page Up, Page Down) move the highlight,
// Enter takes the highlighted unit as the source, Shift+Enter as the target, Esc closes
// with no choice. A double click takes a unit as the source.
class FindUnitForm : public QObject {
public:
    struct Choice {
        int category = 0;
        int position = 0;
        bool asTarget = false; // the To list rather than the From list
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
    UnitIndex m_index;
    std::vector<UnitHit> m_hits;
    std::optional<Choice> m_choice;
    QDialog* m_window;
    QLineEdit* m_text;
    QListWidget* m_list;
    QLabel* m_count;
};

} // namespace mnsx
