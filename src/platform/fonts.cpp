#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace mnsx::platform {

namespace {

// Whether the font database's list of families holds this one. A family that two
// foundries make (a second copy installed, say) is listed once for each foundry, as
// "Family [Foundry]", and never by its name alone.
bool listsFamily(const QStringList& families, QStringView name)
{
    return std::any_of(families.begin(), families.end(), [name](QStringView listed) {
        if (!listed.startsWith(name, Qt::CaseInsensitive))
            return false;
        const QStringView foundry = listed.sliced(name.size());
        return foundry.isEmpty() || (foundry.startsWith(u" [") && foundry.endsWith(u']'));
    });
}

} // namespace

const QString& classicFace()
{
    // The stand-in is picked here rather than left to Qt's substitution table: a font of
    // a face that is not installed has Qt work out fontconfig's whole fallback list for
    // that face before it tries a substitute, 5 million instructions of the start-up.
    static const QString face = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* candidate :
             {ClassicFace, "Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"}) {
            const QString name = QString::fromLatin1(candidate);
            if (listsFamily(installed, name))
                return name;
        }
        return QString::fromLatin1(ClassicFace);
    }();
    return face;
}

QFont classicFont(double points, bool bold)
{
    QFont font(classicFace());
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace mnsx::platform
