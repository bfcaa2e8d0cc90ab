// A run of link pokes, key presses, clicks and menu commands against the real main
// window, offscreen. Each input gets a freshly loaded window, so a finding replays
// from its input alone.
//
// The input is a list of operations, each one byte of kind and then its arguments:
//   poke     item byte, text          a link client's poke of an item; with the item
//            byte's high bit set, through the bus adaptor: a case byte, then the text
//            as UTF-16 (a length byte, then two bytes, little-endian, a code unit)
//   key      key byte, modifier byte  a key press where the focus is
//   type     text                     typed into the focused control (printable ASCII)
//   category button byte              a click on a category button
//   select   list byte, row byte      the user selecting a unit in a list
//   option   which byte               Options > Auto Rounding or Never Round
//   edit     which byte               Edit > Copy or Paste
//   clipboard kind byte, text         text, an image or nothing on the clipboard
//   long     item byte, text, count   a poke of the text repeated up to 64 KiB
// A text is a length byte and that many bytes. Message boxes and popup menus that an
// operation opens are closed from a zero-delay timer, as a user would close them.

#include "app/mensurixform.h"
#include "app/windowview.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogueloader.h"
#include "conversion/numberreader.h"
#include "fuzzcheck.h"
#include "platform/buttonarray.h"
#include "platform/label.h"
#include "platform/linkadaptor.h"
#include "platform/listbox.h"
#include "platform/menuitem.h"
#include "platform/textbox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QListView>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string g_appFolder;

// The catalogue the window loads: Temperature as category 7, more categories than
// the sixteen design-time buttons, and factors that read as zero, as nothing, as a
// huge number and in hexadecimal, next to an empty category and a one-unit one.
std::string fixtureCatalogue()
{
    mnsx::Catalogue c;
    auto category = [&c](int number, const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& units) {
        c.setCategoryName(number, name);
        int position = 1;
        for (const auto& [unit, factor] : units)
            c.setUnit(position++, number, unit, factor);
    };
    category(1, "&Distance",
             {{"Metre", "1"}, {"Foot", "3.28083989501312"}, {"Mile", "6.21371192237334E-04"}});
    category(2, "Area", {{"Square metre", "1"}, {"Acre", "2.47105381467165E-04"}});
    category(3, "Volume", {{"Litre", "1"}});
    category(4, "Weight", {});
    category(5, "Power", {{"Watt", "1"}, {"Nothing", ""}, {"Zero", "0"}, {"Word", "abc"}});
    category(6, "Pressure", {{"Pascal", "1"}, {"Huge", "1E+300"}, {"Tiny", "1E-300"}});
    category(
        7, "Temp",
        {{"Celsius", ""}, {"Fahrenheit", ""}, {"Kelvin", ""}, {"Rankine", ""}, {"Fifth", "1"}});
    category(8, "Time",
             {{"Second", "1"}, {"Hex", "&H10"}, {"Octal", "&O17"}, {" ", "1"}, {"Hidden", "2"}});
    for (int i = 9; i <= 18; ++i)
        category(i, "Cat" + std::to_string(i) + " \xE9\x80&&", {{"One", "1"}, {"Two", "-2.5"}});
    c.setCategoryCount(18);
    return mnsx::writeCatalogue(c);
}

// Closes what an operation opened and would otherwise wait for a user: a message
// box, the What's New window, a popup menu.
class Closer {
public:
    Closer()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_timer.start();
    }
    ~Closer()
    {
        m_timer.stop();
        for (int open = 0; open < 8 && QApplication::activePopupWidget(); ++open)
            QApplication::activePopupWidget()->close();
    }

private:
    QTimer m_timer;
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_position >= m_size; }
    std::uint8_t byte() { return atEnd() ? 0 : m_data[m_position++]; }
    std::string text()
    {
        const std::size_t length = byte();
        std::string taken;
        while (taken.size() < length && !atEnd())
            taken += static_cast<char>(byte());
        return taken;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

const char* const Items[] = {"Category",  "FromUnit", "ToUnit", "SetAmt", "CatLabel", "ToAmt",
                             "FromLabel", "ToLabel",  "Label1", "Label2", "FromAmt",  "Nothing"};

struct Key {
    Qt::Key key;
    char text;
};
const Key Keys[] = {
    {Qt::Key_0, '0'},      {Qt::Key_1, '1'},         {Qt::Key_5, '5'},     {Qt::Key_9, '9'},
    {Qt::Key_Period, '.'}, {Qt::Key_Minus, '-'},     {Qt::Key_E, 'e'},     {Qt::Key_D, 'd'},
    {Qt::Key_H, 'h'},      {Qt::Key_Ampersand, '&'}, {Qt::Key_Space, ' '}, {Qt::Key_Backspace, 0},
    {Qt::Key_Delete, 0},   {Qt::Key_Insert, 0},      {Qt::Key_Left, 0},    {Qt::Key_Right, 0},
    {Qt::Key_Home, 0},     {Qt::Key_End, 0},         {Qt::Key_Up, 0},      {Qt::Key_Down, 0},
    {Qt::Key_PageUp, 0},   {Qt::Key_PageDown, 0},    {Qt::Key_Tab, 0},     {Qt::Key_Backtab, 0},
    {Qt::Key_Return, 0},   {Qt::Key_Escape, 0},      {Qt::Key_C, 'c'},     {Qt::Key_V, 'v'},
    {Qt::Key_F, 'f'},      {Qt::Key_N, 'n'},         {Qt::Key_A, 'a'},     {Qt::Key_G, 'g'},
    {Qt::Key_F10, 0}};

QWidget* keyTarget(mnsx::MensurixForm& form)
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* focused = QApplication::focusWidget())
        return focused;
    return form.view().form.window();
}

void poke(mnsx::MensurixForm& form, const char* item, const std::string& text)
{
    if (const auto* found = form.view().link.findItem(QString::fromLatin1(item)))
        found->poke(text);
}

// A client's poke as the adaptor receives it from the bus: the item's name in any mix of
// case, any UTF-16 text.
void pokeThroughAdaptor(mnsx::MensurixForm& form, mnsx::platform::LinkAdaptor& adaptor,
                        const char* item, Input& in)
{
    using mnsx::platform::LinkAdaptor;
    QString name = QString::fromLatin1(item);
    const std::uint8_t caseBits = in.byte();
    for (qsizetype i = 0; i < name.size(); ++i) {
        if ((caseBits >> (i % 8)) & 1)
            name[i] = name[i].isUpper() ? name[i].toLower() : name[i].toUpper();
    }
    const std::size_t length = in.byte();
    QString text;
    for (std::size_t i = 0; i < length && !in.atEnd(); ++i) {
        const unsigned low = in.byte();
        const unsigned high = in.byte();
        text += QChar(static_cast<char16_t>(low | high << 8));
    }
    // An unknown item gets an error reply, which only a call that came over a bus can
    // carry: the link transport's tests cover it.
    const auto* found = form.view().link.findItem(name);
    if (found == nullptr)
        return;
    const std::string arrived = LinkAdaptor::fromBus(text);
    adaptor.Poke(name, text);

    const std::string_view itemName = found->name;
    const auto c = form.view();
    if (itemName == "Category") {
        const auto n = mnsx::readWholeNumber(arrived);
        if (n && *n >= 1 && *n <= c.catalogue().categoryCount()) {
            FUZZ_CHECK(c.category() == *n);
            FUZZ_CHECK(found->text() == std::to_string(*n));
            FUZZ_CHECK(c.From.listIndex() == (c.From.count() > 0 ? 0 : -1));
        } else {
            FUZZ_CHECK(found->text() == arrived); // ignored, and kept in the label
        }
    } else if (itemName == "FromUnit" || itemName == "ToUnit") {
        const bool target = itemName == "ToUnit";
        const auto n = mnsx::readWholeNumber(arrived);
        if (n && *n >= 1 && *n <= (target ? c.Too : c.From).count()) {
            FUZZ_CHECK((target ? c.toIndex() : c.fromIndex()) == *n);
            FUZZ_CHECK(found->text() == std::to_string(*n));
        } else {
            FUZZ_CHECK(found->text() == arrived);
        }
    } else if (itemName == "SetAmt") {
        if (!mnsx::readNumber(arrived))
            FUZZ_CHECK(found->text() == arrived);
        else
            FUZZ_CHECK(found->text() == c.FromAmt.text());
    } else if (itemName != "FromAmt") {
        // A label with no change handler holds exactly what arrived.
        FUZZ_CHECK(found->text() == arrived);
    }
    // A request answers with what the window holds, as the bus carries it.
    FUZZ_CHECK(adaptor.Request(name) == LinkAdaptor::toBus(found->text()));
}

void runOperation(mnsx::MensurixForm& form, mnsx::platform::LinkAdaptor& adaptor, Input& in)
{
    const auto c = form.view();
    const Closer closer;
    switch (in.byte() % 9) {
    case 0: {
        const std::uint8_t which = in.byte();
        const char* item = Items[which % std::size(Items)];
        if (which & 0x80)
            pokeThroughAdaptor(form, adaptor, item, in);
        else
            poke(form, item, in.text());
        break;
    }
    case 1: {
        const Key& key = Keys[in.byte() % std::size(Keys)];
        const std::uint8_t flags = in.byte();
        Qt::KeyboardModifiers modifiers;
        if (flags & 1)
            modifiers |= Qt::ShiftModifier;
        if (flags & 2)
            modifiers |= Qt::ControlModifier;
        if (flags & 4)
            modifiers |= Qt::AltModifier;
        if (key.text != 0 && !(flags & 6))
            QTest::keyClick(keyTarget(form), key.text, modifiers);
        else
            QTest::keyClick(keyTarget(form), key.key, modifiers);
        break;
    }
    case 2: {
        // Typed characters are printable ASCII: key events carry nothing else.
        std::string typed = in.text();
        for (char& ch : typed)
            ch = static_cast<char>(' ' + static_cast<unsigned char>(ch) % 95);
        QTest::keyClicks(keyTarget(form), QString::fromLatin1(typed));
        break;
    }
    case 3: {
        const int index = in.byte() % (c.CVButton.highestIndex() + 1);
        if (c.CVButton.exists(index))
            QTest::mouseClick(c.CVButton[index].widget(), Qt::LeftButton);
        break;
    }
    case 4: {
        auto* list = static_cast<QListView*>((in.byte() & 1 ? c.Too : c.From).widget());
        const int row = in.byte();
        if (row < list->model()->rowCount())
            list->setCurrentIndex(list->model()->index(row, 0));
        break;
    }
    case 5:
        (in.byte() & 1 ? c.MNeverRound : c.MAutoRounding).action()->trigger();
        break;
    case 6:
        (in.byte() & 1 ? c.MPaste : c.MCopy).action()->trigger();
        break;
    case 7: {
        const std::uint8_t kind = in.byte() % 3;
        const std::string text = in.text();
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (kind == 0) {
            clipboard->clear();
        } else if (kind == 1) {
            clipboard->setText(QString::fromLatin1(text));
        } else {
            auto* data = new QMimeData;
            data->setImageData(QImage(4, 4, QImage::Format_RGB32));
            clipboard->setMimeData(data);
        }
        break;
    }
    case 8: {
        const char* item = Items[in.byte() % std::size(Items)];
        const std::string unit = in.text();
        const std::size_t length =
            std::min<std::size_t>(65536, unit.size() * (1 + in.byte() * 257));
        std::string text;
        while (!unit.empty() && text.size() + unit.size() <= length)
            text += unit;
        poke(form, item, text);
        break;
    }
    }
}

// What must hold after any operation.
void checkState(mnsx::MensurixForm& form)
{
    const auto c = form.view();
    const mnsx::Catalogue& catalogue = c.catalogue();
    FUZZ_CHECK(c.category() >= 1 && c.category() <= c.CVButton.highestIndex());
    FUZZ_CHECK(!c.linkEcho());
    // The lists always offer exactly the current category's units.
    const int listed = catalogue.listedUnitCount(c.category());
    FUZZ_CHECK(c.From.count() == listed);
    FUZZ_CHECK(c.Too.count() == listed);
    if (listed > 0) {
        FUZZ_CHECK(c.fromIndex() >= 1 && c.fromIndex() <= listed);
        FUZZ_CHECK(c.toIndex() >= 1 && c.toIndex() <= (listed > 2 ? listed : 2));
    }
    // The amount box never keeps a text it refused.
    FUZZ_CHECK(mnsx::readNumber(c.FromAmt.text()).has_value());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_form";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own globals may already be gone.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;

    char folder[] = "/tmp/mnsx-fuzz-form-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_appFolder = std::string(folder) + "/";
    std::ofstream(g_appFolder + "MNSX.DAT", std::ios::binary) << fixtureCatalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto form = std::make_unique<mnsx::MensurixForm>(g_appFolder);
    FUZZ_CHECK(form->Form_Load());
    form->view().form.window()->activateWindow();
    checkState(*form);
    const mnsx::platform::LinkSource& link = form->view().link;
    mnsx::platform::LinkAdaptor adaptor(
        [&link](const QString& name) { return link.findItem(name); });
    Input in(data, size);
    for (int operations = 0; operations < 64 && !in.atEnd(); ++operations) {
        runOperation(*form, adaptor, in);
        checkState(*form);
    }
    return 0;
}
