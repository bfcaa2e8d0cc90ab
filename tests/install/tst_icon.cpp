// The icon: the window's own is the design's 32 x 32 pixels (a copy of them is kept in
// tests/data/icon), and the desktop's sizes and the SVG are the same shapes.

#include "app/icon.h"
#include "app/mensurixform.h"
#include "app/windowview.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QXmlStreamReader>

#include <algorithm>
#include <iterator>

namespace {
QImage designPixels()
{
    return QImage(QStringLiteral(MNSX_TEST_DATA "/icon/mnsx50-32.png"))
        .convertToFormat(QImage::Format_RGB32);
}
} // namespace

class Icon : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(!designPixels().isNull());
    }

    void drawnAsDesigned()
    {
        QCOMPARE(mnsx::mensurixIcon().convertToFormat(QImage::Format_RGB32), designPixels());
        QCOMPARE(mnsx::mensurixIcon(32).convertToFormat(QImage::Format_RGB32), designPixels());
    }

    void theWindowShowsIt()
    {
        QTemporaryDir folder;
        mnsx::MensurixForm form(folder.path().toStdString() + '/');
        const QIcon icon = form.view().form.window()->windowIcon();
        QCOMPARE(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_RGB32),
                 designPixels());
    }

    // Scaled by a whole number, every cell of the grid becomes a block whose middle has
    // the cell's colour. The disc and the triangle are smooth curves and edges there, and
    // the design's pixels only one way of rounding them: around those shapes most cells
    // agree, everywhere else every cell does.
    void largerSizesFollowTheGrid_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {64, 128, 256})
            QTest::addRow("%d", size) << size;
    }

    void largerSizesFollowTheGrid()
    {
        QFETCH(int, size);
        const QImage icon = mnsx::mensurixIcon(size);
        QCOMPARE(icon.size(), QSize(size, size));
        const QImage design = designPixels();
        const QRect curved[] = {QRect(16, 2, 12, 12), QRect(9, 11, 14, 8), QRect(12, 26, 5, 5)};
        const int scale = size / 32;
        int curvedCells = 0;
        QStringList curvedDiffering;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const bool same =
                    icon.pixel(x * scale + scale / 2, y * scale + scale / 2) == design.pixel(x, y);
                const bool nearCurve =
                    std::any_of(std::begin(curved), std::end(curved),
                                [&](const QRect& r) { return r.contains(x, y); });
                if (!nearCurve) {
                    QVERIFY2(same, qPrintable(QStringLiteral("cell (%1,%2)").arg(x).arg(y)));
                    continue;
                }
                ++curvedCells;
                if (!same)
                    curvedDiffering << QStringLiteral("(%1,%2)").arg(x).arg(y);
            }
        }
        QVERIFY2(curvedDiffering.size() * 4 < curvedCells, qPrintable(curvedDiffering.join(u' ')));
    }

    // Smaller, the one-cell outline and shadow blend into the face; the shapes stay.
    void smallerSizes_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 48})
            QTest::addRow("%d", size) << size;
    }

    void smallerSizes()
    {
        QFETCH(int, size);
        const QImage icon = mnsx::mensurixIcon(size);
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(!icon.hasAlphaChannel());
        QVERIFY(qGray(icon.pixel(0, 0)) < 160); // the outline darkens the corner
        QCOMPARE(icon.pixelColor(size * 10 / 32, size * 8 / 32), QColor(0, 0, 255));
        QCOMPARE(icon.pixelColor(size * 22 / 32, size * 8 / 32), QColor(0, 255, 0));
        QCOMPARE(icon.pixelColor(size * 3 / 32, size / 2), QColor(192, 192, 192));
    }

    void scalableOnTheSameGrid()
    {
        QXmlStreamReader svg(mnsx::mensurixIconSvg());
        QVERIFY(svg.readNextStartElement());
        QCOMPARE(svg.name(), QStringLiteral("svg"));
        QCOMPARE(svg.attributes().value(QStringLiteral("viewBox")), QStringLiteral("0 0 32 32"));
        int shapes = 0;
        while (svg.readNextStartElement()) {
            ++shapes;
            svg.skipCurrentElement();
        }
        QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
        QVERIFY(shapes > 0);
    }
};

QTEST_MAIN(Icon)
#include "tst_icon.moc"
