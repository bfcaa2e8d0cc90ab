// Build step: writes the program's icon as a PNG for the desktop entry.

#include "app/icon.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mnsx-icon OUT.png\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!mnsx::mensurixIcon().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "mnsx-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
