#pragma once

// The ground every window test stands on: an application set up as mnsx50's main()
// sets it up, a throw-away AppFolder with a tiny MNSX.DAT (and MNSX.INI when a test
// wants one), and a main window that has run its load handler and holds the focus.

#include "app/mensurixform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace mnsx::uitest {

// The C locale, the classic style and the font substitutes, as the program has them.
// Call from every initTestCase().
void initApplication();

struct UnitRow {
    std::string name;
    std::string factor;
};
struct CategoryRow {
    std::string name;
    std::vector<UnitRow> units;
};
using CatalogueTable = std::vector<CategoryRow>;

// Ten categories, chosen for the cases the window must handle:
//  1 Distance     Metre 1, Foot 3.2808398950131233, Centimetre 100, Inch 39.37007874015748
//  2 Area         Square Metre 1, Square Foot 10.763910416709722, Hectare .0001
//  3 Volume       Litre 1, Millilitre 1000
//  4 Weight       Kilogram 1, Pound 2.2046226218487757, Gram 1000
//  5 Power        Watt only (one unit)
//  6 Pressure     Pascal 1, Bar .00001
//  7 Temperature  Celsius, Fahrenheit, Kelvin, Rankine (formulas, no factors)
//  8 Time         no unit at all
//  9 Energy       Joule 1, Calorie .2390057361376673, a blank name, Erg 10000000
// 10 Speed        "  Metre per second" 1 (leading blanks), Knot 1.9438444924406046
// Buttons 11 to 16 stay as designed.
CatalogueTable smallCatalogue();
// The small catalogue and seven more, so that loading makes button 17.
CatalogueTable seventeenCategories();

// The data file's bytes for a table.
QByteArray datBytes(const CatalogueTable& table);

// A temporary folder standing in for the program's folder.
class AppFolder {
public:
    AppFolder(); // no MNSX.DAT: the program has to create it
    explicit AppFolder(const CatalogueTable& table);

    std::string path() const; // ends in "/", as the window expects
    QString filePath(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const; // "<missing>" when there is no such file
    bool exists(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

// Builds the main window for the folder and runs its load handler. On success the
// window is shown and active, so keys and shortcuts reach it; null (with a test
// failure recorded) when loading failed or the window never became active.
std::unique_ptr<MensurixForm> startMainWindow(const AppFolder& folder);

// The real widgets behind the window's controls.
QLineEdit* amountEdit(MensurixForm& form);
QListWidget* fromList(MensurixForm& form);
QListWidget* tooList(MensurixForm& form);
QPushButton* categoryButton(MensurixForm& form, int index);
QStringList listEntries(QListWidget* list);

// Mouse clicks where the user would make them: on a row of a unit list, and on a
// command of the main window's menu bar by its position (0 is Edit).
void clickListRow(QListWidget* list, int row);
void clickMenuBarCommand(MensurixForm& form, int position);

// The program's texts here are ASCII; Qt Test prints QStrings.
inline QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace mnsx::uitest
