/*
 * Runs all registered GoogleTest tests with the one WineSession as global environment.
 */
#include <gtest/gtest.h>

#include "wine_session.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(&nocturo::it::WineSession::Get());
  return RUN_ALL_TESTS();
}
