/*
 * A 10 ms timer drives poll, which looks for the active modal window, waits for it to gain
 * activation and passes it on once. It then goes to the oldest queued handler, or is closed and
 * recorded when the queue is empty. Complaints gather in m_unexpected and become a test failure in
 * the destructor. A test must queue its handlers in the order the windows will come up, and before
 * the action that opens them, since that action does not return until its window closes.
 */
#include "support/modalwatch.h"

#include "app/mensurixform.h"
#include "app/windowview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

namespace mnsx::test {

namespace {

constexpr int PollMs = 10;
// A handler that has not closed its window by then never will.
constexpr int StuckMs = 5000;
// Activation comes through the window system's queue, a moment after the window is up;
// a window still not active by then is handed over all the same.
constexpr int ActivationMs = 2000;

QString describe(QWidget* modal)
{
    QString text =
        QString::fromLatin1(modal->metaObject()->className()) + " \"" + modal->windowTitle() + "\"";
    const QByteArray own = modal->property("mnsxText").toByteArray();
    if (!own.isEmpty())
        text += " saying \"" + QString::fromLatin1(own) + "\"";
    return text;
}

} // namespace

void closeModal(QWidget* modal)
{
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

ModalWatch::ModalWatch()
{
    m_timer.setInterval(PollMs);
    connect(&m_timer, &QTimer::timeout, this, &ModalWatch::poll);
    m_timer.start();
}

ModalWatch::~ModalWatch()
{
    // A test that has failed already keeps its first failure, the likelier cause, as the only one
    // reported.
    if (!m_unexpected.isEmpty() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(m_unexpected.join(QStringLiteral("; "))), __FILE__, __LINE__);
}

void ModalWatch::expect(Handler handler)
{
    m_expected.push_back(std::move(handler));
}

void ModalWatch::expectMessageBox(MensurixForm* form)
{
    // The lambda runs later, from the timer, and keeps the bare form pointer: a form given here
    // must still exist when the box comes up.
    expect([this, form](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            m_unexpected << "a message box was expected, not " + describe(modal);
            closeModal(modal);
            return;
        }
        MessageBoxSeen seen;
        seen.text = box->property("mnsxText").toByteArray();
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        if (form) {
            seen.toAmt = form->view().ToAmt.caption();
            seen.toAmtShown = qobject_cast<QLabel*>(form->view().ToAmt.widget())->text();
        }
        m_boxes.push_back(seen);
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            closeModal(box);
    });
}

void ModalWatch::poll()
{
    if (m_polling)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // A handler that runs events itself lets the timer fire again; the flag makes those nested
    // calls return at once.
    m_polling = true;
    if (modal == m_handled) {
        if (m_handledSince.elapsed() > StuckMs) {
            m_unexpected << "still open after its handler ran: " + describe(modal);
            closeModal(modal);
        }
    } else {
        if (modal != m_seen) {
            m_seen = modal;
            m_seenSince.start();
        }
        if (modal->isActiveWindow() || m_seenSince.elapsed() > ActivationMs)
            handOver(modal);
    }
    m_polling = false;
}

void ModalWatch::handOver(QWidget* modal)
{
    // The window is marked as handled before its handler runs, so later polls only time how long
    // it stays open.
    m_seen = nullptr;
    m_handled = modal;
    m_handledSince.start();
    auto* box = qobject_cast<QMessageBox*>(modal);
    m_seenTexts << (box ? box->text() : modal->windowTitle());
    if (m_expected.empty()) {
        m_unexpected << "unexpected modal window: " + describe(modal);
        closeModal(modal);
        return;
    }
    // Taken off the queue before the call, so a handler may itself call expect without disturbing
    // the one that is running.
    Handler handler = std::move(m_expected.front());
    m_expected.pop_front();
    handler(modal);
}

} // namespace mnsx::test
