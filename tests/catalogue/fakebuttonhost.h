/*
 * Takes the place of the window in layout tests by turning each call into one line of text in
 * events, so that order and arguments can be compared as strings. A test fills widths, runs the
 * layout, then reads events whole or by prefix.
 */
#pragma once

#include "catalogue/buttoncolumns.h"

#include <QString>
#include <QStringList>

#include <map>
#include <string>

namespace mnsx::test {

// Records what the layout asks of the window, in order. A text measures as its entry
// in widths, else 100 twips a byte.
class FakeButtonHost : public ButtonColumnHost {
public:
    std::map<std::string, int> widths;
    QStringList events;

    void createButton(int index) override { events << QStringLiteral("create %1").arg(index); }
    void setButtonCaption(int index, const std::string& caption) override
    {
        events << QStringLiteral("caption %1 '%2'").arg(index).arg(QString::fromStdString(caption));
    }
    int measureText(const std::string& text) override
    {
        events << QStringLiteral("measure '%1'").arg(QString::fromStdString(text));
        const auto found = widths.find(text);
        // Bytes count, not characters: "C1 " without an entry measures 300.
        return found != widths.end() ? found->second : 100 * static_cast<int>(text.size());
    }
    void placeButton(int index, int left, int top, int width) override
    {
        events << QStringLiteral("place %1 at %2,%3 width %4")
                      .arg(index)
                      .arg(left)
                      .arg(top)
                      .arg(width);
    }

    // Keeps the recorded order. "place 1" also matches button 17, so a search for one button needs
    // the blank after its number.
    QStringList eventsStartingWith(const QString& prefix) const
    {
        QStringList found;
        for (const QString& event : events) {
            if (event.startsWith(prefix)) {
                found << event;
            }
        }
        return found;
    }
};

} // namespace mnsx::test
