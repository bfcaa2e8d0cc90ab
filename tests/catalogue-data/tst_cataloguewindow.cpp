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
