/*
 * Builds the catalogue tables the window tests load, each larger one by appending to the smaller,
 * so categories 1 to 10 are the same in all of them.
 */
#include "appfixture.h"
#include "support/datafile.h"

namespace mnsx::uitest {

using namespace mnsx::test;

test::CatalogueTable smallCatalogue()
{
    // Factors count units per one first unit: 1 inch in feet is 3.2808398950131233 /
    // 39.37007874015748, about .0833.
    return {
        {"Distance",
         {{"Metre", "1"},
          {"Foot", "3.2808398950131233"},
          {"Centimetre", "100"},
          {"Inch", "39.37007874015748"}}},
        {"Area",
         {{"Square Metre", "1"}, {"Square Foot", "10.763910416709722"}, {"Hectare", ".0001"}}},
        {"Volume", {{"Litre", "1"}, {"Millilitre", "1000"}}},
        {"Weight", {{"Kilogram", "1"}, {"Pound", "2.2046226218487757"}, {"Gram", "1000"}}},
        {"Power", {{"Watt", "1"}}},
        {"Pressure", {{"Pascal", "1"}, {"Bar", ".00001"}}},
        {"Temperature", {{"Celsius", ""}, {"Fahrenheit", ""}, {"Kelvin", ""}, {"Rankine", ""}}},
        {"Time", {}},
        {"Energy",
         {{"Joule", "1"}, {"Calorie", ".2390057361376673"}, {" ", "1"}, {"Erg", "10000000"}}},
        {"Speed", {{"  Metre per second", "1"}, {"Knot", "1.9438444924406046"}}},
    };
}

test::CatalogueTable seventeenCategories()
{
    test::CatalogueTable table = smallCatalogue();
    // Ten and seven make 17; two units apiece fill both starting positions, 1 and 2.
    for (const char* name :
         {"Force", "Concentration", "Current", "Hydraulics", "Density", "Velocity", "Viscosity"})
        table.push_back({name, {{"Unit A", "1"}, {"Unit B", "2"}}});
    return table;
}

QByteArray thirtyOneCategories()
{
    test::CatalogueTable table = seventeenCategories();
    // Appends fourteen entries, from 17 to 31.
    while (table.size() < 31)
        table.push_back({"More", {{"One", "1"}, {"Two", "2"}}});
    return test::DatWriter().catalogue(table).bytes();
}

} // namespace mnsx::uitest
