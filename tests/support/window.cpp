/*
 * Starts the real main window on a given folder and hands out the Qt widgets behind its controls,
 * so that tests read and click what a user would. Opening reports a failure as text, and a thin
 * wrapper turns that text into a Qt Test failure. The list helpers read the widget's model,
 * selection and geometry; the click helpers aim at rectangles from that geometry, so they need a
 * window that is already shown.
 */
#include "support/window.h"

#include "app/windowview.h"
#include "platform/classicstyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace mnsx::test {

void initApplication()
{
    QLocale::setDefault(QLocale::c());
    platform::installClassicLook();
    // Closing the last main window would otherwise post a quit that ends whichever
    // nested loop (a message box, What's New) a later test is running.
    QApplication::setQuitOnLastWindowClosed(false);
}

std::unique_ptr<MensurixForm> openWindow(const AppFolder& folder, std::string& error)
{
    auto form = std::make_unique<MensurixForm>(folder.path());
    // On failure the reason is taken from the form first, since returning null destroys the form.
    if (!form->Form_Load()) {
        error = "loading failed: " + form->fatalError();
        return nullptr;
    }
    QWidget* frame = form->view().form.window();
    frame->activateWindow();
    // Activation is asynchronous: this runs the event loop until the window system reports the
    // window active, or gives up.
    if (!QTest::qWaitForWindowActive(frame)) {
        error = "the main window never became active";
        return nullptr;
    }
    return form;
}

std::unique_ptr<MensurixForm> startMainWindow(const AppFolder& folder)
{
    std::string error;
    auto form = openWindow(folder, error);
    // qFail() records the failure but doesn't leave the calling test, so callers still have to
    // check for null.
    if (!form)
        QTest::qFail(error.c_str(), __FILE__, __LINE__);
    return form;
}

QLineEdit* amountEdit(MensurixForm& form)
{
    return qobject_cast<QLineEdit*>(form.view().FromAmt.widget());
}

QListView* fromList(MensurixForm& form)
{
    return qobject_cast<QListView*>(form.view().From.widget());
}

QListView* tooList(MensurixForm& form)
{
    return qobject_cast<QListView*>(form.view().Too.widget());
}

QPushButton* categoryButton(MensurixForm& form, int index)
{
    return form.view().CVButton[index].button();
}

QStringList listEntries(QListView* list)
{
    QStringList entries;
    for (int row = 0; row < entryCount(list); ++row)
        entries << list->model()->index(row, 0).data().toString();
    return entries;
}

int entryCount(QListView* list)
{
    return list->model()->rowCount();
}

QList<int> selectedRows(QListView* list)
{
    QList<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
        rows << index.row();
    return rows;
}

int currentRow(QListView* list)
{
    return list->currentIndex().row();
}

QRect entryRect(QListView* list, int row)
{
    return list->visualRect(list->model()->index(row, 0));
}

void clickListRow(QListView* list, int row)
{
    const QRect place = entryRect(list, row);
    // visualRect() answers in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

void clickMenuBarCommand(MensurixForm& form, int position)
{
    QMenuBar* bar = form.view().form.menuBar();
    QAction* command = bar->actions().at(position);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(command).center());
}

} // namespace mnsx::test
