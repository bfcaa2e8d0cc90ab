#pragma once

// mnsx-convert as the tests run it: the built program, or a copy of it placed in a
// folder of the test's own, with its outputs and exit status.

#include "appfixture.h"
#include "support/datafile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mnsx::converttest {

struct Run {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QString describe() const;
};

// Where the program's standard streams go in place of the test's pipes: a path each, or
// closed; and how long it may run before it is killed (finished is false then).
struct Streams {
    QByteArray inputPath;
    QByteArray outputPath;
    bool closedInput = false;
    bool closedOutput = false;
    int timeoutMs = 30000;
};

QString builtProgram();
Run runConvert(const QStringList& arguments, const QByteArray& input = {},
               const QString& program = builtProgram(), const Streams& streams = {});

// Copies the built program to path (made executable); false if it cannot.
bool copyProgram(const QString& path);

// A catalogue with names to find, the Temperature category at 7:
//  1 &Distance  Metre 1, Kilometre (km) .001, Foot (ft), Foot (US survey), Mile,
//               @ Mile (Roman), Ångström 1E10
//  2 A&rea      Square metre 1, Square foot, Hectare .0001
//  3 &Weight    Kilogram 1, Megagram (Mg) .001, Milligram (mg) 1000000
//  4 Pre&ssure  Pascal 1, Pound per square inch (psi)
//  5 &Power     Watt only
//  6 &Empty     no unit
//  7 &Temp      Celsius, Fahrenheit, Kelvin, Rankine
//  8 &Broken    Zero (factor 0), One 1
test::CatalogueTable namedCatalogue();

} // namespace mnsx::converttest
