// trel-dap driven by a Debug Adapter Protocol client, as an editor drives
// it, on the example project with one stand-in simulator
// (TREL_DAP_SIMULATOR: corvane or shell). Run by CTest with node --test.

'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { DebugClient } = require('@vscode/debugadapter-testsupport');

const PROGRAM = process.env.TREL_DAP_PROGRAM;
const SOURCE = process.env.TREL_SOURCE_DIR;
const SIMULATOR = process.env.TREL_DAP_SIMULATOR || 'corvane';
const PROJECT = path.join(SOURCE, 'examples', 'project', 'example.info');
const HDL = path.join(SOURCE, 'examples', 'hdl');
const COUNTER = path.join(HDL, 'counter.vhd');
const UTIL = path.join(HDL, 'util_pkg.vhd');
const BROKEN = path.join(HDL, 'broken.vhd');
// The lines that matter: the counter's call of increment, the first
// statement of increment and the one after it.
const CALL_LINE = 27;
const INCREMENT_LINE = 15;
const RETURN_LINE = 16;
const NO_CODE_LINE = 3;
const TIMEOUT = 30000;

function workdir(t) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), `trel-dap-${SIMULATOR}-`));
    t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
    return dir;
}

async function client(t) {
    const dc = new DebugClient(PROGRAM, '--stdio', 'trel', { env: process.env });
    dc.defaultTimeout = TIMEOUT;
    // Every event kept, to look at what came before a test looked.
    dc.seen = [];
    const emit = dc.emit.bind(dc);
    dc.emit = (name, ...rest) => {
        if (rest[0] && rest[0].type === 'event')
            dc.seen.push(rest[0]);
        return emit(name, ...rest);
    };
    await dc.start();
    // Once disconnected, the adapter is gone: the client's own stop would
    // send a second disconnect into a closed pipe and wait for ever.
    const disconnect = dc.disconnectRequest.bind(dc);
    dc.disconnectRequest = args => {
        dc.disconnected = true;
        return disconnect(args);
    };
    t.after(() => (dc.disconnected ? undefined : dc.stop()));
    return dc;
}

function launchArgs(dir, extra) {
    return Object.assign({ project: PROJECT, design: 'top', compile: true, simulator: SIMULATOR, workdir: dir }, extra);
}

// The processes whose working folder is `dir`: the simulator runs there.
function processesIn(dir) {
    const found = [];
    const real = fs.realpathSync(dir);
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry) || Number(entry) === process.pid)
            continue;
        try {
            const cwd = fs.readlinkSync(`/proc/${entry}/cwd`);
            if (cwd === real || cwd.startsWith(real + '/'))
                found.push(Number(entry));
        } catch (e) {
            // Gone meanwhile, or not ours to look at.
        }
    }
    return found;
}

// A safety net only: ended processes leave the table within moments.
async function noProcessesIn(dir) {
    const deadline = Date.now() + 30000;
    let left = processesIn(dir);
    while (left.length && Date.now() < deadline) {
        await new Promise(resolve => setTimeout(resolve, 100));
        left = processesIn(dir);
    }
    assert.deepEqual(left, [], `processes still working in ${dir}`);
}

// Launches, sets the breakpoints and lets the simulation run to the first
// stop at a breakpoint.
async function stopAtCall(t, dir) {
    const dc = await client(t);
    await dc.hitBreakpoint(launchArgs(dir), { path: COUNTER, line: CALL_LINE, verified: false });
    return dc;
}

function delay(milliseconds) {
    return new Promise(resolve => setTimeout(resolve, milliseconds));
}

// Launches the design top, which runs for ever, and comes back once its
// run has begun (the adapter has started the run's progress), so that
// what the test asks next meets a run, however long the load took.
async function endlessRun(t, dir) {
    const dc = await client(t);
    const running = new Promise(resolve => {
        const look = event => {
            if (event.body.title === 'Running') {
                dc.removeListener('progressStart', look);
                resolve(event);
            }
        };
        dc.on('progressStart', look);
    });
    await dc.initializeRequest({
        adapterID: 'trel', linesStartAt1: true, columnsStartAt1: true, pathFormat: 'path',
        supportsProgressReporting: true,
    });
    const initialized = dc.waitForEvent('initialized');
    await dc.launchRequest(launchArgs(dir));
    await initialized;
    await dc.configurationDoneRequest();
    await running;
    return dc;
}

// Pauses until the run stops. The run's progress starts before the
// simulator has read the run command, and a Ctrl+C that reaches back end
// A's simulator before that is spent on the idle program: as a user
// would, the test pauses again, each time once a second has passed
// without the stop.
async function pauseUntilStopped(dc) {
    const stopped = dc.waitForEvent('stopped');
    for (let press = 0; press < 30; ++press) {
        await dc.pauseRequest({ threadId: 1 });
        const event = await Promise.race([stopped, delay(1000).then(() => null)]);
        if (event)
            return event;
    }
    return stopped;
}

async function variables(dc, reference) {
    const response = await dc.variablesRequest({ variablesReference: reference });
    return response.body.variables;
}

function byName(list, name) {
    const found = list.find(v => v.name === name);
    assert.ok(found, `no variable '${name}' among ${list.map(v => v.name).join(', ')}`);
    return found;
}

test(`${SIMULATOR}: a breakpoint is pending until the load, then verified and hit at its source and line`, async t => {
    const dir = workdir(t);
    const dc = await stopAtCall(t, dir);
    const events = dc.seen.filter(e => e.event === 'breakpoint');
    assert.equal(events.length, 1);
    assert.equal(events[0].body.breakpoint.verified, true);
    assert.equal(events[0].body.breakpoint.line, CALL_LINE);
    assert.equal(events[0].body.breakpoint.source.path, COUNTER);
    const stopped = dc.seen.find(e => e.event === 'stopped');
    assert.deepEqual(stopped.body.hitBreakpointIds, [events[0].body.breakpoint.id]);
    assert.match(stopped.body.description, /^Breakpoint at counter\.vhd:27, now 15 ns \+ \d+$/);
    // The client did not say it shows progress.
    assert.equal(dc.seen.filter(e => e.event.startsWith('progress')).length, 0);
    // The simulation is one thread.
    const threads = await dc.threadsRequest();
    assert.deepEqual(threads.body.threads.map(x => x.id), [stopped.body.threadId]);
});

test(`${SIMULATOR}: a breakpoint on a line without code is refused with the simulator's reason`, async t => {
    const dir = workdir(t);
    const dc = await client(t);
    const configured = dc.waitForEvent('initialized').then(async () => {
        const response = await dc.setBreakpointsRequest({
            source: { path: COUNTER },
            breakpoints: [{ line: CALL_LINE }, { line: NO_CODE_LINE }],
        });
        for (const b of response.body.breakpoints) {
            assert.equal(b.verified, false);
            assert.equal(b.reason, 'pending');
        }
        return dc.configurationDoneRequest();
    });
    const stopped = dc.waitForEvent('stopped');
    await dc.launch(launchArgs(dir));
    await configured;
    await stopped;
    const news = dc.seen.filter(e => e.event === 'breakpoint').map(e => e.body.breakpoint);
    const refused = news.find(b => b.line === NO_CODE_LINE);
    assert.ok(refused, 'no breakpoint event for the line without code');
    assert.equal(refused.verified, false);
    assert.match(refused.message, /No statement at line 3 of ".*counter\.vhd"/);
    assert.equal(news.find(b => b.line === CALL_LINE).verified, true);

    // During the simulation: the line without code is refused at once,
    // the line that was set stays, the one left out goes.
    const again = await dc.setBreakpointsRequest({
        source: { path: COUNTER },
        breakpoints: [{ line: CALL_LINE }, { line: 5 }],
    });
    assert.deepEqual(again.body.breakpoints.map(b => [b.line, b.verified]), [[CALL_LINE, true], [5, false]]);
    assert.match(again.body.breakpoints[1].message, /No statement at line 5/);
    const cleared = await dc.setBreakpointsRequest({ source: { path: COUNTER }, breakpoints: [] });
    assert.deepEqual(cleared.body.breakpoints, []);
    // Nothing stops the run for 20 ns now.
    const timed = dc.waitForEvent('stopped');
    await dc.customRequest('runFor', { time: '20 ns' });
    assert.equal((await timed).body.reason, 'time');
});

test(`${SIMULATOR}: stepIn goes into the function, with two frames, next and stepOut come back`, async t => {
    const dir = workdir(t);
    const dc = await stopAtCall(t, dir);
    let stopped = dc.waitForEvent('stopped');
    await dc.stepInRequest({ threadId: 1 });
    assert.equal((await stopped).body.reason, 'step');
    let stack = await dc.stackTraceRequest({ threadId: 1 });
    const frames = stack.body.stackFrames;
    assert.equal(frames.length, 2);
    assert.equal(frames[0].source.path, UTIL);
    assert.equal(frames[0].line, INCREMENT_LINE);
    assert.match(frames[0].name, /increment/);
    assert.equal(frames[1].source.path, COUNTER);
    assert.equal(frames[1].line, CALL_LINE);
    assert.match(frames[1].name, /p_count/);

    stopped = dc.waitForEvent('stopped');
    await dc.nextRequest({ threadId: 1 });
    assert.equal((await stopped).body.reason, 'step');
    stack = await dc.stackTraceRequest({ threadId: 1 });
    assert.equal(stack.body.stackFrames[0].line, RETURN_LINE);

    stopped = dc.waitForEvent('stopped');
    await dc.stepOutRequest({ threadId: 1 });
    assert.equal((await stopped).body.reason, 'step');
    stack = await dc.stackTraceRequest({ threadId: 1 });
    assert.equal(stack.body.stackFrames[0].source.path, COUNTER);
});

test(`${SIMULATOR}: scopes hold the locals, the design hierarchy nested, and the time`, async t => {
    const dir = workdir(t);
    const dc = await stopAtCall(t, dir);
    const stopped = dc.waitForEvent('stopped');
    await dc.stepInRequest({ threadId: 1 });
    await stopped;
    const stack = await dc.stackTraceRequest({ threadId: 1 });
    const scopes = (await dc.scopesRequest({ frameId: stack.body.stackFrames[0].id })).body.scopes;
    assert.deepEqual(scopes.map(s => s.name), ['Locals', 'Design', 'Simulation']);
    assert.equal(scopes[1].expensive, true);

    const locals = await variables(dc, scopes[0].variablesReference);
    assert.match(byName(locals, 'v').value, /^"?0000"?$/);
    assert.match(byName(locals, 'r').value, /^"?UUUU"?$/);

    // Design: top, then the counter u1, then its signal value.
    const roots = await variables(dc, scopes[1].variablesReference);
    const top = byName(roots, 'top');
    assert.ok(top.variablesReference > 0);
    const below = await variables(dc, top.variablesReference);
    const u1 = byName(below, 'u1');
    assert.ok(u1.variablesReference > 0);
    assert.match(byName(below, 'clk').value, /^'?1'?$/);
    const inside = await variables(dc, u1.variablesReference);
    const value = byName(inside, 'value');
    assert.match(value.value, /^"?0000"?$/);
    assert.equal(value.variablesReference, 0);

    const simulation = await variables(dc, scopes[2].variablesReference);
    assert.match(byName(simulation, 'time').value, /^15 ns \+ \d+$/);
    assert.equal(byName(simulation, 'design').value, 'top');

    // References end with the stop they were made at.
    const moved = dc.waitForEvent('stopped');
    await dc.nextRequest({ threadId: 1 });
    await moved;
    await assert.rejects(dc.variablesRequest({ variablesReference: u1.variablesReference }), /no variables under/);

    // An evaluateName of the hierarchy reads the same value in a watch.
    const watched = await dc.evaluateRequest({ expression: value.evaluateName, context: 'watch' });
    assert.match(watched.body.result, /^"?0000"?$/);
});

test(`${SIMULATOR}: evaluate reads values in watch, hover and repl; ':' lines are commands`, async t => {
    const dir = workdir(t);
    const dc = await stopAtCall(t, dir);
    const stopped = dc.waitForEvent('stopped');
    await dc.stepInRequest({ threadId: 1 });
    await stopped;
    for (const context of ['watch', 'hover', 'repl']) {
        const response = await dc.evaluateRequest({ expression: 'v', context, frameId: 1 });
        assert.match(response.body.result, /^"?0000"?$/, context);
    }
    await assert.rejects(dc.evaluateRequest({ expression: 'no_such_thing', context: 'watch' }), /no object/);
    const time = await dc.evaluateRequest({ expression: ':time', context: 'repl' });
    assert.match(time.body.result, /^15 ns \+ \d+$/);
    await assert.rejects(dc.evaluateRequest({ expression: ':fly', context: 'repl' }), /unknown command ':fly'/);
    await assert.rejects(dc.evaluateRequest({ expression: ':run 1.5 fs', context: 'repl' }), /./);

    await dc.setBreakpointsRequest({ source: { path: COUNTER }, breakpoints: [] });
    const timed = dc.waitForEvent('stopped');
    const ran = await dc.evaluateRequest({ expression: ':run 20 ns', context: 'repl' });
    assert.equal(ran.body.result, 'running for 20 ns');
    const event = await timed;
    assert.equal(event.body.reason, 'time');
    assert.match(event.body.description, /^Ran for 20 ns, now 35 ns \+ \d+$/);
});

test(`${SIMULATOR}: runFor stops with reason time and says how far it ran`, async t => {
    const dir = workdir(t);
    const dc = await client(t);
    const entry = dc.waitForEvent('stopped');
    await Promise.all([dc.configurationSequence(), dc.launch(launchArgs(dir, { stopOnEntry: true }))]);
    const first = await entry;
    assert.equal(first.body.reason, 'entry');
    assert.match(first.body.description, /0 ns/);
    const timed = dc.waitForEvent('stopped');
    await dc.customRequest('runFor', { time: '20 ns' });
    const event = await timed;
    assert.equal(event.body.reason, 'time');
    assert.match(event.body.description, /^Ran for 20 ns, now 20 ns \+ \d+$/);
    await assert.rejects(dc.customRequest('runFor', { time: 'soon' }), /./);
    await assert.rejects(dc.customRequest('runFor', {}), /arguments\.time/);
});

test(`${SIMULATOR}: pause breaks an endless run; threads is answered while it runs`, async t => {
    const dir = workdir(t);
    // The design top runs for ever: nothing stops it but the break.
    const dc = await endlessRun(t, dir);
    const threads = await dc.threadsRequest();
    assert.equal(threads.body.threads.length, 1);
    const event = await pauseUntilStopped(dc);
    assert.equal(event.body.reason, 'pause');
    const stack = await dc.stackTraceRequest({ threadId: 1 });
    assert.ok(stack.body.stackFrames.length >= 1);
    // And it runs on after the pause.
    const again = dc.waitForEvent('stopped');
    await dc.customRequest('runFor', { time: '10 ns' });
    assert.equal((await again).body.reason, 'time');
});

test(`${SIMULATOR}: the compile and the load show their progress to a client that supports it`, async t => {
    const dir = workdir(t);
    const dc = await client(t);
    await dc.initializeRequest({
        adapterID: 'trel', linesStartAt1: true, columnsStartAt1: true, pathFormat: 'path',
        supportsProgressReporting: true,
    });
    const initialized = dc.waitForEvent('initialized');
    await dc.launchRequest(launchArgs(dir, { stopOnEntry: true }));
    await initialized;
    const entry = dc.waitForEvent('stopped');
    await dc.configurationDoneRequest();
    await entry;
    const progress = dc.seen.filter(e => e.event.startsWith('progress'));
    assert.deepEqual(progress.filter(e => e.event === 'progressStart').map(e => e.body.title),
                     ['Compiling 5 files', 'Loading top']);
    const steps = id => progress.filter(e => e.body.progressId === id)
        .map(e => e.event + (e.body.message ? ' ' + e.body.message : ''));
    assert.deepEqual(steps(progress[0].body.progressId), [
        'progressStart', 'progressUpdate util_pkg.vhd', 'progressUpdate counter.vhd', 'progressUpdate blink.v',
        'progressUpdate top.vhd', 'progressUpdate tb_blink.v', 'progressEnd',
    ]);
    assert.deepEqual(steps(progress[progress.length - 1].body.progressId), ['progressStart', 'progressEnd']);
});

test(`${SIMULATOR}: a client that counts lines from 0 gets them so`, async t => {
    const dir = workdir(t);
    const dc = await client(t);
    await dc.initializeRequest({ adapterID: 'trel', linesStartAt1: false, columnsStartAt1: false, pathFormat: 'path' });
    const initialized = dc.waitForEvent('initialized');
    await dc.launchRequest(launchArgs(dir));
    await initialized;
    const set = await dc.setBreakpointsRequest({ source: { path: COUNTER }, breakpoints: [{ line: CALL_LINE - 1 }] });
    assert.equal(set.body.breakpoints[0].line, CALL_LINE - 1);
    const stopped = dc.waitForEvent('stopped');
    await dc.configurationDoneRequest();
    assert.equal((await stopped).body.reason, 'breakpoint');
    const frame = (await dc.stackTraceRequest({ threadId: 1 })).body.stackFrames[0];
    assert.equal(frame.line, CALL_LINE - 1);
    assert.equal(frame.column, 0);
});

test(`${SIMULATOR}: a compile error comes as stderr output with its source and line`, async t => {
    const dir = workdir(t);
    // The example project with the broken file among its files.
    const text = fs.readFileSync(PROJECT, 'utf8')
        .replace(/path \.\.\/hdl\//g, `path ${HDL}/`)
        .replace(/searchpath \.\.\/hdl/g, `searchpath ${HDL}`)
        .replace('files\n{\n', `files\n{\n    file\n    {\n        path ${BROKEN}\n        library work\n    }\n`);
    const project = path.join(dir, 'broken.info');
    fs.writeFileSync(project, text);
    const dc = await client(t);
    await assert.rejects(dc.launch(launchArgs(dir, { project })), /did not compile/);
    const errors = dc.seen.filter(e => e.event === 'output' && e.body.category === 'stderr' && e.body.source);
    assert.ok(errors.length > 0, 'no error output with a source');
    assert.equal(errors[0].body.source.path, BROKEN);
    assert.ok([12, 13].includes(errors[0].body.line), `line ${errors[0].body.line}`);
    assert.equal(dc.seen.filter(e => e.event === 'terminated').length, 1);
});

test(`${SIMULATOR}: a design's text that is not UTF-8 reaches the console with U+FFFD in place of the bad bytes`, async t => {
    const dir = workdir(t);
    // Latin-1 bytes in a report, as an old source file would have them.
    fs.writeFileSync(path.join(dir, 'latin.vhd'), Buffer.concat([
        Buffer.from('entity latin is\nend entity latin;\narchitecture a of latin is\nbegin\n  process\n  begin\n'),
        Buffer.from([0x20, 0x20, 0x20, 0x20]), Buffer.from('report "caf'), Buffer.from([0xe9]),
        Buffer.from(' cr'), Buffer.from([0xe8]), Buffer.from('me";\n    wait;\n  end process;\nend architecture a;\n'),
    ]));
    const project = path.join(dir, 'latin.info');
    fs.writeFileSync(project, 'files\n{\n    file\n    {\n        path latin.vhd\n    }\n}\n'
        + 'designs\n{\n    design\n    {\n        name latin\n        unit latin\n    }\n}\n'
        + 'simulator\n{\n    executable "${TREL_BUILD}/substitutes/corvane/corvanesim"\n}\n'
        + 'environment\n{\n    QTA_HOME "${TREL_BUILD}/qta"\n    QTA_PLATFORM linux\n}\n');
    const dc = await client(t);
    const terminated = dc.waitForEvent('terminated');
    await Promise.all([dc.configurationSequence(), dc.launch(launchArgs(dir, { project, design: 'latin' }))]);
    await terminated;
    const report = dc.seen.find(e => e.event === 'output' && /caf/.test(e.body.output));
    assert.ok(report, 'no output with the report');
    assert.match(report.body.output, /caf\ufffd cr\ufffdme/);
});

test(`${SIMULATOR}: a design that ends by itself ends the session with one terminated`, async t => {
    const dir = workdir(t);
    const dc = await client(t);
    const terminated = dc.waitForEvent('terminated');
    await Promise.all([dc.configurationSequence(), dc.launch(launchArgs(dir, { design: 'tb_blink' }))]);
    await terminated;
    assert.ok(dc.seen.some(e => e.event === 'output' && /led is 1/.test(e.body.output)), 'the design\'s own output');
    await dc.disconnectRequest({});
    assert.equal(dc.seen.filter(e => e.event === 'terminated').length, 1);
    assert.equal(dc.seen.filter(e => e.event === 'stopped').length, 0);
    await noProcessesIn(dir);
});

test(`${SIMULATOR}: disconnect leaves no simulator, stopped or running`, async t => {
    const stoppedDir = workdir(t);
    const stoppedClient = await stopAtCall(t, stoppedDir);
    assert.ok(processesIn(stoppedDir).length > 0, 'no simulator found while the session runs');
    await stoppedClient.disconnectRequest({});
    await noProcessesIn(stoppedDir);

    // During an endless run: the run is broken first, then all ends.
    const runningDir = workdir(t);
    const runningClient = await endlessRun(t, runningDir);
    await runningClient.disconnectRequest({});
    await noProcessesIn(runningDir);
});

test(`${SIMULATOR}: terminate during a run ends the simulation with one terminated`, async t => {
    const dir = workdir(t);
    const dc = await endlessRun(t, dir);
    const terminated = dc.waitForEvent('terminated');
    await dc.terminateRequest({});
    await terminated;
    await noProcessesIn(dir);
    await assert.rejects(dc.nextRequest({ threadId: 1 }), /no simulation/);
    assert.equal(dc.seen.filter(e => e.event === 'terminated').length, 1);
});
