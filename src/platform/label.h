#pragma once

#include "platform/control.h"

#include <QColor>

#include <optional>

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
    // A colour fixed by the design. The text keeps it wherever it is readable on the
    // background it lands on; on one where it would not be (under a dark palette, say),
    // the text takes the palette's own text colour. Decided when set, from the palette
    // the window has then.
    void setTextColour(const QColor& colour);
    void setBackColour(const QColor& colour);
    void setWordWrap(bool wrap);
    // The control that an access key in the caption gives the focus to.
    void setMnemonicTarget(QWidget* target);
    // A wrapped text that needs more lines than the label's height holds makes the
    // label taller (never shorter), so that a stand-in face wider than the design's
    // cuts nothing off.
    void setGrowToText(bool grow);

    ChangeHandler changeHandler;
    TextObserver observer;

private:
    void showCaption();
    void applyColours();
    void fitToContent() override;

    QLabel* m_label;
    std::string m_caption;
    bool m_hasTarget = false;
    bool m_growToText = false;
    std::optional<QColor> m_textColour;
    std::optional<QColor> m_backColour;
};

} // namespace mnsx::platform
