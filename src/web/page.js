// The page's terminal for the dialogue of page.cpp. Typed lines are a terminal's input, echoed
// as a terminal echoes them; a chosen file is input from a file; standard output and standard
// error are the one screen. Each dialogue runs in a fresh instance of the module, so that one
// ended or abandoned leaves nothing behind.
//
// An ES module: it imports the factory of the WebAssembly module's instances from emscripten's
// glue, itself an ES module (-sEXPORT_ES6=1); make_page.mjs puts the two in the page's one
// module script.
import createVantorel from "./vantorel_page.js";

const $ = (id) => document.getElementById(id);
const screen = $("screen");
const form = $("typed");
const field = $("answer");
const question = $("question");
const yes = $("yes");
const no = $("no");
const send = $("send");
const stop = $("stop");
const again = $("again");
const chooser = $("file");
const status = $("status");

// The module's bytes, from the base64 in the page; a plain loop is many times faster here than
// Uint8Array.from with a function.
const binary = atob($("module").textContent.trim());
const moduleBytes = new Uint8Array(binary.length);
for (let i = 0; i < binary.length; ++i) moduleBytes[i] = binary.charCodeAt(i);
// Compiled once for every dialogue. In a browser without WebAssembly, or one that cannot
// compile the module, this rejects, and every dialogue then fails to start.
const compiled = (async () => WebAssembly.compile(moduleBytes))();
const encoder = new TextEncoder();

// The screen: text appended as the streams write it.
let atLineStart = true;
let decoders = {};

function clearScreen() {
  screen.textContent = "";
  atLineStart = true;
  decoders = { 1: new TextDecoder(), 2: new TextDecoder() };
}

function appendPlain(text) {
  const last = screen.lastChild;
  if (last && last.nodeType === Node.TEXT_NODE) {
    last.appendData(text);
  } else {
    screen.appendChild(document.createTextNode(text));
  }
}

// Standard error's text in its colour; a piece that starts a screen line with a message gets
// the mark in the margin.
function appendError(text) {
  for (const piece of text.match(/[^\n]*\n|[^\n]+/g)) {
    const span = document.createElement("span");
    span.className = atLineStart && piece !== "\n" ? "err message" : "err";
    span.textContent = piece;
    screen.appendChild(span);
    atLineStart = piece.endsWith("\n");
  }
}

function show(text, isError) {
  if (text === "") return;
  if (isError) {
    appendError(text);
  } else {
    appendPlain(text);
    atLineStart = text.endsWith("\n");
  }
  screen.scrollTop = screen.scrollHeight;
}

// The dialogue under way: its input still to be read, whether input has ended, and the read
// that waits for a line.
let run = null;

function take(r, size) {
  if (r.input.length === 0) return new Uint8Array(0);
  const chunk = r.input[0];
  if (chunk.length <= size) {
    r.input.shift();
    return chunk;
  }
  r.input[0] = chunk.subarray(size);
  return chunk.subarray(0, size);
}

// A terminal's read: one line typed, or what Stop sent, or the end of input.
function readInput(r, size) {
  if (r.input.length > 0 || r.inputEnded) return Promise.resolve(take(r, size));
  return new Promise((resolve) => {
    r.wake = () => {
      r.wake = null;
      resolve(take(r, size));
    };
  });
}

function give(r, bytes) {
  if (bytes.length > 0) r.input.push(bytes);
  if (r.wake) r.wake();
}

function asking(r, prompt, reply) {
  if (run !== r || !r.typed) return;
  question.textContent = prompt.trimEnd();
  field.setAttribute("inputmode", reply ? "text" : "decimal");
  yes.hidden = !reply;
  no.hidden = !reply;
}

function setTyping(on) {
  for (const control of [field, send, yes, no, stop]) control.disabled = !on;
}

function finished(r, exitStatus) {
  setTyping(false);
  yes.hidden = true;
  no.hidden = true;
  stop.hidden = true;
  again.hidden = false;
  question.textContent = "The dialogue has ended";
  const outcome = exitStatus === 0 ? "ended" : `ended with a failure (exit status ${exitStatus})`;
  status.textContent = r.typed
    ? `The dialogue ${outcome}.`
    : `The answers from ${r.name}: the dialogue ${outcome}.`;
  status.className = exitStatus === 0 ? "" : "failed";
  again.focus();
}

// A fresh instance of the module with the page's hooks. It rejects when the module does not
// compile or instantiate, where the glue, given the instance by the page, would wait for it.
async function instantiate(hooks) {
  const wasmModule = await compiled;
  return new Promise((resolve, reject) => {
    createVantorel({
      ...hooks,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasmModule, imports).then((instance) => receive(instance))
          .catch(reject);
        return {};
      },
    }).then(resolve, reject);
  });
}

// No dialogue can run: the controls stay off, and the status says why.
function couldNotStart(error) {
  setTyping(false);
  yes.hidden = true;
  no.hidden = true;
  stop.hidden = true;
  question.textContent = "The page could not start";
  status.textContent = "The page could not start: this browser could not load its " +
    `WebAssembly module (${error}).`;
  status.className = "failed";
}

async function start(typed, fileBytes, name) {
  const r = { typed, name, input: [], inputEnded: !typed, wake: null };
  if (!typed) give(r, fileBytes);
  run = r;
  clearScreen();
  field.value = "";
  again.hidden = true;
  stop.hidden = false;
  yes.hidden = true;
  no.hidden = true;
  status.className = "";
  setTyping(typed);
  if (typed) {
    question.textContent = "Starting";
    status.textContent = "Type each answer, then Enter.";
    field.focus();
  } else {
    question.textContent = `Answers from ${name}`;
    status.textContent = `Reading the answers from ${name}.`;
  }
  let program;
  try {
    program = await instantiate({
      readInput: (size) => readInput(r, size),
      writeOutput: (fd, bytes) => {
        if (run === r) show(decoders[fd].decode(bytes, { stream: true }), fd === 2);
      },
      asking: (prompt, reply) => asking(r, prompt, reply),
      // A line sent is echoed at once, as a terminal echoes it: one still queued when a
      // prompt goes out stands on the screen before it.
      lineWaiting: () => r.input.length > 0,
    });
  } catch (error) {
    if (run === r) couldNotStart(error);
    return;
  }
  let exitStatus;
  try {
    exitStatus = await program.ccall("run_page_dialogue", "number", ["number"], [typed ? 1 : 0],
                                     { async: true });
  } catch (error) {
    if (run !== r) return;
    setTyping(false);
    status.textContent = `This browser could not run the estimator: ${error}`;
    status.className = "failed";
    return;
  }
  if (run === r) finished(r, exitStatus);
}

// Enter sends the line, echoed as typed.
function sendLine(text) {
  const r = run;
  if (!r || !r.typed || r.inputEnded) return;
  show(text + "\n", false);
  give(r, encoder.encode(text + "\n"));
  field.value = "";
  field.focus();
}

form.addEventListener("submit", (event) => {
  event.preventDefault();
  sendLine(field.value);
});
yes.addEventListener("click", () => sendLine("Y"));
no.addEventListener("click", () => sendLine("N"));

// As Ctrl-D twice at a terminal: what the line holds is sent without a line end, then input
// ends.
stop.addEventListener("click", () => {
  const r = run;
  if (!r || !r.typed || r.inputEnded) return;
  const text = field.value;
  field.value = "";
  setTyping(false);
  show(text, false);
  r.inputEnded = true;
  give(r, encoder.encode(text));
});

again.addEventListener("click", () => start(true));

function startFile(file) {
  file.arrayBuffer().then((buffer) => start(false, new Uint8Array(buffer), file.name));
}
chooser.addEventListener("change", () => {
  if (chooser.files.length > 0) startFile(chooser.files[0]);
  chooser.value = "";
});
document.addEventListener("dragover", (event) => event.preventDefault());
document.addEventListener("drop", (event) => {
  event.preventDefault();
  if (event.dataTransfer.files.length > 0) startFile(event.dataTransfer.files[0]);
});

start(true);
