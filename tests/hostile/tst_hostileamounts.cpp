// Amounts no user types: a mebibyte of text pasted or poked, and a paste from a
// clipboard that holds no text at all.

#include "app/mensurixform.h"
#include "app/windowview.h"
#include "hostilefixture.h"
#include "platform/label.h"
#include "platform/linksource.h"
#include "platform/textbox.h"
#include "support/appfolder.h"
#include "support/modalwatch.h"
#include "support/window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QMimeData>
#include <QTest>

#include <memory>
#include <string>

using mnsx::MensurixForm;
using mnsx::test::AppFolder;
using mnsx::test::ModalWatch;

namespace {

constexpr int MiB = 1 << 20;

std::string repeated(char c, int count)
{
    return std::string(static_cast<size_t>(count), c);
}

// The amount's way into the window.
enum class Route { Paste, PokeSetAmt, PokeFromAmt };

// Short enough to print: the length and both ends of a long text.
QByteArray brief(const std::string& text)
{
    if (text.size() <= 40)
        return QByteArray::fromStdString(text);
    return QByteArray::fromStdString(text.substr(0, 16)) + "...(" +
           QByteArray::number(static_cast<qulonglong>(text.size())) + " bytes)..." +
           QByteArray::fromStdString(text.substr(text.size() - 16));
}

} // namespace

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(std::string)

class HostileAmounts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init();
    void cleanup() { m_window.reset(); }

    void mebibyteAmount_data();
    void mebibyteAmount();
    void pasteWithoutText_data();
    void pasteWithoutText();

private:
    std::unique_ptr<AppFolder> m_folder;
    std::unique_ptr<MensurixForm> m_window;
};

void HostileAmounts::init()
{
    m_folder = std::make_unique<AppFolder>();
    QVERIFY(m_folder->isValid());
    QVERIFY(m_folder->write("MNSX.DAT", mnsx::hostile::distanceCatalogue()));
    std::string error;
    m_window = mnsx::test::openWindow(*m_folder, error);
    QVERIFY2(m_window, error.c_str());
    // Metre to Centimetre, amount 1.
    QCOMPARE(m_window->view().ToAmt.caption(), "100");
}

void HostileAmounts::mebibyteAmount_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<std::string>("amount");
    QTest::addColumn<std::string>("amountBox"); // expected afterwards
    QTest::addColumn<std::string>("setAmt");
    QTest::addColumn<std::string>("result");

    // Zeros after the point with an exponent that undoes them: the value is 1.
    const int zeros = MiB - 11;
    const std::string scaledOne = "0." + repeated('0', zeros) + "1E" + std::to_string(zeros + 1);

    struct Amount {
        const char* tag;
        std::string text;
        bool accepted;         // the amount handler takes it
        std::string canonical; // the full-precision text a SetAmt poke puts in the box
        std::string result;
    };
    const Amount amounts[] = {
        {"12 and a MiB of blanks", "12" + repeated(' ', MiB - 2), true, "12", "1200"},
        {"7 and a MiB of letters", "7" + repeated('x', MiB - 1), true, "7", "700"},
        {"a MiB of blanks", repeated(' ', MiB), true, "0", "0"},
        {"1. and a MiB of decimals", "1." + repeated('1', MiB - 2), true, "1.11111111111111",
         "111.1111"},
        {"a MiB of zeros scaled back to 1", scaledOne, true, "1", "100"},
        {"a MiB of digits, beyond a double", repeated('9', MiB), false, "", "100"},
    };
    QCOMPARE(scaledOne.size(), size_t{MiB});

    for (const Amount& a : amounts) {
        // Typed, pasted or poked into the amount box, the text itself is the amount;
        // refused, the box goes back to the last accepted amount.
        const std::string kept = a.accepted ? a.text : std::string("1");
        QTest::addRow("pasted: %s", a.tag) << Route::Paste << a.text << kept << kept << a.result;
        QTest::addRow("poked into FromAmt: %s", a.tag)
            << Route::PokeFromAmt << a.text << kept << kept << a.result;
        // Poked into SetAmt, the amount box gets the number's canonical text; refused,
        // SetAmt keeps the poked text and nothing else changes.
        QTest::addRow("poked into SetAmt: %s", a.tag)
            << Route::PokeSetAmt << a.text << (a.accepted ? a.canonical : std::string("1"))
            << (a.accepted ? a.canonical : a.text) << a.result;
    }
}

void HostileAmounts::mebibyteAmount()
{
    QFETCH(Route, route);
    QFETCH(std::string, amount);
    QFETCH(std::string, amountBox);
    QFETCH(std::string, setAmt);
    QFETCH(std::string, result);
    const ModalWatch watch;
    const auto c = m_window->view();
    auto& link = m_window->view().link;

    switch (route) {
    case Route::Paste:
        QGuiApplication::clipboard()->setText(QString::fromStdString(amount));
        m_window->view().MPaste.action()->trigger();
        break;
    case Route::PokeFromAmt:
        link.findItem("FromAmt")->poke(amount);
        break;
    case Route::PokeSetAmt:
        link.findItem("SetAmt")->poke(amount);
        break;
    }

    QVERIFY2(c.FromAmt.text() == amountBox, brief(c.FromAmt.text()));
    QVERIFY2(c.SetAmt.caption() == setAmt, brief(c.SetAmt.caption()));
    QCOMPARE(c.ToAmt.caption(), result);
    // A request over the link hands the whole text back.
    QVERIFY(link.findItem("FromAmt")->text() == amountBox);

    // Still answering: the next ordinary amount converts as always.
    link.findItem("SetAmt")->poke("2");
    QCOMPARE(c.FromAmt.text(), "2");
    QCOMPARE(c.ToAmt.caption(), "200");
    QVERIFY2(watch.seen().isEmpty(), qPrintable(watch.seen().join(" | ")));
}

void HostileAmounts::pasteWithoutText_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("command");
    QTest::addColumn<std::string>("amountBox");
    QTest::addColumn<std::string>("result");

    for (const char* command : {"Edit > Paste", "Shift+Insert", "Ctrl+V"}) {
        for (const char* content : {"only an image", "nothing", "an image and html"})
            QTest::addRow("%s, %s", content, command)
                << content << command << std::string("1") << std::string("untouched");
        // The same command with text on the clipboard does paste: the rows above see it
        // do nothing because there is no text, not because it never ran.
        QTest::addRow("an image and the text 42, %s", command)
            << "an image and the text 42" << command << std::string("42") << std::string("4200");
    }
}

void HostileAmounts::pasteWithoutText()
{
    QFETCH(QString, content);
    QFETCH(QString, command);
    QFETCH(std::string, amountBox);
    QFETCH(std::string, result);
    const ModalWatch watch;
    const auto c = m_window->view();

    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (content != "nothing") {
        auto* data = new QMimeData;
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        data->setImageData(image);
        if (content == "an image and html")
            data->setHtml("<b>42</b>");
        if (content == "an image and the text 42")
            data->setText("42");
        clipboard->setMimeData(data);
    }
    // A poked result label stays as poked unless something recomputes.
    m_window->view().link.findItem("ToAmt")->poke("untouched");

    m_window->act().focusAmount();
    if (command == "Edit > Paste")
        m_window->view().MPaste.action()->trigger();
    else if (command == "Shift+Insert")
        QTest::keyClick(c.FromAmt.widget(), Qt::Key_Insert, Qt::ShiftModifier);
    else
        QTest::keyClick(c.FromAmt.widget(), Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(c.FromAmt.text(), amountBox);
    QCOMPARE(c.SetAmt.caption(), amountBox);
    QCOMPARE(c.ToAmt.caption(), result);
    QVERIFY2(watch.seen().isEmpty(), qPrintable(watch.seen().join(" | ")));
}

QTEST_MAIN(HostileAmounts)
#include "tst_hostileamounts.moc"
