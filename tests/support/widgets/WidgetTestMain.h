#pragma once

#include <QtTest>

namespace morvane::test {

// What the program sets up at start once its QApplication exists and before its first widget
// (startProgram in app/Startup.cpp): the design face's substitutes, then the accessible interfaces
// of its own widgets. Both must come first: Qt keeps the font it resolved and the interface it
// handed out for a widget.
void setUpAsTheProgram();

} // namespace morvane::test

// QTEST_MAIN for a widget test: the same application, then the program's set-up, then the tests.
#define MORVANE_TEST_MAIN(TestObject)                                                              \
    QTEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP() morvane::test::setUpAsTheProgram();)
