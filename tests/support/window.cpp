/*
 * Prepares the application, opens the main window and drives it through its real widgets.
 * openWindow builds the form, runs its load handler and waits for activation; startMainWindow adds
 * the recording of a failure. The accessors reach the widgets through the form's view, and the
 * click helpers send mouse events to the places the widgets themselves report.
 */
#include "support/window.h"

#include "app/windowview.h"
#include "platform/classicstyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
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
    if (!form->Form_Load()) {
        error = "loading failed: " + form->fatalError();
        // Returning null also destroys the half-started form, so a test never gets a window that
        // failed to load or to become active.
        return nullptr;
    }
    QWidget* frame = form->view().form.window();
    frame->activateWindow();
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
    // qFail records the failure but does not leave the test function: the caller must still check
    // for null and return.
    if (!form)
        QTest::qFail(error.c_str(), __FILE__, __LINE__);
    return form;
}

QLineEdit* amountEdit(MensurixForm& form)
{
    return qobject_cast<QLineEdit*>(form.view().FromAmt.widget());
}

QListWidget* fromList(MensurixForm& form)
{
    return qobject_cast<QListWidget*>(form.view().From.widget());
}

QListWidget* tooList(MensurixForm& form)
{
    return qobject_cast<QListWidget*>(form.view().Too.widget());
}

QPushButton* categoryButton(MensurixForm& form, int index)
{
    return form.view().CVButton[index].button();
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
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the list, whose frame would shift it. The row must exist and be in view.
    const QRect place = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

void clickMenuBarCommand(MensurixForm& form, int position)
{
    QMenuBar* bar = form.view().form.menuBar();
    QAction* command = bar->actions().at(position);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(command).center());
}

} // namespace mnsx::test
