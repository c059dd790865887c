#include "data_fixture.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/log.h"

namespace {

class DemoDataEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        SetGameFolder(DemoGameFolder(DemoLayout::PlainFolders));
        SetLogEcho(false);
    }
    void TearDown() override { SetGameFolder("."); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new DemoDataEnvironment);

}  // namespace
