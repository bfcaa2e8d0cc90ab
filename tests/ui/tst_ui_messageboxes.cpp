// The message-box layer: each standard icon style shows its icon, and the fatal
// data-file message asks for the stop icon.

#include "app/splashform.h"
#include "appfixture.h"
#include "platform/messagebox.h"
#include "support/appfolder.h"
#include "support/modalwatch.h"
#include "windowtestcase.h"

#include <QMessageBox>
#include <QTest>

using namespace mnsx;
using namespace mnsx::test;
using namespace mnsx::uitest;

// Both tests arm the watch before a call that blocks in a modal box. While the box is up, the
// armed callback notes its icon and closes it, which lets the blocked call return.
class TestMessageBoxes : public WindowTestCase {
    Q_OBJECT

private:
    // The next box: its icon, and whether it shows one.
    void expectBox(QMessageBox::Icon& icon, bool& shown)
    {
        // Captured by reference because the callback runs later, inside the blocked call, so the
        // caller's variables must outlive that call. A modal that is not a QMessageBox is closed
        // too but leaves them unchanged.
        watch().expect([&icon, &shown](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box) {
                icon = box->icon();
                shown = !box->iconPixmap().isNull();
            }
            closeModal(modal);
        });
    }

private slots:
    void iconOfEachStyle_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("icon");
        QTest::newRow("0, no icon") << 0 << int(QMessageBox::NoIcon);
        QTest::newRow("16, stop") << 16 << int(QMessageBox::Critical);
        QTest::newRow("32, question") << 32 << int(QMessageBox::Question);
        QTest::newRow("48, exclamation") << 48 << int(QMessageBox::Warning);
        QTest::newRow("64, information") << 64 << int(QMessageBox::Information);
        // The button set in the low bits does not change the icon.
        QTest::newRow("16 + 1") << 17 << int(QMessageBox::Critical);
        // 80 is 64 + 16, yet neither the information nor the stop icon is expected.
        QTest::newRow("80, no such icon") << 80 << int(QMessageBox::NoIcon);
    }
    void iconOfEachStyle()
    {
        QFETCH(int, style);
        QFETCH(int, icon);
        QMessageBox::Icon seen = QMessageBox::NoIcon;
        bool shown = false;
        expectBox(seen, shown);
        QCOMPARE(platform::messageBox(nullptr, "Text", style, "Title"), 1);
        // Proves that a box came up. Without it the two rows without an icon would pass on the
        // initial values of seen and shown.
        QCOMPARE(watch().pendingExpectations(), 0);
        QCOMPARE(int(seen), icon);
        QCOMPARE(shown, icon != int(QMessageBox::NoIcon));
    }

    void fatalDataFileMessageShowsTheStopIcon()
    {
        AppFolder folder;
        // The data file must be in place before Form_Load is given the folder.
        QVERIFY(folder.write("MNSX.DAT", thirtyOneCategories()));
        MNSXStartup splash;
        QMessageBox::Icon seen = QMessageBox::NoIcon;
        bool shown = false;
        expectBox(seen, shown);
        QCOMPARE(splash.Form_Load(folder.path(), nullptr), 1);
        QCOMPARE(watch().pendingExpectations(), 0);
        QCOMPARE(seen, QMessageBox::Critical);
        QVERIFY(shown);
    }
};

// Q_OBJECT sits in a source file here, so the moc output has to be included below the class.
QTEST_MAIN(TestMessageBoxes)
#include "tst_ui_messageboxes.moc"
