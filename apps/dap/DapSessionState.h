#pragma once
// trel-dap's session as one state, and in one place what a request may do
// in each: answered, refused with a reason, or (while a call waits inside
// the plug-in) kept for later; and the state it leads to when it is
// carried out. What a request's work comes to (a launch that fails, a
// design that ends) moves the state too, by the outcomes below.

namespace NHdl {

enum class EDapState {
    NotLaunched,   // before launch, or after one that failed
    Configuring,   // launched: breakpoints may come, then configurationDone
    Running,       // a call waits inside the plug-in: a compile, a load, a run, a step
    Stopped,       // the design is loaded and stands still
    Ended,         // the simulation is over; the client may only end
    Disconnected,  // the loop is over
};

enum class EDapRequest {
    Initialize,
    Launch,
    SetBreakpoints,
    SetExceptionBreakpoints,
    ConfigurationDone,
    Threads,
    StackTrace,
    Scopes,
    Variables,
    Evaluate,         // an object's value
    ConsoleQuestion,  // ":help", ":time" and other ':' lines that move nothing
    Continue,         // and runFor, ":run", ":continue"
    Step,             // next, stepIn, stepOut, ":step", ":next"
    ConsoleFinish,    // ":finish"
    Pause,
    Terminate,
    Disconnect,
};

enum class EDapReply {
    Answer,  // carried out now
    Refuse,  // an error response with the reason
    Defer,   // kept until the call that waits is back
};

struct SDapStep {
    EDapReply reply;
    const char* refusal;  // for Refuse
    EDapState next;       // the state once the request is carried out
};

// What the work of a request came to.
enum class EDapOutcome {
    LaunchFailed,    // launch refused, or its compile failed
    LoadFailed,      // configurationDone did not load the design
    StoppedAtEntry,  // loaded, standing at the start
    Stopped,         // a run or a step came back standing
    EndedByItself,   // the design ran to its end
    Ended,           // the client's terminate or ":finish"
};

class CDapSessionState {
public:
    // The step a request takes in a state. A request taken while a call
    // waits (Running) is answered only when it must be: threads, pause;
    // terminate and disconnect end the call and are carried out next.
    static SDapStep step(EDapState state, EDapRequest request);
    static EDapState after(EDapState state, EDapOutcome outcome);
    static const char* name(EDapState state);
};

} // namespace NHdl
