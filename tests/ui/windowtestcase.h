#pragma once

// What every window test class does around its tests: the application set up as the
// program sets it up, and for each test a fresh ModalWatch that fails the test when a
// modal window came up that the test did not expect. A test class derives from it and
// adds its own private slots; Qt Test finds these three in the base class.

#include "support/modalwatch.h"

#include <QObject>

#include <memory>

namespace mnsx::uitest {

class WindowTestCase : public QObject {
    Q_OBJECT

public:
    enum class Expectations {
        MayRemain, // a test that expected a modal window checks for it itself
        MustBeMet, // a test also fails when a modal window it expected never came
    };

    explicit WindowTestCase(Expectations expectations = Expectations::MayRemain);
    ~WindowTestCase() override;

protected:
    test::ModalWatch& watch() { return *m_watch; }

private slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    Expectations m_expectations;
    std::unique_ptr<test::ModalWatch> m_watch;
};

} // namespace mnsx::uitest
