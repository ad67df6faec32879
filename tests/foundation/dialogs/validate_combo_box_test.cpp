/*
 * Moves the focus between the combo box and a line edit in a shown, active window and counts how
 * often the validate handler runs. The handler answers with the captured accept flag, so setting
 * the flag before a move picks the verdict.
 */
#include "foundation/dialogs/validate_combo_box.h"

#include "foundation/dialogs/dialog_test_support.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace foundation::dialogs;

TEST(ValidateComboBox, ValidatesAChangedSelectionOnly) {
    dialogs_test::ensureApplication();
    QWidget window;
    auto* combo = new TValidateComboBox(&window);
    combo->addItems({"COM1", "COM2", "TCP"});
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    int calls = 0;
    bool accept = true;
    combo->setOnValidate([&](QObject*, bool& valid) {
        ++calls;
        valid = accept;
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    combo->setFocus(Qt::TabFocusReason);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(calls, 0);

    combo->setFocus(Qt::TabFocusReason);
    // Index 0 was current on entering, so 2 counts as a change.
    combo->setCurrentIndex(2);
    accept = false;
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(calls, 1);
    // The wait runs the event loop until the rejected box has the focus again.
    QTRY_VERIFY(combo->hasFocus());

    accept = true;
    combo->setCurrentIndex(1);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(other->hasFocus());
    combo->setFocus(Qt::TabFocusReason);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(calls, 2) << "a new entry starts from the accepted selection";
}
