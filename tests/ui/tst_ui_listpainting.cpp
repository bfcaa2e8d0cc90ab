// The unit lists draw their entries from text laid out once and kept: the pixels must be
// those of Qt's own item drawing, for every unit name of the standard catalogue and in
// every state an entry can be in.

#include "appfixture.h"
#include "windowtestcase.h"

#include "app/windowview.h"
#include "platform/listbox.h"

#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>

using namespace mnsx;
using namespace mnsx::uitest;

namespace {

QImage rendered(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the screen shows of a control: its window's backing store as the repaints so far
// have left it.
QImage onScreen(QWidget& widget)
{
    const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
    return widget.screen()
        ->grabWindow(widget.window()->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The list drawn by its own delegate and by a plain QStyledItemDelegate, page by page
// from the top; the first page where they differ, or -1.
int firstDifferingPage(QListWidget* list, QImage* own = nullptr, QImage* stock = nullptr)
{
    QAbstractItemDelegate* kept = list->itemDelegate();
    QStyledItemDelegate plain;
    QScrollBar* bar = list->verticalScrollBar();
    const int before = bar->value();
    int differing = -1;
    int page = 0;
    for (int value = bar->minimum();; value += qMax(1, bar->pageStep()), ++page) {
        bar->setValue(qMin(value, bar->maximum()));
        const QImage drawn = rendered(*list);
        list->setItemDelegate(&plain);
        const QImage expected = rendered(*list);
        list->setItemDelegate(kept);
        if (drawn != expected && differing < 0) {
            differing = page;
            if (own)
                *own = drawn;
            if (stock)
                *stock = expected;
        }
        if (value >= bar->maximum())
            break;
    }
    bar->setValue(before);
    return differing;
}

} // namespace

class TestListPainting : public WindowTestCase {
    Q_OBJECT

private slots:
    void everyUnitOfTheStandardCatalogue()
    {
        QFile standard(QStringLiteral(MNSX_BIN_DIR "/MNSX.DAT"));
        if (!standard.open(QIODevice::ReadOnly))
            QSKIP("the build has no standard MNSX.DAT");
        AppFolder folder;
        folder.write(QStringLiteral("MNSX.DAT"), standard.readAll());
        auto form = startMainWindow(folder);
        QVERIFY(form);
        const int categories = form->view().catalogue().categoryCount();
        QVERIFY(categories > 10);
        int entries = 0;
        for (int index = 1; index <= categories; ++index) {
            QTest::mouseClick(categoryButton(*form, index), Qt::LeftButton);
            QCOMPARE(form->view().category(), index);
            entries += fromList(*form)->count();
            QCOMPARE(firstDifferingPage(fromList(*form)), -1);
            QCOMPARE(firstDifferingPage(tooList(*form)), -1);
        }
        QVERIFY(entries > 500);
    }

    // A list keeps its last pages as images of its viewport. Back and forth between two
    // categories, with the focus in the list, scrolled and with another entry chosen, each
    // list leaves three times over (drawn, made, then kept) the pixels of a stock list with
    // the same entries, selection, current entry, focus, scroll position, size, font and
    // palette; and after an entry is changed in place.
    void keptPagesAsAStockListDrawsThem()
    {
        CatalogueTable table = smallCatalogue();
        // Both with more units than a page shows, so that only the entries tell their
        // pages apart.
        for (int k = 5; k <= 40; ++k) {
            table[0].units.push_back({"Unit " + std::to_string(k), std::to_string(k)});
            table[1].units.push_back({"Area " + std::to_string(k), std::to_string(k)});
        }
        AppFolder folder(table);
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form->view().form.window()));
        auto sameAsStock = [](QListWidget* kept) -> QString {
            const bool focused = kept->hasFocus();
            QListWidget stock(kept->parentWidget());
            stock.setUniformItemSizes(true);
            stock.setHorizontalScrollBarPolicy(kept->horizontalScrollBarPolicy());
            stock.setFont(kept->font());
            stock.setPalette(kept->palette());
            stock.setGeometry(kept->geometry());
            stock.setFrameStyle(kept->frameStyle());
            for (int row = 0; row < kept->count(); ++row)
                stock.addItem(kept->item(row)->text());
            if (kept->currentRow() >= 0)
                stock.setCurrentRow(kept->currentRow(), QItemSelectionModel::NoUpdate);
            for (const QListWidgetItem* item : kept->selectedItems())
                stock.item(kept->row(item))->setSelected(true);
            stock.stackUnder(kept);
            stock.show();
            stock.verticalScrollBar()->setValue(kept->verticalScrollBar()->value());
            if (stock.viewport()->size() != kept->viewport()->size())
                return QStringLiteral("the stock list's viewport has another size");
            // Only one of them can have the focus at a time.
            if (focused)
                stock.setFocus();
            const QImage expected = rendered(*stock.viewport());
            if (focused)
                kept->setFocus();
            for (int time = 0; time < 3; ++time) {
                if (rendered(*kept->viewport()) != expected)
                    return QStringLiteral("%1 differs, drawn %2 times before")
                        .arg(kept->accessibleName())
                        .arg(time);
            }
            return {};
        };
        QListWidget* from = fromList(*form);
        QListWidget* too = tooList(*form);
        for (int round = 0; round < 2; ++round) {
            for (int index : {2, 1}) {
                QTest::mouseClick(categoryButton(*form, index), Qt::LeftButton);
                QCOMPARE(sameAsStock(from), QString());
                QCOMPARE(sameAsStock(too), QString());
            }
        }
        from->verticalScrollBar()->setValue(from->verticalScrollBar()->maximum());
        QCOMPARE(sameAsStock(from), QString());
        from->setCurrentRow(from->count() - 1);
        QCOMPARE(sameAsStock(from), QString());
        from->setCurrentRow(from->count() - 2, QItemSelectionModel::NoUpdate);
        QCOMPARE(sameAsStock(from), QString());
        from->selectionModel()->select(from->model()->index(from->count() - 3, 0),
                                       QItemSelectionModel::ClearAndSelect);
        QCOMPARE(from->currentRow(), from->count() - 2);
        QCOMPARE(sameAsStock(from), QString());
        from->setFocus();
        QVERIFY(from->hasFocus());
        QCOMPARE(sameAsStock(from), QString());
        from->setCurrentRow(from->count() - 1, QItemSelectionModel::NoUpdate);
        QCOMPARE(sameAsStock(from), QString());
        // An entry changed directly, not through the list box: no page stands for it.
        too->item(1)->setText(QStringLiteral("Changed in place"));
        QCOMPARE(sameAsStock(too), QString());
    }

    // Repainting one control at once paints that control alone: an emptied list is
    // painted with its window, or when the program is next idle, and then whole.
    void emptiedListWaitsForTheWindow()
    {
        QWidget window;
        window.resize(300, 200);
        platform::ListBox list(&window);
        list.widget()->setGeometry(10, 10, 150, 150);
        QPushButton button(QStringLiteral("Button"), &window);
        button.setGeometry(170, 10, 100, 30);
        list.addItems({"First", "Second", "Third"});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        const QImage filled = onScreen(*list.widget());
        QCOMPARE(filled, rendered(*list.widget()));

        list.clear();
        QCOMPARE(list.count(), 0);
        button.setText(QStringLiteral("Pressed"));
        button.repaint();
        QCOMPARE(onScreen(button), rendered(button));
        QCOMPARE(onScreen(*list.widget()), filled);

        QCoreApplication::processEvents();
        const QImage empty = onScreen(*list.widget());
        QVERIFY(empty != filled);
        QCOMPARE(empty, rendered(*list.widget()));
    }

    // Names the catalogue may hold: blanks before and inside, an ampersand, bytes
    // beyond ASCII, one too long for the row (drawn elided), one that fills it.
    void statesOfAnEntry_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("as started, window active") << "active";
        QTest::newRow("focus in the list") << "focus";
        QTest::newRow("window inactive") << "inactive";
        QTest::newRow("last entry selected") << "last";
    }
    void statesOfAnEntry()
    {
        QFETCH(QString, state);
        CatalogueTable table = smallCatalogue();
        table[0].units = {
            {"  Metre", "1"},
            {"Foot & inch", "2"},
            {"Caf\xE9 \xB5m\xB2 \x80", "3"},
            {"A name far too long to be shown whole in a unit list of this width", "4"},
            {"W", "5"},
            {"Tab\tinside", "6"},
            {std::string(40, 'M'), "7"}};
        AppFolder folder(table);
        auto form = startMainWindow(folder);
        QVERIFY(form);
        QListWidget* from = fromList(*form);
        QWidget other;
        if (state == "focus") {
            from->setFocus();
            QVERIFY(from->hasFocus());
        } else if (state == "inactive") {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QVERIFY(!form->view().form.window()->isActiveWindow());
        } else if (state == "last") {
            clickListRow(from, from->count() - 1);
            clickListRow(tooList(*form), from->count() - 2);
        }
        QImage own;
        QImage stock;
        QCOMPARE(firstDifferingPage(from, &own, &stock), -1);
        QCOMPARE(firstDifferingPage(tooList(*form)), -1);
        // There was something to compare: the entries were drawn.
        const QImage withEntries = rendered(*from);
        from->clear();
        QVERIFY(rendered(*from) != withEntries);
    }
};

QTEST_MAIN(TestListPainting)
#include "tst_ui_listpainting.moc"
