/*
 * Makes the plain demo folder the game folder before the tests run and undoes species edits after
 * each test. EditSpecies copies a record before handing out the live one, and a listener writes
 * the copies back when the test ends.
 */
#include "data_fixture.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/files.h"
#include "platform/log.h"
#include "support/table_edits.h"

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

// The species records a test changed, as they were before it.
std::map<uint16_t, DollRecord> g_editedSpecies;

class SpeciesRestorer : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const auto& [species, record] : g_editedSpecies) EditDollSpeciesForTest(species) = record;
        g_editedSpecies.clear();
    }
};

[[maybe_unused]] const bool g_restorerAdded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SpeciesRestorer);
    return true;
}();

}  // namespace

DollRecord& EditSpecies(uint16_t species) {
    DollRecord& record = EditDollSpeciesForTest(species);
    // try_emplace keeps the first copy, so a second edit of a species within one test can't
    // replace the original.
    g_editedSpecies.try_emplace(species, record);
    return record;
}
