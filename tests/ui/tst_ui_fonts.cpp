// The windows on a machine whose only fonts are DejaVu (a private fontconfig file, set
// by the test's environment): every text is still whole and nothing is drawn over
// anything else, and menus and message boxes resolve to the same face as the windows.

#include "appfixture.h"
#include "support/appfolder.h"
#include "support/window.h"
#include "windowtestcase.h"

#include "app/splashform.h"
#include "app/windowview.h"
#include "platform/fonts.h"
#include "ui/whatsnewform.h"

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <limits>

using namespace mnsx;
using namespace mnsx::test;
using namespace mnsx::uitest;

namespace {

constexpr int AboutCommand = 2;

// The height a label's text needs at the label's width.
int neededHeight(QLabel* label)
{
    const int frame = 2 * label->frameWidth();
    const QRect needed = label->fontMetrics().boundingRect(
        QRect(0, 0, label->width() - frame, std::numeric_limits<int>::max() / 2),
        static_cast<int>(label->alignment()) | Qt::TextWordWrap, label->text());
    return needed.height() + frame;
}

QString cutOff(QLabel* label)
{
    if (neededHeight(label) <= label->height())
        return {};
    return QStringLiteral("\"%1\" needs %2 px, has %3")
        .arg(label->text().left(30))
        .arg(neededHeight(label))
        .arg(label->height());
}

// Where a widget draws: a label's text from its top down, as many lines as it needs.
QRect drawn(QWidget* widget)
{
    QRect area = widget->geometry();
    if (auto* label = qobject_cast<QLabel*>(widget))
        area.setHeight(neededHeight(label));
    return area;
}

QStringList faultsOf(const QList<QWidget*>& widgets)
{
    QStringList faults;
    for (QWidget* widget : widgets) {
        if (auto* label = qobject_cast<QLabel*>(widget); label && !cutOff(label).isEmpty())
            faults << cutOff(label);
    }
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        for (qsizetype j = i + 1; j < widgets.size(); ++j) {
            if (drawn(widgets[i]).intersects(drawn(widgets[j])))
                faults << QStringLiteral("%1 overlaps %2")
                              .arg(widgets[i]->property("text").toString().left(30),
                                   widgets[j]->property("text").toString().left(30));
        }
    }
    return faults;
}

} // namespace

class TestFonts : public WindowTestCase {
    Q_OBJECT

private slots:
    // The stand-in the classic fonts ask for, also where the font database lists DejaVu
    // Sans by its foundries.
    void standInPicked() { QCOMPARE(platform::classicFace(), QStringLiteral("DejaVu Sans")); }

    void onlyDejaVuIsThere()
    {
        QCOMPARE(QFontInfo(platform::classicFont(8.25, true)).family(),
                 QStringLiteral("DejaVu Sans"));
    }

    void whatsNewLosesNoText()
    {
        WhatsNewForm whatsNew;
        QList<QWidget*> widgets;
        for (int i = 0; i < WhatsNewForm::Entries; ++i)
            widgets << whatsNew.heading(i).widget() << whatsNew.changes(i).widget();
        widgets << whatsNew.okButton();
        const QStringList faults = faultsOf(widgets);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // All of it above OK (the design lets a list run a little past the right edge).
        for (int i = 0; i < 2 * WhatsNewForm::Entries; ++i)
            QVERIFY(drawn(widgets[i]).bottom() < whatsNew.okButton()->y());
        // Each heading still stands above its own changes.
        for (int i = 0; i < WhatsNewForm::Entries; ++i)
            QVERIFY(whatsNew.heading(i).widget()->geometry().bottom() <
                    whatsNew.changes(i).widget()->y());
    }

    void splashLosesNoText()
    {
        MNSXStartup splash;
        auto* loading = qobject_cast<QLabel*>(splash.label1().widget());
        QCOMPARE(cutOff(loading), QString());
        QVERIFY(splash.form().client()->rect().contains(loading->geometry()));
    }

    // The standard catalogue in the wider face: its columns pass the design's width, so
    // the window grows until every button lies inside it, where the mouse finds it.
    void everyCategoryButtonInsideTheWindow()
    {
        QFile standard(QStringLiteral(MNSX_BIN_DIR "/MNSX.DAT"));
        QVERIFY2(standard.open(QIODevice::ReadOnly), qPrintable(standard.fileName()));
        AppFolder folder;
        folder.write(QStringLiteral("MNSX.DAT"), standard.readAll());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QWidget* client = form->view().form.client();
        const int categories = form->view().catalogue().categoryCount();
        QCOMPARE(categories, 30);
        int rightEdge = 0;
        for (int c = 1; c <= categories; ++c) {
            QPushButton* button = categoryButton(*form, c);
            const QRect place = button->geometry();
            QVERIFY2(client->rect().contains(place),
                     qPrintable(button->text() + " lies outside the client area"));
            QCOMPARE(client->childAt(place.center()), button);
            rightEdge = std::max(rightEdge, place.right() + 1);
        }
        QVERIFY2(client->width() > 633, "the design's width held DejaVu's columns");
        QCOMPARE(client->width(), rightEdge + 120 / 15);
        QCOMPARE(client->height(), 440);
    }

    // The menu bar, its drop-down menus and the About box read in the windows' face at
    // the windows' size.
    void menusAndMessagesShareTheWindowsFace()
    {
        AppFolder folder(smallCatalogue());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        const QFontInfo windows(form->view().form.window()->font());
        QMenuBar* bar = form->view().form.menuBar();
        QList<QWidget*> menus{bar};
        for (QMenu* menu : bar->findChildren<QMenu*>()) {
            if (!menu->title().isEmpty()) // not the bar's own overflow menu
                menus << menu;
        }
        QCOMPARE(menus.size(), 3);
        for (QWidget* menu : menus) {
            const QFontInfo face(menu->font());
            QCOMPARE(face.family(), windows.family());
            QCOMPARE(face.pixelSize(), 11);
            QVERIFY(face.bold());
        }

        QString boxFace;
        int boxSize = 0;
        watch().expect([&](QWidget* modal) {
            for (QLabel* label : modal->findChildren<QLabel*>()) {
                if (label->text().contains(QLatin1String("Mensurix"))) {
                    boxFace = QFontInfo(label->font()).family();
                    boxSize = QFontInfo(label->font()).pixelSize();
                }
            }
            modal->close();
        });
        clickMenuBarCommand(*form, AboutCommand);
        QTRY_COMPARE(watch().pendingExpectations(), 0);
        QCOMPARE(boxFace, windows.family());
        QCOMPARE(boxSize, 11);
    }
};

QTEST_MAIN(TestFonts)
#include "tst_ui_fonts.moc"
