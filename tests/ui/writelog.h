#pragma once

// Every write of the main window's labels and amount box, in order, as a link client
// watching the items would see them, with the state of LinkEcho at the moment of the
// write. It listens through the controls' observers and passes each write on to the
// observer that was there before (the link), which it restores when it goes.

#include <QStringList>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mnsx {
class MensurixForm;
namespace platform {
class Label;
}
} // namespace mnsx

namespace mnsx::uitest {

struct Write {
    std::string item; // the control's name: "ToAmt", "SetAmt", "FromAmt", ...
    std::string text;
    bool linkEcho = false;
};

class WriteLog {
public:
    explicit WriteLog(MensurixForm& form);
    ~WriteLog();
    WriteLog(const WriteLog&) = delete;
    WriteLog& operator=(const WriteLog&) = delete;

    const std::vector<Write>& writes() const { return m_writes; }
    // The texts written into one control, in order.
    QStringList textsOf(const std::string& item) const;
    // Position of the first write of item, or -1.
    int firstWriteOf(const std::string& item) const;
    void clear() { m_writes.clear(); }

private:
    using Observer = std::function<void(const std::string&)>;
    MensurixForm& m_form;
    std::vector<Write> m_writes;
    std::vector<std::pair<Observer*, Observer>> m_previous;
};

} // namespace mnsx::uitest
