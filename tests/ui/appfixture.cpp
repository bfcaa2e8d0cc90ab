#include "appfixture.h"

#include "platform/classicstyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace mnsx::uitest {

void initApplication()
{
    QLocale::setDefault(QLocale::c());
    platform::installClassicLook();
    // Closing the last main window would otherwise post a quit that ends whichever
    // nested loop (a message box, What's New) a later test is running.
    QApplication::setQuitOnLastWindowClosed(false);
}

CatalogueTable smallCatalogue()
{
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

CatalogueTable seventeenCategories()
{
    CatalogueTable table = smallCatalogue();
    for (const char* name :
         {"Force", "Concentration", "Current", "Hydraulics", "Density", "Velocity", "Viscosity"})
        table.push_back({name, {{"Unit A", "1"}, {"Unit B", "2"}}});
    return table;
}

namespace {
void putNumber(QByteArray& bytes, qsizetype value)
{
    const auto bits = static_cast<quint16>(value);
    bytes += static_cast<char>(bits & 0xFF);
    bytes += static_cast<char>(bits >> 8);
}
void putText(QByteArray& bytes, const std::string& text)
{
    putNumber(bytes, static_cast<qsizetype>(text.size()));
    bytes.append(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

// Field by field, with no limits of its own, so that tables the program must refuse
// can be written too.
QByteArray datBytes(const CatalogueTable& table)
{
    QByteArray bytes;
    putNumber(bytes, static_cast<qsizetype>(table.size()));
    for (const CategoryRow& category : table) {
        putText(bytes, category.name);
        putNumber(bytes, static_cast<qsizetype>(category.units.size()));
        for (const UnitRow& unit : category.units) {
            putText(bytes, unit.name);
            putText(bytes, unit.factor);
        }
    }
    return bytes;
}

AppFolder::AppFolder()
{
    if (!m_dir.isValid())
        qFatal("cannot make a temporary folder");
}

AppFolder::AppFolder(const CatalogueTable& table) : AppFolder()
{
    write(QStringLiteral("MNSX.DAT"), datBytes(table));
}

std::string AppFolder::path() const
{
    return m_dir.path().toStdString() + "/";
}

QString AppFolder::filePath(const QString& name) const
{
    return m_dir.filePath(name);
}

void AppFolder::write(const QString& name, const QByteArray& bytes) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

QByteArray AppFolder::read(const QString& name) const
{
    QFile file(filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool AppFolder::exists(const QString& name) const
{
    return QFile::exists(filePath(name));
}

std::unique_ptr<MensurixForm> startMainWindow(const AppFolder& folder)
{
    auto form = std::make_unique<MensurixForm>(folder.path());
    if (!form->Form_Load()) {
        QTest::qFail(("loading failed: " + form->fatalError()).c_str(), __FILE__, __LINE__);
        return nullptr;
    }
    if (!QTest::qWaitForWindowActive(form->form().window())) {
        QTest::qFail("the main window never became active", __FILE__, __LINE__);
        return nullptr;
    }
    return form;
}

QLineEdit* amountEdit(MensurixForm& form)
{
    return qobject_cast<QLineEdit*>(form.controls().FromAmt->widget());
}

QListWidget* fromList(MensurixForm& form)
{
    return qobject_cast<QListWidget*>(form.controls().From->widget());
}

QListWidget* tooList(MensurixForm& form)
{
    return qobject_cast<QListWidget*>(form.controls().Too->widget());
}

QPushButton* categoryButton(MensurixForm& form, int index)
{
    return (*form.controls().CVButton)[index].button();
}

QStringList listEntries(QListWidget* list)
{
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries << list->item(row)->text();
    return entries;
}

void clickListRow(QListWidget* list, int row)
{
    const QRect place = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

void clickMenuBarCommand(MensurixForm& form, int position)
{
    QMenuBar* bar = form.form().menuBar();
    QAction* command = bar->actions().at(position);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(command).center());
}

} // namespace mnsx::uitest
