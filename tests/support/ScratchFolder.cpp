/*
 * Makes and removes the folders tests work in, and reads and writes whole files. The constructor
 * draws a new folder below scratchBase() and keeps its path, the object's only state; the
 * destructor removes that tree. In between, members turn a relative name into a full path with
 * file() and hand it to the free functions, which take any path.
 */
#include "ScratchFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace NHdl {
namespace support {

namespace fs = std::filesystem;

namespace {

// create_directory fails on a name that exists, so a name two tests draw
// alike is simply drawn again; the clock keeps programs that start
// together from drawing the same sequence.
std::string freshFolder(const std::string& prefix)
{
    static std::mt19937_64 draw(std::random_device{}()
                                ^ static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // The array's size counts the closing zero, so the draw is taken modulo 37 - 1 = 36 and cannot
    // pick it.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const fs::path base = scratchBase();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix + "-";
        for (int i = 0; i < 8; ++i)
            name += letters[draw() % (sizeof letters - 1)];
        // A directory that already exists gives false without an error and leads to another draw;
        // a real failure, such as a missing base, sets the error and throws at once.
        std::error_code error;
        if (fs::create_directory(base / name, error))
            return (base / name).generic_string();
        if (error)
            throw std::runtime_error("cannot make a scratch folder in " + base.string() + ": " + error.message());
    }
    throw std::runtime_error("no free scratch folder name in " + base.string());
}

} // namespace

CScratchFolder::CScratchFolder(const std::string& prefix) : m_path(freshFolder(prefix)) {}

CScratchFolder::~CScratchFolder()
{
    // A destructor must not throw, so a tree that cannot be removed is left behind silently.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string CScratchFolder::write(const std::string& name, const std::string& text) const
{
    const std::string path = file(name);
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    writeFile(path, text);
    return path;
}

std::string CScratchFolder::read(const std::string& name) const { return readFile(file(name)); }

bool CScratchFolder::exists(const std::string& name) const
{
    std::error_code ignored;
    return fs::exists(file(name), ignored);
}

void CScratchFolder::copyFilesFrom(const std::string& source, const std::string& into) const
{
    const fs::path target = into.empty() ? fs::path(m_path) : fs::path(file(into));
    fs::create_directories(target);
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), target / entry.path().filename(), fs::copy_options::overwrite_existing);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

int lineOf(const std::string& path, const std::string& text)
{
    // Reads the bytes as they are, so a '\r' stays at the end of its line; an unreadable file
    // gives no lines and so 0.
    std::istringstream in(readFile(path));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (line.find(text) != std::string::npos)
            return number;
    return 0;
}

} // namespace support
} // namespace NHdl
