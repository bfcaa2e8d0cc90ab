#include "platform/answerfirst.h"

#include "platform/form.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace mnsx::platform {

namespace {
// Handlers run one at a time on the one user-interface thread, and so do pokes.
bool serving = false;
std::vector<QPointer<Form>> held;
} // namespace

AnswerFirst::AnswerFirst()
{
    serving = true;
}

AnswerFirst::~AnswerFirst()
{
    serving = false;
    if (held.empty())
        return;
    // Posted now, delivered after the bus has been handed the answer: Qt sends it once
    // the poke's method has returned.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [forms = std::move(held)] {
            for (const QPointer<Form>& form : forms) {
                if (form)
                    form->repaintNow();
            }
        },
        Qt::QueuedConnection);
    held.clear();
}

bool AnswerFirst::holdRepaint(Form& form)
{
    if (!serving)
        return false;
    if (std::none_of(held.begin(), held.end(), [&](const QPointer<Form>& f) { return f == &form; }))
        held.emplace_back(&form);
    return true;
}

} // namespace mnsx::platform
