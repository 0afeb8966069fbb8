/*
 * Routes messages either to the list of load errors, while one is set, or to the host, stamped
 * with the kernel's time and delta. Run-time errors are filtered for repeats first; reports and
 * plain texts are not.
 */
#include "substitutes/hdlmodel/Reporter.h"

#include "substitutes/hdlmodel/Kernel.h"

namespace hdlmodel {

void Reporter::loadError(const std::string& file, int line, const std::string& message)
{
    if (!loadErrors_)
        return;
    Diagnostic dg;
    dg.file = file;
    dg.line = line;
    dg.message = message;
    loadErrors_->push_back(dg);
}

void Reporter::runtimeError(const ProcessInst& p, int line, const std::string& message)
{
    // The instance is not part of the key, so several instances of the same source line give one
    // message.
    const std::string key = p.file + ":" + std::to_string(line) + ":" + message;
    if (!reported_.insert(key).second)
        return;
    if (loadErrors_) {
        loadError(p.file, line, message);
        return;
    }
    report(p, Severity::Error, message, line);
}

void Reporter::report(const ProcessInst& p, Severity severity, const std::string& text, int line)
{
    // Done before sending, because send returns early without a host and a failure must still
    // finish the run.
    if (severity == Severity::Failure)
        kernel_.finish();
    send(p, severity, false, text, line);
}

void Reporter::plain(const ProcessInst& p, int line, const std::string& text)
{
    send(p, Severity::Note, true, text, line);
}

void Reporter::send(const ProcessInst& p, Severity severity, bool plain, const std::string& text, int line)
{
    if (!host_)
        return;
    ReportMessage m;
    m.severity = severity;
    m.plain = plain;
    m.text = text;
    m.time = kernel_.now();
    m.delta = kernel_.delta();
    m.instancePath = p.instance ? p.instance->path : "";
    // Inside a call the line belongs to the innermost frame's file.
    m.file = p.frames.empty() ? p.file : p.frames.back().file;
    m.line = line;
    host_->onMessage(m);
}

} // namespace hdlmodel
