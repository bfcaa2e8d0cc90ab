#pragma once

#include "platform/control.h"

namespace mnsx::platform {

class TextBoxEdit;

// A single-line text box. Writing its text, like typing, runs the change handler
// before the write returns. Copy and paste keys are left to the window's own
// commands: the box keeps none of them for itself.
class TextBox : public Control {
public:
    explicit TextBox(QWidget* parent, const std::string& text);

    QWidget* widget() const override;

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);

    int selStart() const;
    int selLength() const;
    void setSelection(int start, int length);
    void setFocus();

    // A mark on the box that the reader stopped before the end of the text, with a
    // tip that says what it read instead; the text itself is left as typed.
    void setUnreadCue(bool shown, const std::string& tip);
    bool hasUnreadCue() const { return m_unreadCue; }

    ChangeHandler changeHandler;
    ChangeHandler gotFocusHandler;
    TextObserver observer;

private:
    friend class TextBoxEdit;
    void userEdited();
    void textWritten();

    TextBoxEdit* m_edit;
    std::string m_text;
    bool m_unreadCue = false;
};

} // namespace mnsx::platform
