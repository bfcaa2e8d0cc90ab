// What the standard catalogue must offer, checked on the built MNSX.DAT as the program
// loads it: the categories and their order, enough units, names that fit the window,
// and conversions through the program's own arithmetic and rendering.

#include "standardcatalogue.h"

#include "catalogue/buttoncolumns.h"
#include "conversion/conversion.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <map>

using namespace mnsx::test;
using mnsx::Catalogue;

namespace {

// A caption as the button shows it: no access-key ampersand, and no leading digit
// key ("&1 Concentration" shows the digit, but the category is Concentration).
QString categoryWord(const std::string& name)
{
    QString text = shown(name);
    text.remove(u'&');
    text.remove(QRegularExpression(QStringLiteral("^[0-9] ")));
    return text;
}

int categoryNamed(const Catalogue& catalogue, const QString& word)
{
    for (int c = 1; c <= catalogue.categoryCount(); ++c) {
        if (categoryWord(catalogue.categoryName(c)) == word) {
            return c;
        }
    }
    return 0;
}

int unitNamed(const Catalogue& catalogue, int c, const QString& name)
{
    for (int u = 1; u <= catalogue.listedUnitCount(c); ++u) {
        if (shown(catalogue.unitName(u, c)) == name) {
            return u;
        }
    }
    return 0;
}

// A generous stand-in for the window font: 7 pixels a character.
class EstimatingHost : public mnsx::ButtonColumnHost {
public:
    static constexpr int TwipsPerCharacter = 7 * 15;
    std::map<int, std::pair<int, int>> placed; // index -> left, width

    void createButton(int) override {}
    void setButtonCaption(int, const std::string&) override {}
    int measureText(const std::string& text) override
    {
        QString shownText = shown(text);
        shownText.remove(u'&');
        return static_cast<int>(shownText.size()) * TwipsPerCharacter;
    }
    void placeButton(int index, int left, int, int width) override
    {
        placed[index] = {left, width};
    }
};

// The main window's client area is 9495 twips wide; the estimate must leave room for
// fonts that run wider than it.
constexpr int RightEdgeLimit = 9300;
// The unit lists are 4575 twips (305 pixels) wide, less a vertical scroll bar, and the
// unit-name labels above them show the name in 12-point bold in the same width: at
// about 8 pixels a character there, 36 characters fit.
constexpr int LongestUnitName = 36;

} // namespace

class TestCatalogueContent : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void categoriesInTheirPlaces_data();
    void categoriesInTheirPlaces();
    void temperatureScalesFirst_data();
    void temperatureScalesFirst();
    void enoughUnitsAllReachable();
    void unitNamesFitAndAreDistinct();
    void categoryButtonsFitTheWindow();
    void accessKeysAreUniqueAndFree();
    void spotConversions_data();
    void spotConversions();

private:
    std::unique_ptr<Catalogue> m_catalogue;
};

void TestCatalogueContent::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    m_catalogue = loadStandardCatalogue();
    QVERIFY2(m_catalogue, qPrintable("cannot load " + standardDatPath()));
}

void TestCatalogueContent::categoriesInTheirPlaces_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("word");

    const QStringList words = {"Distance",      "Area",
                               "Volume",        "Weight",
                               "Power",         "Pressure",
                               "Temp",          "Time",
                               "Energy",        "Acceleration",
                               "Illumination",  "Force",
                               "Concentration", "Electrical Current",
                               "Hydraulics",    "Density",
                               "Velocity",      "Viscosity"};
    for (int i = 0; i < words.size(); ++i) {
        QTest::addRow("category %d is %s", i + 1, qPrintable(words[i])) << i + 1 << words[i];
    }
}

void TestCatalogueContent::categoriesInTheirPlaces()
{
    QFETCH(int, position);
    QFETCH(QString, word);
    QVERIFY(m_catalogue->categoryCount() <= Catalogue::MaxCategories);
    QCOMPARE(categoryWord(m_catalogue->categoryName(position)), word);
}

void TestCatalogueContent::temperatureScalesFirst_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::newRow("unit 1 is Celsius") << 1 << "Celsius";
    QTest::newRow("unit 2 is Fahrenheit") << 2 << "Fahrenheit";
    QTest::newRow("unit 3 is Kelvin") << 3 << "Kelvin";
    QTest::newRow("unit 4 is Rankine") << 4 << "Rankine";
}

void TestCatalogueContent::temperatureScalesFirst()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QCOMPARE(shown(m_catalogue->unitName(position, mnsx::TemperatureCategory)), name);
}

void TestCatalogueContent::enoughUnitsAllReachable()
{
    int total = 0;
    QStringList problems;
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        const int listed = m_catalogue->listedUnitCount(c);
        total += listed;
        if (listed < 8) {
            problems << shown(m_catalogue->categoryName(c)) +
                            QStringLiteral(" has %1 units, fewer than 8").arg(listed);
        }
        // Nothing stored after the last listed unit: a blank name would hide it.
        int stored = Catalogue::MaxUnits;
        while (stored > 0 && m_catalogue->unitName(stored, c) == " " &&
               m_catalogue->unitFactor(stored, c).empty()) {
            --stored;
        }
        if (stored != listed) {
            problems << shown(m_catalogue->categoryName(c)) +
                            QStringLiteral(" stores %1 units, but the lists reach only %2")
                                .arg(stored)
                                .arg(listed);
        }
    }
    qInfo() << m_catalogue->categoryCount() << "categories," << total << "units";
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QVERIFY2(total >= 500, qPrintable(QStringLiteral("%1 units, fewer than 500").arg(total)));
}

void TestCatalogueContent::unitNamesFitAndAreDistinct()
{
    QStringList problems;
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        QSet<QString> seen;
        for (int u = 1; u <= m_catalogue->listedUnitCount(c); ++u) {
            const QString name = shown(m_catalogue->unitName(u, c));
            const QString where = shown(m_catalogue->categoryName(c)) + " / " + name;
            if (name.size() > LongestUnitName) {
                problems << where +
                                QStringLiteral(": longer than %1 characters").arg(LongestUnitName);
            }
            if (seen.contains(name)) {
                problems << where + ": twice in its category";
            }
            seen.insert(name);
            // A label would take "&" as an access key, and the lists show it as it is.
            if (name.contains(u'&')) {
                problems << where + ": an ampersand";
            }
            // The mark of an old or ancient measure stands first, followed by a blank.
            if (name.contains(u'@') &&
                (!name.startsWith(QLatin1String("@ ")) || name.count(u'@') != 1)) {
                problems << where + ": the old-measure mark must be a leading \"@ \"";
            }
            if (name != name.trimmed()) {
                problems << where + ": blanks at either end";
            }
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestCatalogueContent::categoryButtonsFitTheWindow()
{
    EstimatingHost host;
    mnsx::ButtonColumns columns(host);
    columns.reset();
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        QVERIFY(columns.AddCategoryButton(c, m_catalogue->categoryName(c)));
    }
    QVERIFY(columns.FinishButtonColumns(m_catalogue->categoryCount()));
    QCOMPARE(static_cast<int>(host.placed.size()), static_cast<int>(m_catalogue->categoryCount()));

    int rightEdge = 0;
    QStringList layout;
    for (const auto& [index, place] : host.placed) {
        rightEdge = std::max(rightEdge, place.first + place.second);
        if ((index - 1) % mnsx::ButtonColumns::PerColumn == 0) {
            layout << QStringLiteral("%1+%2").arg(place.first).arg(place.second);
        }
    }
    qInfo().noquote() << "estimated columns (left+width, twips):" << layout.join(u' ')
                      << "right edge" << rightEdge;
    QVERIFY2(
        rightEdge <= RightEdgeLimit,
        qPrintable(
            QStringLiteral("right edge %1 twips, over %2").arg(rightEdge).arg(RightEdgeLimit)));
}

void TestCatalogueContent::accessKeysAreUniqueAndFree()
{
    // Alt with these letters already belongs to the menu bar and the From label.
    QSet<QChar> taken = {u'e', u'n', u'a', u'f'};
    for (int c = 1; c <= m_catalogue->categoryCount(); ++c) {
        const QString name = shown(m_catalogue->categoryName(c));
        const qsizetype amp = name.indexOf(u'&');
        QVERIFY2(amp >= 0 && amp + 1 < name.size() && name.count(u'&') == 1,
                 qPrintable(name + ": needs exactly one access key"));
        const QChar key = name[amp + 1].toLower();
        QVERIFY2(!taken.contains(key), qPrintable(name + ": access key " + key + " is taken"));
        taken.insert(key);
    }
}

void TestCatalogueContent::spotConversions_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1 mile in feet") << "Distance"
                                    << "Mile"
                                    << "Foot"
                                    << "1"
                                    << "5280";
    QTest::newRow("1 inch in centimetres") << "Distance"
                                           << "Inch"
                                           << "Centimetre"
                                           << "1"
                                           << "2.54";
    QTest::newRow("1 pound in grams") << "Weight"
                                      << "Pound"
                                      << "Gram"
                                      << "1"
                                      << "453.59237";
    QTest::newRow("1 US gallon in litres") << "Volume"
                                           << "Gallon (US)"
                                           << "Litre"
                                           << "1"
                                           << "3.785411784";
    QTest::newRow("1 atmosphere in pascals") << "Pressure"
                                             << "Atmosphere (standard)"
                                             << "Pascal"
                                             << "1"
                                             << "101325";
    QTest::newRow("1 thermochemical calorie in joules") << "Energy"
                                                        << "Calorie (thermochemical)"
                                                        << "Joule"
                                                        << "1"
                                                        << "4.184";
    QTest::newRow("1 mechanical horsepower in watts") << "Power"
                                                      << "Horsepower (mechanical)"
                                                      << "Watt"
                                                      << "1"
                                                      << "745.69987158227";
    QTest::newRow("1 knot in metres per second") << "Velocity"
                                                 << "Knot"
                                                 << "Metre per second"
                                                 << "1"
                                                 << ".514444444444444";
    QTest::newRow("1 kelvin in millikelvin") << "Temp"
                                             << "Kelvin"
                                             << "Millikelvin"
                                             << "1"
                                             << "1000";
}

void TestCatalogueContent::spotConversions()
{
    QFETCH(QString, category);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, amount);
    QFETCH(QString, expected);

    const int c = categoryNamed(*m_catalogue, category);
    QVERIFY2(c > 0, qPrintable("no category " + category));
    const int fromIndex = unitNamed(*m_catalogue, c, from);
    const int toIndex = unitNamed(*m_catalogue, c, to);
    QVERIFY2(fromIndex > 0, qPrintable("no unit " + from));
    QVERIFY2(toIndex > 0, qPrintable("no unit " + to));

    const std::string amountText = amount.toStdString();
    const mnsx::ConversionInput input{c,
                                      fromIndex,
                                      toIndex,
                                      m_catalogue->unitFactor(fromIndex, c),
                                      m_catalogue->unitFactor(toIndex, c),
                                      amountText,
                                      mnsx::RoundingOptions{false, true}};
    mnsx::ConversionResults results;
    QCOMPARE(QString::fromStdString(mnsx::convert(input, results)), expected);
}

QTEST_GUILESS_MAIN(TestCatalogueContent)
#include "tst_cataloguecontent.moc"
