/*
 * Puts a recording function in place of each text observer of the form; the form must outlive the
 * log, whose destructor writes the old observers back through the stored pointers.
 */
#include "writelog.h"

#include "app/windowview.h"

namespace mnsx::uitest {

WriteLog::WriteLog(MensurixForm& form) : m_form(form)
{
    for (const auto& [control, observer] : form.act().textObservers()) {
        m_previous.emplace_back(observer, *observer);
        Observer previous = *observer;
        const char* name = control; // clang 14 cannot capture a structured binding
        *observer = [this, name, previous](const std::string& text) {
            // Recorded before it is passed on, so that any write the previous observer causes in
            // turn lands after this one, and linkEcho is read before that observer runs.
            m_writes.push_back({name, text, m_form.view().linkEcho()});
            if (previous)
                previous(text);
        };
    }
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
