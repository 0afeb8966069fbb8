// The console of the stand-in on Windows. Started hidden by the plug-in,
// the program gets the Ctrl+C typed into its console window as the console
// control event CTRL_C_EVENT, handled on a thread of its own. Input and
// output are raw bytes through ReadFile and WriteFile: no line-break
// translation, the same bytes as on every platform.

#include "substitutes/corvane/Console.h"

#include <windows.h>

#include <vector>

namespace corvanesim {

namespace {

std::atomic<bool> g_interrupt{false};
std::atomic<bool> g_waiting{false};

BOOL WINAPI onControl(DWORD type)
{
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE;
    // A Ctrl+C while the program waits for a command is ignored.
    if (!g_waiting.load())
        g_interrupt.store(true);
    return TRUE;
}

std::string lastErrorText()
{
    char* text = nullptr;
    const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                         | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, ::GetLastError(), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out = n && text ? std::string(text, n) : std::string("error");
    if (text)
        ::LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.'))
        out.pop_back();
    return out;
}

} // namespace

Console::Console() { ::SetConsoleCtrlHandler(onControl, TRUE); }

Console::~Console() { ::SetConsoleCtrlHandler(onControl, FALSE); }

bool Console::readLine(std::string& line)
{
    HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    while (true) {
        const std::size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // A Ctrl+C that came before this command does not stop it.
            g_interrupt.store(false);
            return true;
        }
        char chunk[4096];
        DWORD n = 0;
        g_waiting.store(true);
        const BOOL ok = ::ReadFile(in, chunk, sizeof chunk, &n, nullptr);
        g_waiting.store(false);
        if (!ok || n == 0) {
            // End of input (the writer closed its end) or a broken pipe.
            if (buffer_.empty())
                return false;
            line = buffer_;
            buffer_.clear();
            return true;
        }
        buffer_.append(chunk, n);
    }
}

void Console::write(const std::string& text)
{
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD n = 0;
        if (!::WriteFile(out, text.data() + done, static_cast<DWORD>(text.size() - done), &n, nullptr) || n == 0)
            return;
        done += n;
    }
}

std::atomic<bool>& Console::interruptFlag() { return g_interrupt; }
void Console::clearInterrupt() { g_interrupt.store(false); }

std::string programDirectory()
{
    std::vector<char> buf(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameA(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0)
            return ".";
        if (n < buf.size()) {
            std::string path(buf.data(), n);
            const std::size_t slash = path.find_last_of("\\/");
            return slash == std::string::npos ? "." : path.substr(0, slash);
        }
        buf.resize(buf.size() * 2);
    }
}

std::string currentDirectory()
{
    const DWORD size = ::GetCurrentDirectoryA(0, nullptr);
    if (size == 0)
        return ".";
    std::vector<char> buf(size);
    const DWORD n = ::GetCurrentDirectoryA(size, buf.data());
    return n == 0 || n >= size ? std::string(".") : std::string(buf.data(), n);
}

bool changeDirectory(const std::string& dir, std::string* error)
{
    if (::SetCurrentDirectoryA(dir.c_str()))
        return true;
    *error = lastErrorText();
    return false;
}

} // namespace corvanesim
