#include "demo_writer.h"

#include "platform/image.h"
#include "platform/files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

struct Generator {
    const char* name;
    void (*write)(DemoWriter&);
};

// In order: later generators may read or pack what earlier ones wrote.
const Generator kGenerators[] = {
    {"framework", WriteFrameworkDemoData},
    {"platform", WritePlatformDemoData},
    {"data", WriteDataDemoData},
    {"sound", WriteSoundDemoData},
    {"title", WriteTitleDemoData},
    {"text", WriteTextDemoData},
    {"field", WriteFieldDemoData},
    {"events", WriteEventsDemoData},
    {"battle", WriteBattleDemoData},
    {"skill_anims", WriteSkillAnimsDemoData},
    {"menus", WriteMenusDemoData},
    {"training", WriteTrainingDemoData},
    {"items", WriteItemsDemoData},
    {"ending", WriteEndingDemoData},
    {"archives", WriteArchiveDemoData},  // last: packs what the others wrote
};

bool Stopped(const ReplaceGate* gate) { return gate && gate->Now() == ReplaceGate::Closed; }

// Makes a folder and those above it; throws with the system's reason.
void MakeFolders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make the folder " + folder.string() + ": " + error.message());
}

// Writes a host file whole or not at all. No sync: the demo is many files,
// and a folder whose run a crash cut short is written again by the next run.
void PutFile(const std::string& host, const void* data, size_t size, ReplaceGate* gate) {
    if (Stopped(gate)) throw DemoStopped{};
    std::string error;
    if (ReplaceHostFileAtomically(host, data, size, &error, gate, false)) return;
    if (Stopped(gate)) throw DemoStopped{};
    throw std::runtime_error("cannot write " + host + ": " + error);
}

}  // namespace

const char* DemoMapName(int number) {
    for (const DemoPlace& m : kDemoMaps)
        if (m.number == number) return m.name;
    return "";
}

std::string DemoWriter::HostPath(std::string_view gamePath) const { return GamePathUnder(root, gamePath); }

void DemoWriter::WriteFile(std::string_view gamePath, const void* data, size_t size) {
    // Each file has one author: a second write would silently replace what
    // another generator meant (two talks on one number, say).
    if (std::find(written.begin(), written.end(), gamePath) != written.end())
        throw std::runtime_error("written twice: " + std::string(gamePath));
    const std::string host = HostPath(gamePath);
    MakeFolders(std::filesystem::path(host).parent_path());
    PutFile(host, data, size, gate);
    written.emplace_back(gamePath);
}

void DemoWriter::WritePng(std::string_view gamePath, int width, int height, const std::vector<uint8_t>& rgba) {
    WriteFile(gamePath, EncodePng(width, height, rgba));
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> bytes;
    if (!EncodePngBytes(width, height, 4, rgba.data(), -1, bytes)) throw std::runtime_error("PNG encoding failed");
    return bytes;
}

std::vector<uint8_t> MakeTestSheet(int cellWidth, int cellHeight, int cols, int rows) {
    const int width = cellWidth * cols, height = cellHeight * rows;
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4, 0);
    auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = r; p[1] = g; p[2] = b; p[3] = a;
    };
    for (int cy = 0; cy < rows; ++cy) {
        for (int cx = 0; cx < cols; ++cx) {
            const int index = cy * cols + cx;
            // A distinct colour per cell.
            const uint8_t r = static_cast<uint8_t>(60 + (index * 67) % 190);
            const uint8_t g = static_cast<uint8_t>(60 + (index * 131) % 190);
            const uint8_t b = static_cast<uint8_t>(60 + (index * 29) % 190);
            const int x0 = cx * cellWidth, y0 = cy * cellHeight;
            for (int y = 0; y < cellHeight; ++y)
                for (int x = 0; x < cellWidth; ++x) put(x0 + x, y0 + y, r, g, b, 255);
            // Alpha ramp along the bottom eighth, left transparent to right opaque.
            const int rampTop = cellHeight - std::max(1, cellHeight / 8);
            for (int y = rampTop; y < cellHeight; ++y)
                for (int x = 0; x < cellWidth; ++x)
                    put(x0 + x, y0 + y, 255, 255, 255, static_cast<uint8_t>(x * 255 / std::max(1, cellWidth - 1)));
            // Up arrow in black: a vertical shaft and a head at the top.
            const int mid = x0 + cellWidth / 2;
            for (int y = y0 + cellHeight / 8; y < rampTop - 1; ++y) put(mid, y0 + (y - y0), 0, 0, 0, 255);
            for (int d = 0; d < cellWidth / 6; ++d) {
                put(mid - d, y0 + cellHeight / 8 + d, 0, 0, 0, 255);
                put(mid + d, y0 + cellHeight / 8 + d, 0, 0, 0, 255);
            }
            // Index dots in the top-left corner: index + 1 white dots.
            for (int i = 0; i <= index && i < cellWidth / 3; ++i) put(x0 + 1 + i * 3, y0 + 1, 255, 255, 255, 255);
        }
    }
    return px;
}

bool WriteDemoData(const std::string& folder, bool packArchives, DemoAnimPictures animPictures, ReplaceGate* gate) {
    DemoWriter out;
    out.root = folder;
    out.animPictures = animPictures;
    out.gate = gate;
    try {
        MakeFolders(folder);
        for (const Generator& g : kGenerators) {
            // Between generators too: the archives are packed without the writer.
            if (Stopped(gate)) return false;
            if (packArchives || g.write != WriteArchiveDemoData) g.write(out);
        }
        std::string manifest;
        for (const std::string& path : out.written) manifest += path + "\n";
        PutFile(out.HostPath("manifest.txt"), manifest.data(), manifest.size(), gate);
    } catch (const DemoStopped&) {
        return false;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo-data: %s\n", e.what());
        return false;
    }
    return true;
}
