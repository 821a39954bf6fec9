/*
 * A single empty test that passes once the harness header compiles.
 */
#include <gtest/gtest.h>
#include "platform/Harness.h"
TEST(Smoke, Builds) {}
