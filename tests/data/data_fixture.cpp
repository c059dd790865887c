#include "data_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "demo_writer.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

TempFolder* g_demo = nullptr;

std::string HostPath(const std::string& root, const std::string& gamePath) {
    std::string host = root + "/";
    for (char c : gamePath) host += c == '\\' ? '/' : c;
    return host;
}

class DemoDataEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        g_demo = new TempFolder;
        DemoWriter out;
        out.root = g_demo->path;
        WriteDataDemoData(out);
        SetGameFolder(g_demo->path);
        SetLogEcho(false);
    }
    void TearDown() override {
        SetGameFolder(".");
        delete g_demo;
        g_demo = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new DemoDataEnvironment);

}  // namespace

const std::string& DemoDataFolder() { return g_demo->path; }

DamagedDataFolder::DamagedDataFolder() {
    std::filesystem::copy(DemoDataFolder(), folder.path, std::filesystem::copy_options::recursive);
    SetGameFolder(folder.path);
}

DamagedDataFolder::~DamagedDataFolder() { SetGameFolder(DemoDataFolder()); }

void DamagedDataFolder::Write(const std::string& gamePath, const std::string& contents) {
    const std::filesystem::path host(HostPath(folder.path, gamePath));
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary | std::ios::trunc) << contents;
}

void DamagedDataFolder::Remove(const std::string& gamePath) { std::filesystem::remove(HostPath(folder.path, gamePath)); }

std::string DamagedDataFolder::Read(const std::string& gamePath) const {
    std::ifstream in(HostPath(folder.path, gamePath), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
