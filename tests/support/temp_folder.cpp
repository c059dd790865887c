/*
 * Makes a uniquely named folder and later deletes it.
 */
#include "support/temp_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

TempFolder::TempFolder() : owner(::getpid()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarn_test_XXXXXX").string();
    // mkdtemp fills in the X's in place; if it fails, path stays empty and nothing is removed.
    if (::mkdtemp(pattern.data())) path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    if (!path.empty() && ::getpid() == owner) std::filesystem::remove_all(path, ec);
}
