// The end of a window: the control wrappers go before the widgets they wrap, and
// nothing a widget does after its wrapper has gone (a focus change, a selection, a
// click, a key) reaches the wrapper or the handler it held.

#include "windowtestcase.h"

#include "platform/buttonarray.h"
#include "platform/listbox.h"
#include "platform/menuitem.h"
#include "platform/textbox.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace mnsx;
using namespace mnsx::uitest;

namespace {

enum class Kind {
    TextBoxFocus,
    TextBoxTyping,
    ListBoxSelection,
    ButtonArrayClick,
    MenuItemTrigger
};

// One control on a parent widget, its handler counting into calls; destroy() ends the
// wrapper alone, act() does to the widget what would run the handler.
struct Probe {
    std::function<void()> destroy;
    std::function<void()> act;
};

Probe makeProbe(Kind kind, QWidget& parent, QMenu& menu, int& calls)
{
    switch (kind) {
    case Kind::TextBoxFocus:
    case Kind::TextBoxTyping: {
        auto box = std::make_shared<std::unique_ptr<platform::TextBox>>(
            std::make_unique<platform::TextBox>(&parent, "1"));
        QWidget* edit = (*box)->widget();
        if (kind == Kind::TextBoxFocus) {
            (*box)->gotFocusHandler = [&calls] { ++calls; };
            return {[box] { box->reset(); },
                    [edit] {
                        QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
                        QApplication::sendEvent(edit, &focus);
                    }};
        }
        (*box)->changeHandler = [&calls] { ++calls; };
        return {[box] { box->reset(); }, [edit] { QTest::keyClicks(edit, QStringLiteral("5")); }};
    }
    case Kind::ListBoxSelection: {
        auto list = std::make_shared<std::unique_ptr<platform::ListBox>>(
            std::make_unique<platform::ListBox>(&parent));
        (*list)->addItem("Metre");
        (*list)->addItem("Foot");
        (*list)->clickHandler = [&calls] { ++calls; };
        auto* widget = qobject_cast<QListView*>((*list)->widget());
        return {[list] { list->reset(); },
                [widget] {
                    widget->setCurrentIndex(
                        widget->model()->index(widget->currentIndex().row() == 1 ? 0 : 1, 0));
                }};
    }
    case Kind::ButtonArrayClick: {
        auto buttons = std::make_shared<std::unique_ptr<platform::ButtonArray>>(
            std::make_unique<platform::ButtonArray>(&parent));
        (*buttons)->add(1, "Distance", {0, 0, 975, 375}, parent.font());
        (*buttons)->clickHandler = [&calls](int) { ++calls; };
        QPushButton* button = (**buttons)[1].button();
        return {[buttons] { buttons->reset(); }, [button] { button->click(); }};
    }
    case Kind::MenuItemTrigger: {
        auto item = std::make_shared<std::unique_ptr<platform::MenuItem>>(
            std::make_unique<platform::MenuItem>(&menu, "&Copy"));
        (*item)->clickHandler = [&calls] { ++calls; };
        QAction* action = (*item)->action();
        return {[item] { item->reset(); }, [action] { action->trigger(); }};
    }
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestTeardown : public WindowTestCase {
    Q_OBJECT

private slots:
    void widgetOutlivingItsWrapperReachesNothing_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("text box, focus") << Kind::TextBoxFocus;
        QTest::newRow("text box, typing") << Kind::TextBoxTyping;
        QTest::newRow("list box, selection") << Kind::ListBoxSelection;
        QTest::newRow("button array, click") << Kind::ButtonArrayClick;
        QTest::newRow("menu item, trigger") << Kind::MenuItemTrigger;
    }
    void widgetOutlivingItsWrapperReachesNothing()
    {
        QFETCH(Kind, kind);
        QWidget parent;
        QMenu menu;
        int calls = 0;
        const Probe probe = makeProbe(kind, parent, menu, calls);
        parent.show();
        QVERIFY(QTest::qWaitForWindowActive(&parent));
        calls = 0; // coming up may have given the text box the focus

        probe.act();
        QCOMPARE(calls, 1); // the action does run the handler while the wrapper is there
        probe.destroy();
        probe.act();
        QCOMPARE(calls, 1);
    }
};

QTEST_MAIN(TestTeardown)
#include "tst_ui_teardown.moc"
