// The unit lists, a view over a model of their entries, look as a stock list widget
// with the same entries looks: in every state an entry can be in, back and forth between
// categories, scrolled, with another entry chosen and with the focus in the list.

#include "appfixture.h"
#include "support/appfolder.h"
#include "support/datafile.h"
#include "support/window.h"
#include "windowtestcase.h"

#include "app/windowview.h"

#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace mnsx;
using namespace mnsx::test;
using namespace mnsx::uitest;

namespace {

QImage rendered(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The list's viewport against a stock list widget's in its place with the same entries,
// selection, current entry, focus, scroll position, size, font and palette, drawn twice.
QString sameAsStock(QListView* list)
{
    const bool focused = list->hasFocus();
    QListWidget stock(list->parentWidget());
    stock.setUniformItemSizes(true);
    stock.setHorizontalScrollBarPolicy(list->horizontalScrollBarPolicy());
    stock.setFont(list->font());
    stock.setPalette(list->palette());
    stock.setGeometry(list->geometry());
    stock.setFrameStyle(list->frameStyle());
    stock.addItems(listEntries(list));
    if (currentRow(list) >= 0)
        stock.setCurrentRow(currentRow(list), QItemSelectionModel::NoUpdate);
    for (const int row : selectedRows(list))
        stock.item(row)->setSelected(true);
    stock.stackUnder(list);
    stock.show();
    stock.verticalScrollBar()->setValue(list->verticalScrollBar()->value());
    if (stock.viewport()->size() != list->viewport()->size())
        return QStringLiteral("the stock list's viewport has another size");
    // Only one of them can have the focus at a time.
    if (focused)
        stock.setFocus();
    const QImage expected = rendered(*stock.viewport());
    if (focused)
        list->setFocus();
    for (int time = 0; time < 2; ++time) {
        if (rendered(*list->viewport()) != expected)
            return QStringLiteral("%1 differs, drawn %2 times before")
                .arg(list->accessibleName())
                .arg(time);
    }
    return {};
}

} // namespace

class TestListPainting : public WindowTestCase {
    Q_OBJECT

private slots:
    void betweenCategoriesScrolledAndChosen()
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
        QListView* from = fromList(*form);
        QListView* too = tooList(*form);
        for (int round = 0; round < 2; ++round) {
            for (int index : {2, 1}) {
                QTest::mouseClick(categoryButton(*form, index), Qt::LeftButton);
                QCOMPARE(sameAsStock(from), QString());
                QCOMPARE(sameAsStock(too), QString());
            }
        }
        const int last = entryCount(from) - 1;
        auto at = [from](int row) { return from->model()->index(row, 0); };
        from->verticalScrollBar()->setValue(from->verticalScrollBar()->maximum());
        QCOMPARE(sameAsStock(from), QString());
        from->setCurrentIndex(at(last));
        QCOMPARE(sameAsStock(from), QString());
        from->selectionModel()->setCurrentIndex(at(last - 1), QItemSelectionModel::NoUpdate);
        QCOMPARE(sameAsStock(from), QString());
        from->selectionModel()->select(at(last - 2), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(currentRow(from), last - 1);
        QCOMPARE(sameAsStock(from), QString());
        from->setFocus();
        QVERIFY(from->hasFocus());
        QCOMPARE(sameAsStock(from), QString());
        from->selectionModel()->setCurrentIndex(at(last), QItemSelectionModel::NoUpdate);
        QCOMPARE(sameAsStock(from), QString());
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
        QListView* from = fromList(*form);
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
            clickListRow(from, entryCount(from) - 1);
            clickListRow(tooList(*form), entryCount(from) - 2);
        }
        QCOMPARE(sameAsStock(from), QString());
        QCOMPARE(sameAsStock(tooList(*form)), QString());
        // There was something to compare: the entries were drawn.
        const QImage withEntries = rendered(*from);
        QTest::mouseClick(categoryButton(*form, 8), Qt::LeftButton); // no units
        QCOMPARE(entryCount(from), 0);
        QVERIFY(rendered(*from) != withEntries);
    }
};

QTEST_MAIN(TestListPainting)
#include "tst_ui_listpainting.moc"
