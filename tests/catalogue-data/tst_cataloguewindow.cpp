// The standard catalogue in the real main window: every category button inside the
// window with its caption whole, and every unit name whole in the unit-name labels, as
// the window's own font measures them. The design font falls back to Liberation Sans on
// a Debian desktop (scripts/setup installs it); these checks hold for that font.

#include "standardcatalogue.h"
#include "support/appfolder.h"
#include "support/datafile.h"
#include "support/window.h"

#include "app/mainwindowdesign.h"
#include "app/windowview.h"
#include "appfixture.h"
#include "platform/control.h"
#include "platform/twips.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace mnsx::test;
using namespace mnsx::uitest;

namespace {

// The measures hold for the design font's substitute; another face says nothing about
// them. Empty when the window has that font, else what it has instead.
QString otherFace(mnsx::MensurixForm& form)
{
    const QString family = QFontInfo(form.view().form.font()).family();
    return family == QLatin1String("Liberation Sans") ? QString() : family;
}

// The bevel a push button draws inside its edge, on each side, in pixels.
constexpr int ButtonBevel = 2;

QString withoutAccessKey(QString caption)
{
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}

} // namespace

class TestCatalogueWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonsInsideTheWindowAndWhole();
    void unitNamesFitTheirLabels();
    void lookedForUnitsOnTheFirstScreen_data();
    void lookedForUnitsOnTheFirstScreen();
    void accessKeysOfTheCategories_data();
    void accessKeysOfTheCategories();
    void sharedAccessKeyMovesTheFocus();
    void temperatureWithFewerScales_data();
    void temperatureWithFewerScales();

private:
    AppFolder m_folder;
    std::unique_ptr<mnsx::MensurixForm> m_form;
    std::unique_ptr<mnsx::Catalogue> m_catalogue;
};

void TestCatalogueWindow::initTestCase()
{
    initApplication();
    const QByteArray standard = readAll(standardDatPath());
    QVERIFY2(!standard.isEmpty(), qPrintable("cannot read " + standardDatPath()));
    m_catalogue = loadCatalogueBytes(standard);
    QVERIFY(m_catalogue);
    QVERIFY(m_folder.write(QStringLiteral("MNSX.DAT"), standard));
    m_form = startMainWindow(m_folder);
    QVERIFY(m_form);
}

void TestCatalogueWindow::buttonsInsideTheWindowAndWhole()
{
    if (const QString face = otherFace(*m_form); !face.isEmpty()) {
        QSKIP(qPrintable("the window font is " + face + ", not Liberation Sans"));
    }
    const int clientWidth = mnsx::design::ClientWidth / mnsx::platform::TwipsPerPixel;
    QStringList problems;
    int rightEdge = 0;
    QStringList columns;
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        QPushButton* button = categoryButton(*m_form, c);
        QVERIFY(button);
        const QRect place = button->geometry();
        rightEdge = std::max(rightEdge, place.x() + place.width());
        if ((c - 1) % 4 == 0) {
            columns << QStringLiteral("%1+%2").arg(place.x()).arg(place.width());
        }
        const QString caption = button->text();
        QCOMPARE(caption, shown(m_catalogue->categoryName(c)));
        if (place.x() + place.width() > clientWidth) {
            problems << QStringLiteral("%1 ends at x = %2, past the window's %3")
                            .arg(caption)
                            .arg(place.x() + place.width())
                            .arg(clientWidth);
        }
        // Measured in the button's own font: bold for the selected category, regular for
        // the rest; the bold form is the wider, and any button can be selected.
        QFont bold = button->font();
        bold.setBold(true);
        const double needed = QFontMetricsF(bold).horizontalAdvance(withoutAccessKey(caption));
        if (needed + 2 * ButtonBevel > place.width()) {
            problems << QStringLiteral("%1 needs %2 pixels in bold, the button is %3 wide")
                            .arg(caption)
                            .arg(needed, 0, 'f', 1)
                            .arg(place.width());
        }
    }
    qInfo().noquote() << "button columns (left+width, pixels):" << columns.join(u' ')
                      << "right edge" << rightEdge << "of" << clientWidth;
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // Where the design's fonts hold the buttons, the window keeps the design's width.
    QCOMPARE(m_form->view().form.client()->width(), clientWidth);
}

void TestCatalogueWindow::unitNamesFitTheirLabels()
{
    if (const QString face = otherFace(*m_form); !face.isEmpty()) {
        QSKIP(qPrintable("the window font is " + face + ", not Liberation Sans"));
    }
    // FromLabel and ToLabel show the selected unit's name on one line in 12-point bold;
    // the lists below them use the smaller window font, so a name that fits the label
    // fits the lists too.
    QWidget* label = m_form->view().FromLabel.widget();
    QVERIFY(label);
    const QFontMetricsF metrics(label->font());
    QStringList problems;
    double widest = 0;
    QString widestName;
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        for (int u = 1; u <= m_catalogue->listedUnitCount(c); ++u) {
            const QString name = shown(m_catalogue->unitName(u, c));
            const double width = metrics.horizontalAdvance(name);
            if (width > widest) {
                widest = width;
                widestName = name;
            }
            if (width > label->width()) {
                problems << QStringLiteral("%1 / %2: %3 pixels, the label is %4")
                                .arg(shown(m_catalogue->categoryName(c)), name)
                                .arg(width, 0, 'f', 1)
                                .arg(label->width());
            }
        }
    }
    qInfo().noquote() << "widest unit name:" << widestName << widest << "pixels of"
                      << label->width();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// The units a user looks for stand in the list's first screen, the rows it shows before
// any scrolling, and in the order given (common prefixes by size).
void TestCatalogueWindow::lookedForUnitsOnTheFirstScreen_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("units");
    QTest::newRow("Pressure: mmHg and inHg") << 6
                                             << QStringList{"Pascal [Pa]",
                                                            "Bar [bar]",
                                                            "Pound-force per square inch [psi]",
                                                            "Millibar [mbar]",
                                                            "Millimetre of mercury (conv.) [mmHg]",
                                                            "Inch of mercury (conv.) [inHg]"};
    QTest::newRow("Volume: the cups and the metric spoons")
        << 3
        << QStringList{"Cup (US customary)",
                       "Tablespoon (US) [tbsp]",
                       "Teaspoon (US) [tsp]",
                       "Cup (US legal, 240 mL)",
                       "Tablespoon (metric, 15 mL) [tbsp]",
                       "Teaspoon (metric, 5 mL) [tsp]"};
    QTest::newRow("Weight: the small prefixes by size")
        << 4
        << QStringList{"Milligram [mg]", "Microgram [\u00B5g]", "Nanogram [ng]", "Picogram [pg]"};
    QTest::newRow("Temp: the four scales by their symbols")
        << 7
        << QStringList{"Celsius [\u00B0C]", "Fahrenheit [\u00B0F]", "Kelvin [K]",
                       "Rankine [\u00B0R]"};
    QTest::newRow("Energy: the food calorie beside the kilowatt-hour")
        << 9
        << QStringList{"Kilocalorie (thermochemical) [kcal]", "Food calorie (4.184 kJ) [Cal]",
                       "Kilowatt-hour [kWh]"};
    QTest::newRow("Power: food energy a day")
        << 5 << QStringList{"Watt [W]", "Kilocalorie (food) per day [kcal/d]"};
    QTest::newRow("Density: specific gravity")
        << 16 << QStringList{"Gram per cubic centimetre [g/cm\u00B3]", "Specific gravity [SG]"};
    QTest::newRow("Electric Potential: the common prefixes")
        << 30
        << QStringList{"Volt [V]", "Millivolt [mV]", "Kilovolt [kV]", "Microvolt [\u00B5V]",
                       "Megavolt [MV]"};
}

void TestCatalogueWindow::lookedForUnitsOnTheFirstScreen()
{
    if (const QString face = otherFace(*m_form); !face.isEmpty()) {
        QSKIP(qPrintable("the window font is " + face + ", not Liberation Sans"));
    }
    QFETCH(int, category);
    QFETCH(QStringList, units);
    QTest::mouseClick(categoryButton(*m_form, category), Qt::LeftButton);
    QListView* list = fromList(*m_form);
    QVERIFY(list);
    const QStringList entries = listEntries(list);
    const QRect screen = list->viewport()->rect();
    int previous = -1;
    for (const QString& unit : units) {
        const int row = static_cast<int>(entries.indexOf(unit));
        QVERIFY2(row >= 0, qPrintable(unit + " is not listed"));
        QVERIFY2(row > previous, qPrintable(unit + " stands before the unit above it here"));
        previous = row;
        const QRect place = list->visualRect(list->model()->index(row, 0));
        QVERIFY2(screen.contains(place),
                 qPrintable(QStringLiteral("%1, row %2, lies below the first screen (%3 pixels)")
                                .arg(unit)
                                .arg(row + 1)
                                .arg(screen.height())));
    }
}

// Alt with a category's own letter clicks its button with the Edit menu closed (&Copy
// and &Paste take C and P only while it is open); the focus stays where it was.
void TestCatalogueWindow::accessKeysOfTheCategories_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("category");
    QTest::newRow("Alt+P: Electric Potential") << int(Qt::Key_P) << 30;
    QTest::newRow("Alt+Y: Velocity") << int(Qt::Key_Y) << 17;
    QTest::newRow("Alt+X: Flux Density") << int(Qt::Key_X) << 29;
    QTest::newRow("Alt+H: Weight") << int(Qt::Key_H) << 4;
}

void TestCatalogueWindow::accessKeysOfTheCategories()
{
    QFETCH(int, key);
    QFETCH(int, category);
    AppFolder folder;
    QVERIFY(folder.write(QStringLiteral("MNSX.DAT"), readAll(standardDatPath())));
    auto form = startMainWindow(folder);
    QVERIFY(form);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus, Qt::Key(key), Qt::AltModifier);
    QTRY_COMPARE(form->view().category(), category);
    QCOMPARE(QApplication::focusWidget(), focus);
}

// The letter that Concentration and Dyn. Viscosity share moves the focus from one of the
// two buttons to the other with each press, and clicks neither.
void TestCatalogueWindow::sharedAccessKeyMovesTheFocus()
{
    AppFolder folder;
    QVERIFY(folder.write(QStringLiteral("MNSX.DAT"), readAll(standardDatPath())));
    auto form = startMainWindow(folder);
    QVERIFY(form);
    QStringList focused;
    for (int press = 1; press <= 3; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QTest::qWait(150); // a click that a press started would land by now
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY2(button,
                 qPrintable(QStringLiteral("press %1 left the focus on no button").arg(press)));
        focused << button->text();
    }
    const QStringList sharing{"&Concentration", "Dyn. Vis&cosity"};
    QVERIFY2(sharing.contains(focused[0]) && sharing.contains(focused[1]) &&
                 focused[0] != focused[1] && focused[2] == focused[0],
             qPrintable(focused.join(", ")));
    QCOMPARE(form->view().category(), 1);
}

// A data file whose Temperature holds fewer than the four formula scales: a selected
// position without a unit gives no result, and a pair of units that are there still
// converts by its formula.
void TestCatalogueWindow::temperatureWithFewerScales_data()
{
    QTest::addColumn<QStringList>("scales");
    QTest::addColumn<QString>("toLabel");
    QTest::addColumn<QString>("toAmt");
    QTest::newRow("Celsius alone: no Fahrenheit to convert to") << QStringList{"Celsius"} << " "
                                                                << "";
    QTest::newRow("Celsius and Fahrenheit") << QStringList{"Celsius", "Fahrenheit"} << "Fahrenheit"
                                            << "212";
}

void TestCatalogueWindow::temperatureWithFewerScales()
{
    QFETCH(QStringList, scales);
    QFETCH(QString, toLabel);
    QFETCH(QString, toAmt);
    CatalogueTable table = smallCatalogue();
    table[mnsx::TemperatureCategory - 1].units.clear();
    for (const QString& scale : scales) {
        table[mnsx::TemperatureCategory - 1].units.push_back({scale.toStdString(), "1"});
    }
    AppFolder folder(table);
    auto form = startMainWindow(folder);
    QVERIFY(form);
    QTest::mouseClick(categoryButton(*form, mnsx::TemperatureCategory), Qt::LeftButton);
    QLineEdit* amount = amountEdit(*form);
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("100"));
    QCOMPARE(qs(form->view().FromLabel.caption()), QStringLiteral("Celsius"));
    QCOMPARE(qs(form->view().ToLabel.caption()), toLabel);
    QCOMPARE(qs(form->view().ToAmt.caption()), toAmt);
}

QTEST_MAIN(TestCatalogueWindow)
#include "tst_cataloguewindow.moc"
