// Build step: writes the program's icon into an icon theme folder, as
// OUT/<n>x<n>/apps/NAME.png for each size and OUT/scalable/apps/NAME.svg.

#include "app/icon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {
bool write(const QString& folder, const QString& file, const auto& save)
{
    // The folder must exist before save opens the file; || skips save when mkpath fails.
    if (!QDir().mkpath(folder) || !save(folder + u'/' + file)) {
        std::fprintf(stderr, "mnsx-icon: cannot write %s/%s\n", qPrintable(folder),
                     qPrintable(file));
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: mnsx-icon OUT NAME SIZE...\n");
        return 1;
    }
    // Qt picks its platform plugin while QGuiApplication is constructed, so this must come first;
    // offscreen lets the step run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        // atoi gives 0 for text that does not start with a number, so the check below refuses
        // words as well as zero and negatives.
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::fprintf(stderr, "mnsx-icon: not a size: %s\n", argv[i]);
            return 1;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (!write(folder, name + QStringLiteral(".png"), [size](const QString& path) {
                return mnsx::mensurixIcon(size).save(path, "PNG");
            }))
            return 1;
    }
    const bool svg =
        write(out + QStringLiteral("/scalable/apps"), name + QStringLiteral(".svg"),
              [](const QString& path) {
                  // QFile buffers writes, so a matching byte count does not prove that the data
                  // reached the file; flush makes a failure such as a full disk show here.
                  QFile file(path);
                  return file.open(QIODevice::WriteOnly) &&
                         file.write(mnsx::mensurixIconSvg()) == mnsx::mensurixIconSvg().size() &&
                         file.flush();
              });
    return svg ? 0 : 1;
}
