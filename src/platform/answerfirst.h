#pragma once

namespace mnsx::platform {

class Form;

// While a link client's poke is served, a window that asks to be repainted at once is
// repainted as soon as the poke has been answered, not before: on X the repaint means
// painting and sending the changed pixels to the server, and the client's answer waited
// for both. The window is still repainted once the handler has run, before anything
// else the program does; a poke's many requests for one window make one repaint.
class AnswerFirst {
public:
    AnswerFirst();
    ~AnswerFirst();
    AnswerFirst(const AnswerFirst&) = delete;
    AnswerFirst& operator=(const AnswerFirst&) = delete;

    // True, and the repaint is taken in hand, when a poke is being served.
    static bool holdRepaint(Form& form);
};

} // namespace mnsx::platform
