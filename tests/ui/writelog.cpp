/*
 * Records writes by putting a lambda in front of the observer of each hooked control; the lambda
 * notes the write, then calls the observer it displaced. The lambdas hold a pointer to the log, so
 * the form must outlive the log, whose destructor takes them out again.
 */
#include "writelog.h"

#include "app/mensurixform.h"

namespace mnsx::uitest {

WriteLog::WriteLog(MensurixForm& form) : m_form(form)
{
    auto& c = form.m_controls;
    auto hook = [this](const char* name, Observer& observer) {
        m_previous.emplace_back(&observer, observer);
        // The lambda needs a copy of its own: calling through the slot would call the lambda
        // again.
        Observer previous = observer;
        observer = [this, name, previous](const std::string& text) {
            // LinkEcho is read before the previous observer runs.
            m_writes.push_back({name, text, m_form.LinkEcho});
            if (previous)
                previous(text);
        };
    };
    hook("FromLabel", c.FromLabel->observer);
    hook("FromAmt", c.FromAmt->observer);
    hook("ToLabel", c.ToLabel->observer);
    hook("ToAmt", c.ToAmt->observer);
    hook("Category", c.Category->observer);
    hook("FromUnit", c.FromUnit->observer);
    hook("SetAmt", c.SetAmt->observer);
    hook("ToUnit", c.ToUnit->observer);
    hook("CatLabel", c.CatLabel->observer);
}

WriteLog::~WriteLog()
{
    for (auto& [observer, previous] : m_previous)
        *observer = std::move(previous);
}

QStringList WriteLog::textsOf(const std::string& item) const
{
    QStringList texts;
    for (const Write& write : m_writes) {
        if (write.item == item)
            texts << QString::fromStdString(write.text);
    }
    return texts;
}

int WriteLog::firstWriteOf(const std::string& item) const
{
    for (size_t i = 0; i < m_writes.size(); ++i) {
        if (m_writes[i].item == item)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace mnsx::uitest
