#pragma once

// The main window as the window tests meet it: an application set up as mnsx50's
// main() sets it up, a window that has run its load handler and holds the focus, and
// the real widgets behind its controls.

#include "support/appfolder.h"

#include "app/mensurixform.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class QLineEdit;
class QListView;
class QPushButton;

namespace mnsx::test {

// The C locale, the classic style and the classic face, as the program has them.
// Call from every initTestCase().
void initApplication();

// Builds the main window for the folder and runs its load handler. On success the
// window is shown and active, so keys and shortcuts reach it; null, with the reason in
// error, when loading failed or the window never became active.
std::unique_ptr<MensurixForm> openWindow(const AppFolder& folder, std::string& error);
// The same, with the reason recorded as a test failure.
std::unique_ptr<MensurixForm> startMainWindow(const AppFolder& folder);

// The real widgets behind the window's controls.
QLineEdit* amountEdit(MensurixForm& form);
QListView* fromList(MensurixForm& form);
QListView* tooList(MensurixForm& form);
QPushButton* categoryButton(MensurixForm& form, int index);
QStringList listEntries(QListView* list);
// How many entries a unit list holds, its selected rows (0-based), its current row
// (-1 for none) and where an entry stands on its viewport.
int entryCount(QListView* list);
QList<int> selectedRows(QListView* list);
int currentRow(QListView* list);
QRect entryRect(QListView* list, int row);

// Mouse clicks where the user would make them: on a row of a unit list, and on a
// command of the main window's menu bar by its position (0 is Edit).
void clickListRow(QListView* list, int row);
void clickMenuBarCommand(MensurixForm& form, int position);

// The program's texts here are ASCII; Qt Test prints QStrings.
inline QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace mnsx::test
