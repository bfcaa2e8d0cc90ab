#pragma once

// One run of an installed program as its user closes it: started on a private bus with
// a home folder of the test's, until its link answers, then SIGTERM, which closes the
// window as its close box does (the options are saved).

#include "converter.h"
#include "stage.h"

#include <QString>

namespace mnsx::e2e {

// Empty when the program ran and closed with status 0, else what went wrong.
inline QString runAndClose(const QString& program, const QString& home)
{
    Stage stage;
    QString error;
    if (!stage.start(Stage::Parts{.display = false, .bus = true}, &error))
        return error;
    QProcessEnvironment environment = stage.environment(true);
    environment.insert(QStringLiteral("HOME"), home);
    Converter converter;
    if (!converter.start(program, environment, stage.scratch(), &error) ||
        !converter.waitUntilLinked(stage.bus(), &error))
        return error;
    const Exit exit = converter.terminate();
    if (!exit.cleanWith(0))
        return exit.describe() + QStringLiteral("; stderr: ") +
               QString::fromUtf8(converter.standardError());
    return {};
}

} // namespace mnsx::e2e
