#pragma once

// The window tests' own small catalogues, beside what every window test takes from the
// shared test support (tests/support): the application as mnsx50 sets it up, a
// throw-away program folder and a main window that has run its load handler.

#include "support/datafile.h"

#include <QByteArray>

namespace mnsx::uitest {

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
test::CatalogueTable smallCatalogue();
// The small catalogue and seven more, so that loading makes button 17.
test::CatalogueTable seventeenCategories();
// A data file of 31 categories, one more than the tables hold: the fatal load error.
QByteArray thirtyOneCategories();

// The data file's bytes for a table the program accepts.
inline QByteArray datBytes(const test::CatalogueTable& table)
{
    return test::writeCatalogue(table);
}

} // namespace mnsx::uitest
