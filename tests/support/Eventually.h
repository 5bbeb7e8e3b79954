#pragma once
// Waiting for the event loop in GoogleTest tests: ASSERT_EVENTUALLY and
// ASSERT_EVENTUALLY_EQ handle events (QTest::qWait) until the condition holds or the
// time runs out, then check it as ASSERT_TRUE and ASSERT_EQ do, so that a condition
// that never comes true fails the test. (QtTest's QTRY_ macros report to QtTest's
// own log and only return from the test, which GoogleTest counts as a pass.)
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#define ZELBAR_WAIT_FOR_(condition, timeoutMs)                                                     \
    do {                                                                                           \
        QElapsedTimer zelbarWaitTimer_;                                                            \
        zelbarWaitTimer_.start();                                                                  \
        while (!(condition) && zelbarWaitTimer_.elapsed() < (timeoutMs))                           \
            QTest::qWait(5);                                                                       \
    } while (false)

#define ASSERT_EVENTUALLY(condition, timeoutMs)                                                    \
    do {                                                                                           \
        ZELBAR_WAIT_FOR_(condition, timeoutMs);                                                    \
        ASSERT_TRUE(condition) << "still false after " << (timeoutMs) << " ms";                    \
    } while (false)

#define ASSERT_EVENTUALLY_EQ(actual, expected, timeoutMs)                                          \
    do {                                                                                           \
        ZELBAR_WAIT_FOR_((actual) == (expected), timeoutMs);                                       \
        ASSERT_EQ(actual, expected) << "not equal after " << (timeoutMs) << " ms";                 \
    } while (false)
