#pragma once
// Where a fuzz target puts its input: the loaders read files by path and resolve the paths inside
// a file from its folder, so the input is written into a private copy of the source tree's layout.
// Every folder on the way to `home` is a real folder of this process; everything else in it is a
// link to the source tree, so the shipped templates, levels and tilesets an input names resolve
// exactly as they do for the file the input was seeded from.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include <unistd.h>

namespace hex::fuzz {

class FuzzFolder {
public:
    // `alsoHere`: more source folders whose entries are linked into home beside its own.
    explicit FuzzFolder(const std::filesystem::path& home,
                        std::initializer_list<std::filesystem::path> alsoHere = {}) {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("hexgun-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::path source = HEXGUN_SOURCE_DIR;
        fs::path here = root_;
        fs::create_directories(here);
        for (const fs::path& step : home) {
            for (const fs::directory_entry& entry : fs::directory_iterator(source))
                if (entry.path().filename() != step)
                    fs::create_symlink(entry.path(), here / entry.path().filename());
            source /= step;
            here /= step;
            fs::create_directory(here);
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(source))
            fs::create_symlink(entry.path(), here / entry.path().filename());
        std::error_code missing;
        for (const fs::path& other : alsoHere)
            for (const fs::directory_entry& entry :
                 fs::directory_iterator(fs::path(HEXGUN_SOURCE_DIR) / other))
                if (!fs::exists(here / entry.path().filename(), missing))
                    fs::create_symlink(entry.path(), here / entry.path().filename());
        home_ = here;
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& home() const { return home_; }

    // Writes `bytes` as `name` under home() (a link there is replaced) and returns its path.
    std::filesystem::path write(const std::filesystem::path& name, std::string_view bytes) const {
        const std::filesystem::path file = home_ / name;
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    // Whether an error message starts by naming a file of this folder: a located error.
    // HEXGUN_FUZZ_SHOW=1 prints every message checked, to see what a corpus file runs into.
    bool names(std::string_view message) const {
        if (const char* show = std::getenv("HEXGUN_FUZZ_SHOW"); show && *show == '1')
            std::fprintf(stderr, "refused: %.*s\n", static_cast<int>(message.size()), message.data());
        return message.starts_with(root_.lexically_normal().generic_string());
    }

private:
    std::filesystem::path root_;
    std::filesystem::path home_;
};

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace hex::fuzz
