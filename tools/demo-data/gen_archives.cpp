// Packs the six data folders that earlier generators wrote (dat\rv_dat1 to
// dat\rv_dat6) into their archives (dat\rv_dat1.arc, ...) with the game's key,
// and removes the plain folders: the game reads them from the archives.
// The archives use different format versions so a demo run reads them all.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "archive/archive_writer.h"
#include "archive/data_file.h"
#include "demo_writer.h"

void WriteArchiveDemoData(DemoWriter& out) {
    static const int kVersions[7] = {0, 6, 6, 5, 6, 4, 6};
    for (int n = 1; n <= 6; ++n) {
        const std::string folder = "dat\\rv_dat" + std::to_string(n);
        const std::string host = out.HostPath(folder);
        if (!std::filesystem::is_directory(host)) continue;
        ArchiveWriteOptions options;
        options.version = kVersions[n];
        options.keyText = GameArchiveKeyText();
        std::string error;
        if (!PackArchiveFolder(host, out.HostPath(folder + ".arc"), options, error))
            throw std::runtime_error("packing " + folder + ": " + error);
        std::filesystem::remove_all(host);
    }
}
