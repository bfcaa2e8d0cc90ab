#pragma once

namespace mnsx::platform {

class Form;

// While a link client's poke is served, a window that asks to be repainted at once is
// repainted as soon as the poke has been answered, not before: on X the repaint means
// painting and sending the changed pixels to the server, and the client's answer waited
// for both. The repaint follows the answer at once, after only the calls that were
// already waiting; a poke's many requests for one window make one repaint.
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
