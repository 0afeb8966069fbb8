#include "apps/trelhost/LineReader.h"

#include "apps/trelhost/Interrupt.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

#ifdef TREL_HOSTAPP_READLINE
#include <readline/history.h>
#include <readline/readline.h>
#endif

namespace NHdl {

namespace {

CLineReader::Completer g_completer;
std::string g_startText;

#ifdef TREL_HOSTAPP_READLINE
// The callback interface hands a finished line to a plain function.
bool g_lineDone = false;
bool g_lineEof = false;
std::string g_line;

void onLine(char* text)
{
    // Removed here, or readline shows the prompt again at once.
    rl_callback_handler_remove();
    g_lineDone = true;
    if (!text) {
        g_lineEof = true;
        return;
    }
    g_line = text;
    std::free(text);
}

std::vector<std::string> g_matches;

int insertStartText()
{
    if (!g_startText.empty()) {
        rl_insert_text(g_startText.c_str());
        g_startText.clear();
    }
    return 0;
}

char* nextMatch(const char*, int state)
{
    static std::size_t index;
    if (state == 0)
        index = 0;
    if (index < g_matches.size())
        return strdup(g_matches[index++].c_str());
    return nullptr;
}

char** complete(const char* text, int start, int)
{
    // The words typed before the one being completed.
    std::vector<std::string> before;
    std::string word;
    for (int i = 0; i < start; ++i) {
        const char c = rl_line_buffer[i];
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                before.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    g_matches = g_completer ? g_completer(before, text) : std::vector<std::string>();
    if (g_matches.empty()) {
        // Nothing of ours fits: file names, readline's own default.
        rl_attempted_completion_over = 0;
        return nullptr;
    }
    rl_attempted_completion_over = 1;
    return rl_completion_matches(text, nextMatch);
}
#endif

} // namespace

bool CLineReader::readlineBuilt()
{
#ifdef TREL_HOSTAPP_READLINE
    return true;
#else
    return false;
#endif
}

CLineReader::CLineReader(std::istream& in, bool interactive, const std::string& historyFile, Completer completer)
    : m_in(in), m_interactive(interactive), m_editing(false), m_historyFile(historyFile),
      m_handledPresses(CInterrupt::count())
{
    g_completer = completer;
#ifdef TREL_HOSTAPP_READLINE
    m_editing = m_interactive && &m_in == &std::cin && isatty(STDIN_FILENO);
    if (m_editing) {
        rl_readline_name = "trelhost";
        // The host counts Ctrl+C itself; readline must leave SIGINT alone.
        rl_catch_signals = 0;
        rl_catch_sigwinch = 1;
        rl_attempted_completion_function = complete;
        rl_startup_hook = insertStartText;
        using_history();
        if (!m_historyFile.empty())
            read_history(m_historyFile.c_str());
    }
#endif
}

CLineReader::~CLineReader()
{
#ifdef TREL_HOSTAPP_READLINE
    if (m_editing && !m_historyFile.empty()) {
        write_history(m_historyFile.c_str());
        history_truncate_file(m_historyFile.c_str(), 1000);
    }
#endif
    g_completer = Completer();
}

void CLineReader::remember(const std::string& line)
{
#ifdef TREL_HOSTAPP_READLINE
    if (m_editing && line.find_first_not_of(" \t") != std::string::npos && line != m_lastHistory) {
        add_history(line.c_str());
        m_lastHistory = line;
    }
#else
    (void)line;
#endif
}

bool CLineReader::readEdited(const std::string& prompt, std::string& line)
{
#ifdef TREL_HOSTAPP_READLINE
    g_lineDone = false;
    g_lineEof = false;
    g_line.clear();
    g_startText = m_pending;
    m_pending.clear();
    rl_callback_handler_install(prompt.c_str(), onLine);
    // A Ctrl+C pressed since the last command ended counts as pressed at
    // this prompt, even when it came before the prompt was shown. SIGINT
    // stays blocked but for the wait itself, so a press can never fall
    // between the test below and the wait and be left unanswered.
    int seen = m_handledPresses;
    sigset_t interruptOnly;
    sigset_t outside;
    sigemptyset(&interruptOnly);
    sigaddset(&interruptOnly, SIGINT);
    sigaddset(&interruptOnly, SIGTERM);
    sigaddset(&interruptOnly, SIGHUP);
    sigprocmask(SIG_BLOCK, &interruptOnly, &outside);
    while (!g_lineDone) {
        if (CInterrupt::endRequested()) {
            // Asked to end: the same as Ctrl+D.
            rl_callback_handler_remove();
            g_lineDone = g_lineEof = true;
            break;
        }
        if (CInterrupt::count() != seen) {
            seen = CInterrupt::count();
            // Ctrl+C at the prompt: forget the line, start a fresh one.
            rl_free_line_state();
            rl_replace_line("", 0);
            std::fputs("^C\n", stdout);
            rl_on_new_line();
            rl_redisplay();
            continue;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(STDIN_FILENO, &fds);
        const int ready = pselect(STDIN_FILENO + 1, &fds, nullptr, nullptr, nullptr, &outside);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            rl_callback_handler_remove();
            g_lineDone = g_lineEof = true;
            break;
        }
        if (ready > 0)
            rl_callback_read_char();
    }
    sigprocmask(SIG_SETMASK, &outside, nullptr);
    m_handledPresses = seen;
    if (g_lineEof) {
        std::fputs("\n", stdout);
        return false;
    }
    line = g_line;
    if (!line.empty() && line.find_first_not_of(" \t") != std::string::npos && line != m_lastHistory) {
        add_history(line.c_str());
        m_lastHistory = line;
    }
    return true;
#else
    return readPlain(prompt, line);
#endif
}

bool CLineReader::takeTypedAhead(std::string& text)
{
    bool taken = false;
    for (;;) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN))
            return taken;
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            return taken;
        text.append(buffer, static_cast<std::size_t>(n));
        taken = true;
    }
}

} // namespace NHdl
