#pragma once

#include "platform/control.h"

#include <QObject>

#include <map>
#include <memory>

class QPushButton;

namespace mnsx::platform {

class CommandButton : public Control {
public:
    CommandButton(QWidget* parent, const std::string& caption);
    QWidget* widget() const override;
    QPushButton* button() const { return m_button; }

    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption);
    bool isBold() const;
    void setBold(bool bold);
    void bringToFront();

private:
    QPushButton* m_button;
    std::string m_caption;
};

// An indexed array of push buttons: every click runs one handler with the element's
// index. Further elements are made at run time as copies of element 1.
class ButtonArray {
public:
    explicit ButtonArray(QWidget* parent) : m_parent(parent) {}

    CommandButton& add(int index, const std::string& caption, const TwipsRect& geometry,
                       const QFont& font);
    // A new element with element 1's font and height; visible, regular weight.
    CommandButton& createCopyOfFirst(int index);

    bool exists(int index) const { return m_buttons.count(index) != 0; }
    CommandButton& operator[](int index) { return *m_buttons.at(index); }
    const CommandButton& operator[](int index) const { return *m_buttons.at(index); }
    int highestIndex() const { return m_buttons.empty() ? 0 : m_buttons.rbegin()->first; }

    std::function<void(int index)> clickHandler;

private:
    CommandButton& insert(int index, std::unique_ptr<CommandButton> button);

    QWidget* m_parent;
    std::map<int, std::unique_ptr<CommandButton>> m_buttons;
    // The receiver of every click: the buttons are the window's and may outlive the
    // array, and a click then reaches nothing.
    QObject m_callbackContext;
};

} // namespace mnsx::platform
