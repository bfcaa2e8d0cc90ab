#pragma once

#include "platform/control.h"

#include <QColor>

class QLabel;

namespace mnsx::platform {

// A static text. Writing the caption runs the change handler, as any change does.
class Label : public Control {
public:
    enum class Alignment { Left, Centre, Right };

    Label(QWidget* parent, const std::string& caption);

    QWidget* widget() const override;

    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption);

    void setAlignment(Alignment alignment);
    void setBorder(bool singleLine);
    void setTextColour(const QColor& colour);
    void setBackColour(const QColor& colour);
    void setWordWrap(bool wrap);
    // The control that an access key in the caption gives the focus to.
    void setMnemonicTarget(QWidget* target);

    ChangeHandler changeHandler;
    TextObserver observer;

private:
    void showCaption();

    QLabel* m_label;
    std::string m_caption;
    bool m_hasTarget = false;
};

} // namespace mnsx::platform
