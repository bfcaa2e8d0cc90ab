/*
 * Gives each test its own ModalWatch, made in init() and judged and dropped in cleanup(), so no
 * window carries over between tests.
 */
#include "windowtestcase.h"
#include "support/modalwatch.h"
#include "support/window.h"

#include "appfixture.h"

#include <QTest>

namespace mnsx::uitest {

using namespace mnsx::test;

WindowTestCase::WindowTestCase(Expectations expectations) : m_expectations(expectations) {}

WindowTestCase::~WindowTestCase() = default;

void WindowTestCase::initTestCase()
{
    initApplication();
}

void WindowTestCase::init()
{
    m_watch = std::make_unique<test::ModalWatch>();
}

void WindowTestCase::cleanup()
{
    // A failed check returns from cleanup() at once, so an unexpected window is reported ahead of
    // pending expectations.
    QVERIFY2(m_watch->unexpected().isEmpty(), qPrintable(m_watch->unexpected().join("; ")));
    if (m_expectations == Expectations::MustBeMet)
        QCOMPARE(m_watch->pendingExpectations(), 0);
    m_watch.reset();
}

} // namespace mnsx::uitest
