#pragma once

// Message boxes and the What's New window run nested event loops: a test can only
// answer them from a timer. The watch polls for a modal window while a test runs; one
// the test has said it expects goes to the test's handler; any other is closed and
// recorded, and fails the test (at the latest when the watch goes), so an unexpected
// dialog neither hangs a test nor passes unseen.

#include <QByteArray>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace mnsx {
class MensurixForm;
}

namespace mnsx::test {

// What a message box showed while it was up.
struct MessageBoxSeen {
    QByteArray text; // the program's own text, exactly as built ("mnsxText")
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    std::string toAmt;  // the main window's ToAmt caption at that moment
    QString toAmtShown; // and what its widget displayed
};

class ModalWatch : public QObject {
public:
    using Handler = std::function<void(QWidget* modal)>;

    ModalWatch();
    // Fails the current test if a modal window came up that nobody expected, unless
    // the test has failed already.
    ~ModalWatch() override;

    // The next modal window goes to handler, which must close it. It is handed over
    // once it is the active window, as the user would first meet it.
    void expect(Handler handler);
    // The next modal window must be a message box: record it and answer OK. With a
    // main window given, what ToAmt shows at that moment is recorded too.
    void expectMessageBox(MensurixForm* form = nullptr);

    const std::vector<MessageBoxSeen>& messageBoxes() const { return m_boxes; }
    int pendingExpectations() const { return static_cast<int>(m_expected.size()); }
    // Modal windows nobody expected, and handlers that left their window open.
    const QStringList& unexpected() const { return m_unexpected; }
    // Every modal window that came up, expected or not: a message box's text, or
    // another window's title.
    const QStringList& seen() const { return m_seenTexts; }

private:
    void poll();
    void handOver(QWidget* modal);

    QTimer m_timer;
    std::deque<Handler> m_expected;
    std::vector<MessageBoxSeen> m_boxes;
    QStringList m_unexpected;
    QStringList m_seenTexts;
    QPointer<QWidget> m_seen; // up, but not yet active
    QElapsedTimer m_seenSince;
    QPointer<QWidget> m_handled;
    QElapsedTimer m_handledSince;
    bool m_polling = false;
};

// Closes a modal window the way its frame's close command would.
void closeModal(QWidget* modal);

} // namespace mnsx::test
