// Edit > Copy and Paste, their shortcut keys and the window's Insert keys, from every
// kind of control: the clipboard gets exactly the result, and a paste replaces the
// whole amount.

#include "appfixture.h"
#include "support/appfolder.h"
#include "support/window.h"
#include "windowtestcase.h"
#include "writelog.h"

#include "app/windowview.h"
#include "platform/keys.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

using namespace mnsx;
using namespace mnsx::test;
using namespace mnsx::uitest;

namespace {

QWidget* controlWidget(MensurixForm& form, const QString& name)
{
    if (name == QLatin1String("FromAmt"))
        return amountEdit(form);
    if (name == QLatin1String("From"))
        return fromList(form);
    if (name == QLatin1String("Too"))
        return tooList(form);
    return categoryButton(form, 3);
}

// Something of every kind, so that a copy must discard it all.
void fillClipboard()
{
    auto* data = new QMimeData;
    data->setText(QStringLiteral("old text"));
    data->setHtml(QStringLiteral("<b>old</b>"));
    data->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(data);
}

QStringList clipboardFormats()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->formats() : QStringList();
}

// Opens a drop-down of the menu bar with its access key and chooses an item with its own.
void chooseFromMenu(QWidget* focus, Qt::Key menuKey, Qt::Key itemKey)
{
    QTest::keyClick(focus, menuKey, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY2(qobject_cast<QMenu*>(popup), "the drop-down did not open");
    QTest::keyClick(popup, itemKey);
    QVERIFY(!QApplication::activePopupWidget());
}

// One way of giving Copy or Paste, as a row of copy_data() or paste_data() has it: a
// key with its modifiers in the control that has the focus, or through the Edit menu
// (Alt+E, then the item's access key).
struct Command {
    QString focus;
    int key = 0;
    int modifiers = 0;
    bool throughTheMenu = false;
};

void addCommandColumns()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("throughTheMenu");
}

struct ShortcutKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Each key in every kind of control that can have the focus.
void addShortcutRows(std::initializer_list<ShortcutKey> keys)
{
    for (const char* focus : {"FromAmt", "From", "Too", "CVButton"}) {
        for (const ShortcutKey& key : keys)
            QTest::newRow(qPrintable(QStringLiteral("%1 in %2").arg(key.name, focus)))
                << focus << int(key.key) << int(key.modifiers) << false;
    }
}

Command fetchCommand()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, throughTheMenu);
    return {focus, key, modifiers, throughTheMenu};
}

void give(MensurixForm& form, const Command& command)
{
    QWidget* widget = controlWidget(form, command.focus);
    if (command.throughTheMenu)
        chooseFromMenu(widget, Qt::Key_E, Qt::Key(command.key));
    else
        QTest::keyClick(widget, Qt::Key(command.key), Qt::KeyboardModifiers(command.modifiers));
}

} // namespace

class TestEdit : public WindowTestCase {
    Q_OBJECT

    // Started, with the amount "12" and only its first character selected: a box that
    // copied or pasted its own selection would be caught.
    std::unique_ptr<MensurixForm> startWithPartSelected(const AppFolder& folder)
    {
        auto form = startMainWindow(folder);
        if (!form)
            return nullptr;
        QTest::keyClicks(amountEdit(*form), "12");
        amountEdit(*form)->setSelection(0, 1);
        return form;
    }

    // As startWithPartSelected, then the focus given to the control; coming into the
    // amount box selects all of it, so the first character alone is selected again.
    std::unique_ptr<MensurixForm> startWithFocusIn(const AppFolder& folder, const QString& focus)
    {
        auto form = startWithPartSelected(folder);
        if (!form)
            return nullptr;
        controlWidget(*form, focus)->setFocus(Qt::OtherFocusReason);
        if (focus == QLatin1String("FromAmt"))
            amountEdit(*form)->setSelection(0, 1);
        return form;
    }

private slots:
    void copy_data()
    {
        addCommandColumns();
        addShortcutRows({{"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
                         {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier}});
        QTest::newRow("Alt+E, C in FromAmt") << "FromAmt" << int(Qt::Key_C) << 0 << true;
        QTest::newRow("Alt+E, C in Too") << "Too" << int(Qt::Key_C) << 0 << true;
    }
    void copy()
    {
        const Command command = fetchCommand();
        AppFolder folder(smallCatalogue());
        auto form = startWithFocusIn(folder, command.focus);
        QVERIFY(form);
        fillClipboard();

        give(*form, command);

        QCOMPARE(qs(form->view().ToAmt.caption()), QStringLiteral("39.3701")); // 12 m in ft
        QCOMPARE(clipboardFormats(), QStringList{"text/plain"});
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("39.3701"));
        QCOMPARE(amountEdit(*form)->text(), QStringLiteral("12")); // the box is untouched
    }

    void copyOfAnEmptyResultPutsAnEmptyText()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        // As a link client empties it.
        const auto* toAmt = form->view().link.findItem(QStringLiteral("ToAmt"));
        QVERIFY(toAmt);
        toAmt->poke("");
        fillClipboard();
        QTest::keyClick(amountEdit(*form), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboardFormats(), QStringList{"text/plain"});
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    void paste_data()
    {
        addCommandColumns();
        addShortcutRows({{"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
                         {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier}});
        QTest::newRow("Alt+E, P in FromAmt") << "FromAmt" << int(Qt::Key_P) << 0 << true;
        QTest::newRow("Alt+E, P in From") << "From" << int(Qt::Key_P) << 0 << true;
    }
    void paste()
    {
        const Command command = fetchCommand();
        AppFolder folder(smallCatalogue());
        auto form = startWithFocusIn(folder, command.focus);
        QVERIFY(form);
        QGuiApplication::clipboard()->setText(QStringLiteral("2.5 kg"));
        WriteLog log(*form);

        give(*form, command);

        // One write of the whole text: the box did not paste at its caret as well.
        QCOMPARE(log.textsOf("FromAmt"), QStringList{"2.5 kg"});
        QCOMPARE(amountEdit(*form)->text(), QStringLiteral("2.5 kg"));
        QCOMPARE(qs(form->view().SetAmt.caption()), QStringLiteral("2.5 kg"));
        QCOMPARE(qs(form->view().ToAmt.caption()), QStringLiteral("8.2021")); // 2.5 m in ft
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2.5 kg"));
    }

    void pasteWithoutTextDoesNothing_data()
    {
        QTest::addColumn<QString>("contents");
        QTest::newRow("an image only") << "image";
        QTest::newRow("an empty clipboard") << "empty";
    }
    void pasteWithoutTextDoesNothing()
    {
        QFETCH(QString, contents);
        AppFolder folder(smallCatalogue());
        auto form = startWithPartSelected(folder);
        QVERIFY(form);
        if (contents == QLatin1String("image")) {
            auto* data = new QMimeData;
            data->setImageData(QImage(4, 4, QImage::Format_RGB32));
            QGuiApplication::clipboard()->setMimeData(data);
        } else {
            QGuiApplication::clipboard()->clear();
        }
        WriteLog log(*form);
        QTest::keyClick(amountEdit(*form), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(amountEdit(*form), Qt::Key_Insert, Qt::ShiftModifier);
        form->view().MPaste.action()->trigger();
        QVERIFY(log.writes().empty());
        QCOMPARE(amountEdit(*form)->text(), QStringLiteral("12"));
        QCOMPARE(qs(form->view().ToAmt.caption()), QStringLiteral("39.3701"));
    }

    // Only Ctrl alone and Shift alone count with Insert.
    void insertKeysThatDoNothing_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("modifiers");
        const struct {
            const char* name;
            int modifiers;
        } keys[] = {
            {"Insert", 0},
            {"Ctrl+Shift+Insert", int(Qt::ControlModifier | Qt::ShiftModifier)},
            {"Alt+Insert", int(Qt::AltModifier)},
            {"Ctrl+Alt+Insert", int(Qt::ControlModifier | Qt::AltModifier)},
        };
        for (const auto& key : keys) {
            for (const char* focus : {"FromAmt", "From"})
                QTest::newRow(qPrintable(QStringLiteral("%1 in %2").arg(key.name, focus)))
                    << focus << key.modifiers;
        }
    }
    void insertKeysThatDoNothing()
    {
        QFETCH(QString, focus);
        QFETCH(int, modifiers);
        AppFolder folder(smallCatalogue());
        auto form = startWithPartSelected(folder);
        QVERIFY(form);
        QWidget* widget = controlWidget(*form, focus);
        widget->setFocus(Qt::OtherFocusReason);
        QGuiApplication::clipboard()->setText(QStringLiteral("7"));
        WriteLog log(*form);
        QTest::keyClick(widget, Qt::Key_Insert, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("7"));
        QVERIFY(log.writes().empty());
        QCOMPARE(amountEdit(*form)->text(), QStringLiteral("12"));
    }

    // The key handler compares the whole set of flags: Shift 1, Ctrl 2, Alt 4.
    void keyHandlerFlags_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("amount");
        QTest::newRow("none") << 0 << "4"
                              << "12";
        QTest::newRow("Shift pastes") << 1 << "4"
                                      << "4";
        QTest::newRow("Ctrl copies") << 2 << "39.3701"
                                     << "12";
        QTest::newRow("Ctrl+Shift") << 3 << "4"
                                    << "12";
        QTest::newRow("Alt") << 4 << "4"
                             << "12";
        QTest::newRow("Alt+Shift") << 5 << "4"
                                   << "12";
        QTest::newRow("Alt+Ctrl") << 6 << "4"
                                  << "12";
        QTest::newRow("all three") << 7 << "4"
                                   << "12";
    }
    void keyHandlerFlags()
    {
        QFETCH(int, flags);
        QFETCH(QString, clipboard);
        QFETCH(QString, amount);
        AppFolder folder(smallCatalogue());
        auto form = startWithPartSelected(folder);
        QVERIFY(form);
        QGuiApplication::clipboard()->setText(QStringLiteral("4"));
        form->Form_KeyDown(platform::vk::Insert, flags);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QCOMPARE(amountEdit(*form)->text(), amount);
        form->Form_KeyDown(platform::vk::Delete, flags); // another key: nothing
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QCOMPARE(amountEdit(*form)->text(), amount);
    }
};

QTEST_MAIN(TestEdit)
#include "tst_ui_edit.moc"
