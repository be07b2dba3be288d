/*
 * Defines one test whose only step is SUCCEED, so it always passes.
 */
#include <gtest/gtest.h>
TEST(QtPlaceholder, Runs) { SUCCEED(); }
