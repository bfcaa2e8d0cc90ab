#pragma once

#include "conversion/numberreader.h"
#include "conversion/rendering.h"
#include "platform/linksource.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Stands in for the main window behind the link: plain texts for the controls, and for
// the four settable labels a change handler that, as the window's do, writes the value
// it read back in its own form (a whole number, the amount's full-precision text) and
// recomputes "ToAmt" from them, so a test can see that a poke's whole effect is in place
// when the poke returns. It takes every value the reader can read.
class FakeWindow {
public:
    explicit FakeWindow(mnsx::platform::LinkSource& source) : m_source(source)
    {
        for (const char* name : {"Category", "FromUnit", "ToUnit", "SetAmt"}) {
            add(name, true);
        }
        for (const char* name : {"ToAmt", "FromLabel", "Label1"}) {
            add(name, false);
        }
    }

    // A write by the program itself, as the window makes after each conversion.
    void write(const std::string& item, const std::string& text)
    {
        texts[item] = text;
        m_source.notifyChanged(item, text);
    }

    std::string resultFor() const
    {
        return texts.at("Category") + "|" + texts.at("FromUnit") + "|" + texts.at("ToUnit") + "|" +
               texts.at("SetAmt");
    }

    std::map<std::string, std::string> texts = {
        {"Category", "1"}, {"FromUnit", "1"},    {"ToUnit", "2"},
        {"SetAmt", "1"},   {"ToAmt", "1|1|2|1"}, {"FromLabel", "Caf\xE9 \x80"},
        {"Label1", "To"},
    };
    std::vector<std::pair<std::string, std::string>> pokes;
    std::map<std::string, int> requests;

private:
    static std::string taken(const std::string& name, const std::string& text)
    {
        if (name == "SetAmt") {
            const auto amount = mnsx::readNumber(text);
            return amount ? mnsx::renderFull(*amount) : text;
        }
        const auto number = mnsx::readWholeNumber(text);
        return number ? mnsx::renderWhole(*number) : text;
    }

    void add(const std::string& name, bool hasChangeHandler)
    {
        m_source.addItem({name,
                          [this, name] {
                              ++requests[name];
                              return texts.at(name);
                          },
                          [this, name, hasChangeHandler](const std::string& text) {
                              pokes.emplace_back(name, text);
                              write(name, text);
                              if (hasChangeHandler) {
                                  write(name, taken(name, text));
                                  write("ToAmt", resultFor());
                              }
                          }});
    }

    mnsx::platform::LinkSource& m_source;
};
