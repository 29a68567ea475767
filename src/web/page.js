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
const app = $("app");
const screen = $("screen");
const cellProbe = $("cell");
const form = $("typed");
const asking = $("asking");
const field = $("answer");
const question = $("question");
const yes = $("yes");
const no = $("no");
const send = $("send");
const keys = $("keys");
const stop = $("stop");
const again = $("again");
const chooser = $("file");
const status = $("status");
const result = $("result");
const estimateLine = $("estimate");
const copy = $("copy");
const copied = $("copied");
const figures = $("figures");
const answersPart = $("answers");
const edit = $("edit");
const fields = $("fields");
const save = $("save");

// The controls are shown only once the script runs: without it the page says what it needs.
app.hidden = false;

const typingHint = "Type each answer, then Enter.";

// The module, compiled once for every dialogue: start.js began compiling it from the base64 in
// the page as soon as it was parsed. In a browser without WebAssembly, or one that cannot
// compile the module (or may not: the page's policy allows only 'wasm-unsafe-eval'), this
// rejects, and every dialogue then fails to start.
const compiled = $("module").compiled;
const encoder = new TextEncoder();

// The latest instance of the module, which also counts the columns of characters.
let program = null;

// ---- The screen ----
//
// What the streams wrote, kept as written, so that the screen can be laid out again at another
// width. Lines are broken at the box's width in cells, as a terminal of that width breaks
// them: a tab moves to the next stop of 8 but not past the last cell, a character that does
// not fit in what is left of a row starts the next, and a character's columns are the
// console's count. A break is a mark that holds no text, so that the text copied from the
// screen is the console's.

const chunks = [];
let cols = 80;
let cell = 8;
let col = 0;
let atLineStart = true;
let lastCells = null;
let lastTab = null;
let decoders = {};
const columnsKnown = new Map();

function columnsOf(before, code) {
  const key = code === 0xfe0f ? `${before}:${code}` : code;
  let columns = columnsKnown.get(key);
  if (columns === undefined) {
    columns = program ? program._page_columns(before, code) : 1;
    columnsKnown.set(key, columns);
  }
  return columns;
}

function appendText(into, text) {
  const last = into.lastChild;
  if (last && last.nodeType === Node.TEXT_NODE) {
    last.appendData(text);
  } else {
    into.appendChild(document.createTextNode(text));
  }
}

// A tab, or a character past ASCII, given exactly its columns.
function sizeCells(span, columns) {
  if (columns > 0) {
    span.style.width = `${(columns * cell).toFixed(3)}px`;
    span.style.marginRight = "";
  } else {
    // A tab at the last cell: no column, but a box that a selection still copies.
    span.style.width = "1px";
    span.style.marginRight = "-1px";
  }
}

function appendCells(into, text, columns) {
  const span = document.createElement("span");
  span.className = "cells";
  sizeCells(span, columns);
  span.textContent = text;
  into.appendChild(span);
  lastCells = span;
}

function appendBreak(into) {
  const mark = document.createElement("span");
  mark.className = "wrap";
  into.appendChild(mark);
  lastCells = null;
}

const plainRun = /[\x20-\x7e]+/y;

// Lays text out from the current column on, into the screen or a message's span.
function lay(text, into) {
  let before = 0;
  for (let i = 0; i < text.length;) {
    plainRun.lastIndex = i;
    if (plainRun.test(text)) {
      const end = plainRun.lastIndex;
      while (i < end) {
        if (col >= cols) {
          appendBreak(into);
          col = 0;
        }
        const fitting = Math.min(end - i, cols - col);
        appendText(into, text.slice(i, i + fitting));
        col += fitting;
        i += fitting;
      }
      lastCells = null;
      before = text.charCodeAt(end - 1);
      continue;
    }
    const code = text.codePointAt(i);
    const character = String.fromCodePoint(code);
    i += character.length;
    if (code === 10) {
      appendText(into, "\n");
      lastCells = null;
      col = 0;
      before = 0;
      continue;
    }
    if (code === 9) {
      const to = col >= cols ? col : Math.min((Math.floor(col / 8) + 1) * 8, cols - 1);
      const columns = Math.max(0, to - col);
      // Tabs in a row share one box, of all their columns.
      if (before === 9 && lastTab && lastTab.parentNode === into && lastTab === into.lastChild) {
        lastTab.textContent += "\t";
        lastTab.dataset.columns = String(Number(lastTab.dataset.columns) + columns);
        sizeCells(lastTab, Number(lastTab.dataset.columns));
      } else {
        appendCells(into, "\t", columns);
        lastTab = lastCells;
        lastTab.dataset.columns = String(columns);
      }
      lastCells = null;
      col += columns;
      before = code;
      continue;
    }
    const columns = columnsOf(before, code);
    if (columns > 0 && col > 0 && col + columns > cols) {
      appendBreak(into);
      col = 0;
    }
    if (columns === 0) {
      // A mark that combines stays with the character before it.
      if (lastCells) lastCells.textContent += character;
      else appendText(into, character);
    } else {
      appendCells(into, character, columns);
    }
    col += columns;
    before = code;
  }
}

// Standard error's text in its colour; a piece that starts a screen line gets the mark in the
// margin.
function render(text, isError) {
  if (!isError) {
    lay(text, screen);
    atLineStart = text.endsWith("\n");
    return;
  }
  for (const piece of text.match(/[^\n]*\n|[^\n]+/g)) {
    const span = document.createElement("span");
    span.className = atLineStart && piece !== "\n" ? "err message" : "err";
    lastCells = null;
    lay(piece, span);
    screen.appendChild(span);
    atLineStart = piece.endsWith("\n");
  }
  lastCells = null;
}

function show(text, isError) {
  if (text === "") return;
  chunks.push([text, isError]);
  render(text, isError);
  schedule();
}

function clearScreen() {
  chunks.length = 0;
  screen.textContent = "";
  col = 0;
  atLineStart = true;
  lastCells = null;
  decoders = { 1: new TextDecoder(), 2: new TextDecoder() };
}

function layOutAgain() {
  screen.textContent = "";
  col = 0;
  atLineStart = true;
  lastCells = null;
  for (const [text, isError] of chunks) render(text, isError);
  schedule();
}

// The box's width in cells. Where 14px would give fewer than 46.5 cells, the font shrinks to
// give that many, to no less than 10px.
function measure() {
  const style = getComputedStyle(screen);
  const width = screen.clientWidth - parseFloat(style.paddingLeft) -
    parseFloat(style.paddingRight);
  return { width, cell: cellProbe.getBoundingClientRect().width / 100 };
}

let fittedWidth = -1;
function fit() {
  if (screen.clientWidth === fittedWidth) return;
  fittedWidth = screen.clientWidth;
  screen.style.fontSize = "";
  cellProbe.style.fontSize = "";
  let box = measure();
  if (box.width / box.cell < 46.5) {
    const size = Math.max(10, Math.floor((140 * box.width) / (46.5 * box.cell)) / 10);
    screen.style.fontSize = `${size}px`;
    cellProbe.style.fontSize = `${size}px`;
    box = measure();
  }
  const fitting = Math.max(1, Math.floor(box.width / box.cell + 1e-6));
  if (fitting !== cols || box.cell !== cell) {
    cols = fitting;
    cell = box.cell;
    layOutAgain();
  }
}
cellProbe.textContent = "0".repeat(100);
new ResizeObserver(fit).observe(screen);

// ---- Once a frame: the screen scrolled to its end, and the status and the estimate shown ----

let framePending = false;
let statusWanted = null;
let passWanted = null;

function schedule() {
  if (framePending) return;
  framePending = true;
  requestAnimationFrame(() => {
    framePending = false;
    screen.scrollTop = screen.scrollHeight;
    if (statusWanted !== null && status.textContent !== statusWanted) {
      status.textContent = statusWanted;
    }
    statusWanted = null;
    if (passWanted) showPass(passWanted);
    passWanted = null;
  });
}

function setStatus(text, failed = false) {
  statusWanted = null;
  status.textContent = text;
  status.className = failed ? "failed" : "";
}

function wantStatus(text) {
  statusWanted = text;
  schedule();
}

// ---- The questions' table, read from the module ----

let table = null;
let againRow = -1;

function readTable(instance) {
  if (table) return;
  const count = instance._page_question_count();
  table = [];
  for (let row = 0; row < count; ++row) {
    table.push({
      name: instance.ccall("page_question_name", "string", ["number"], [row]),
      reply: instance._page_asks_reply(row) !== 0,
      yes: instance._page_row_after(row, 1),
      no: instance._page_row_after(row, 0),
    });
  }
  againRow = table.findIndex((t) => t.reply && t.no === count);
}

const isYes = (text) => /^\s*[Yy]/.test(text);

// The rows of a pass, from its first question to "Again?", as the replies lead.
function rowsOf(values) {
  const rows = [];
  for (let row = 0; row !== againRow && row < table.length && rows.length < table.length;) {
    rows.push(row);
    const t = table[row];
    row = t.reply && !isYes(values.get(row) ?? "") ? t.no : t.yes;
  }
  return rows;
}

// ---- The dialogue under way ----
//
// Its input still to be read, whether input has ended, the read that waits for a line, what
// was given to it (for the answers of a pass), and what it has said since the last line sent.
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

// A terminal's read: one line typed, or what Stop or Ctrl-D sent, or the end of input.
function readInput(r, size) {
  if (r.input.length > 0 || r.inputEnded) return Promise.resolve(take(r, size));
  return new Promise((resolve) => {
    r.wake = () => {
      r.wake = null;
      resolve(take(r, size));
    };
  });
}

function record(r, bytes) {
  if (r.given.length + bytes.length > r.given.buffer.byteLength) {
    const larger = new Uint8Array(Math.max(2 * r.given.buffer.byteLength, r.given.length + bytes.length));
    larger.set(r.given);
    r.given = larger.subarray(0, r.given.length);
  }
  const at = r.given.length;
  r.given = new Uint8Array(r.given.buffer, 0, at + bytes.length);
  r.given.set(bytes, at);
}

function give(r, bytes) {
  if (bytes.length > 0) {
    r.input.push(bytes);
    record(r, bytes);
  }
  if (r.wake) r.wake();
}

const utf8 = new TextDecoder();
const givenBetween = (r, from, to) => utf8.decode(r.given.subarray(from, to)).trim();

// What the dialogue said since the last line sent: its messages, each as one paragraph, and
// the estimate's line.
function note(r, text) {
  r.notes.push(text);
  if (r.notes.length > (r.typed ? 4 : 1)) r.notes.shift();
  wantStatus(r.notes.join("\n"));
}

// A message, as the dialogue tells it: its further lines, which start with "vantorel:" and
// three blanks, go on its first in the status's paragraph.
function said(r, text) {
  if (run !== r) return;
  note(r, text.split("\n").map((line, i) => (i === 0 ? line : line.replace(/^vantorel: {3}/, "")))
    .join(" "));
}

// The estimate of a pass, as its result block prints it.
function estimated(r, printed) {
  if (run !== r) return;
  r.estimate = `Estimated cost for this loading is: $${printed}`;
  note(r, r.estimate);
}

function write(r, fd, bytes) {
  if (run !== r) return;
  const text = decoders[fd].decode(bytes, { stream: true });
  show(text, fd === 2);
}

// Told each question as it is about to be read: its prompt, whether it asks for a reply, and
// its row, which also tells where its answer starts in the input given, and so where the
// answer of the one before ended.
function asked(r, prompt, reply, row) {
  if (run !== r) return;
  const at = program._page_input_taken();
  if (r.asking && r.asking.row !== row) r.pass.set(r.asking.row, givenBetween(r, r.asking.at, at));
  if (row === 0 && r.asking?.row !== 0) r.pass = new Map();
  r.asking = { row, at };
  r.row = row;
  if (row === againRow) {
    passWanted = { values: r.pass, estimate: r.estimate };
    schedule();
  }
  if (r.typed) {
    question.textContent = prompt.trimEnd();
    field.setAttribute("inputmode", reply ? "text" : "decimal");
    yes.hidden = !reply;
    no.hidden = !reply;
    keys.hidden = reply;
    if (r.notes.length === 0) wantStatus(typingHint);
  }
  // Answers given for "Estimate again" are typed one at a time, each once its question is
  // asked, as a person types them; a question asked again, or another than the one due,
  // leaves the rest to the person.
  if (r.queue.length > 0) {
    if (r.queue[0].row === row) {
      const { text } = r.queue.shift();
      setTimeout(() => {
        if (run === r && !r.inputEnded) sendText(r, text);
      }, 0);
    } else {
      r.queue = [];
    }
  }
}

function setTyping(on) {
  for (const control of [field, send, yes, no, stop]) control.disabled = !on;
  for (const key of keys.querySelectorAll("button")) key.disabled = !on;
}

// One plain sentence of the outcome.
function outcomeOf(r, exitStatus) {
  if (r.typed) {
    return exitStatus === 0 ? "The dialogue has ended." :
      "The dialogue ended before its estimate was finished.";
  }
  return exitStatus === 0 ? `The answers from ${r.name} ended the dialogue.` :
    `The answers from ${r.name} ended the dialogue before its estimate was finished.`;
}

function finished(r, exitStatus) {
  r.over = true;
  setTyping(false);
  asking.hidden = true;
  stop.hidden = true;
  again.hidden = false;
  setStatus(outcomeOf(r, exitStatus), exitStatus !== 0);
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

// No dialogue can run: the controls stay off, and the status says why and what to do instead.
function couldNotStart(error) {
  setTyping(false);
  asking.hidden = true;
  stop.hidden = true;
  const instead = "or run the console program, vantorel, which asks the same questions";
  setStatus(typeof WebAssembly === "undefined"
    ? "The page could not start: it needs WebAssembly, which this browser has switched off " +
      `or lacks (${error}); switch WebAssembly on, ${instead}.`
    : "The page could not start: this browser could not run its WebAssembly module " +
      `(${error}); use another browser, ${instead}.`, true);
}

async function start(typed, fileBytes, name, queue = []) {
  const r = {
    typed, name, input: [], inputEnded: !typed, wake: null, over: false,
    given: new Uint8Array(typed ? 1024 : fileBytes.length), pass: new Map(), asking: null,
    row: -1, estimate: "", notes: [], queue,
  };
  r.given = r.given.subarray(0, 0);
  if (!typed) give(r, fileBytes);
  run = r;
  clearScreen();
  field.value = "";
  again.hidden = true;
  stop.hidden = false;
  asking.hidden = false;
  yes.hidden = true;
  no.hidden = true;
  keys.hidden = !typed;
  setTyping(typed);
  if (typed) {
    question.textContent = "Starting";
    setStatus(typingHint);
  } else {
    question.textContent = `Answers from ${name}`;
    setStatus(`Reading the answers from ${name}.`);
  }
  let instance;
  try {
    instance = await instantiate({
      readInput: (size) => readInput(r, size),
      writeOutput: (fd, bytes) => write(r, fd, bytes),
      asking: (prompt, reply, row) => asked(r, prompt, reply, row),
      message: (text) => said(r, text),
      estimated: (printed) => estimated(r, printed),
      // A line sent is echoed at once, as a terminal echoes it: one still queued when a
      // prompt goes out stands on the screen before it.
      lineWaiting: () => r.input.length > 0,
    });
  } catch (error) {
    if (run === r) couldNotStart(error);
    return;
  }
  if (run !== r) return;
  program = instance;
  readTable(instance);
  // The focus once the module is there: moving it lays the page out, which would hold up the
  // start.
  if (typed) field.focus();
  let exitStatus;
  try {
    exitStatus = await instance.ccall("run_page_dialogue", "number", ["number"], [typed ? 1 : 0],
                                      { async: true });
  } catch (error) {
    if (run !== r) return;
    setTyping(false);
    setStatus(`This browser could not run the estimator: ${error}`, true);
    return;
  }
  if (run === r) finished(r, exitStatus);
}

// A line, echoed as typed, or (without its line end) what Ctrl-D sends.
function sendText(r, text, lineEnd = true) {
  const sent = lineEnd ? `${text}\n` : text;
  show(sent, false);
  r.notes = [];
  give(r, encoder.encode(sent));
}

function sendLine(text) {
  const r = run;
  if (!r || !r.typed || r.inputEnded) return;
  r.queue = [];
  sendText(r, text);
  field.value = "";
  field.focus();
}

form.addEventListener("submit", (event) => {
  event.preventDefault();
  sendLine(field.value);
});
yes.addEventListener("click", () => sendLine("Y"));
no.addEventListener("click", () => sendLine("N"));

// The keys beside the field type into it where its cursor stands; the focus stays in the field,
// so that a phone's keypad stays open.
for (const key of keys.querySelectorAll("button")) {
  key.addEventListener("pointerdown", (event) => event.preventDefault());
  key.addEventListener("click", () => {
    const from = field.selectionStart ?? field.value.length;
    const to = field.selectionEnd ?? from;
    field.setRangeText(key.dataset.key, from, to, "end");
    field.focus();
  });
}

function endInput(r, text) {
  field.value = "";
  setTyping(false);
  keys.hidden = true;
  show(text, false);
  r.inputEnded = true;
  r.queue = [];
  give(r, encoder.encode(text));
}

// Ctrl-D as at a terminal: in an empty field it ends input; after text, it sends the text
// without a line end.
field.addEventListener("keydown", (event) => {
  if (!event.ctrlKey || event.altKey || event.metaKey || event.key.toLowerCase() !== "d") return;
  event.preventDefault();
  const r = run;
  if (!r || !r.typed || r.inputEnded) return;
  if (field.value === "") {
    endInput(r, "");
  } else {
    r.queue = [];
    sendText(r, field.value, false);
    field.value = "";
  }
});

// As Ctrl-D twice at a terminal: what the line holds is sent without a line end, then input
// ends.
stop.addEventListener("click", () => {
  const r = run;
  if (!r || !r.typed || r.inputEnded) return;
  endInput(r, field.value);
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

// ---- The estimate of the last pass: its line, Copy, and what more rounds cost ----

// The printed digits times a count, by decimal arithmetic: no rounding, trailing zeros
// dropped. Null for what is not a plain decimal number.
function times(digits, count) {
  const parts = /^(-?)(\d+)(?:\.(\d+))?$/.exec(digits);
  if (!parts) return null;
  const fraction = parts[3] ?? "";
  const product = BigInt(parts[2] + fraction) * BigInt(count);
  if (product === 0n) return "0";
  const text = product.toString().padStart(fraction.length + 1, "0");
  const whole = text.slice(0, text.length - fraction.length);
  const rest = text.slice(text.length - fraction.length).replace(/0+$/, "");
  return `${parts[1]}${whole}${rest ? `.${rest}` : ""}`;
}

const roundCounts = [20, 50, 100, 1000];

function showEstimate(line) {
  estimateLine.textContent = line;
  copied.textContent = "";
  figures.textContent = "";
  const printed = /\$(\S+)$/.exec(line);
  for (const count of roundCounts) {
    const cost = printed ? times(printed[1], count) : null;
    if (cost === null) continue;
    const item = document.createElement("li");
    item.textContent = `${count} rounds: $${cost}`;
    figures.appendChild(item);
  }
  figures.hidden = figures.childElementCount === 0;
  result.hidden = line === "";
}

copy.addEventListener("click", async () => {
  const text = estimateLine.textContent;
  try {
    await navigator.clipboard.writeText(text);
    copied.textContent = "Copied.";
  } catch {
    const range = document.createRange();
    range.selectNodeContents(estimateLine);
    const selection = getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    const done = document.execCommand("copy");
    selection.removeAllRanges();
    copied.textContent = done ? "Copied." : "This browser would not copy: select the line instead.";
  }
});

// ---- The answers of the last pass, to change and estimate again, or save ----

// What each question was last answered in this page, for the fields that a changed reply
// brings in. Only in memory, and only while the page is open.
const lastAnswers = new Map();

function fieldsShown() {
  const values = new Map();
  for (const input of fields.querySelectorAll("input")) values.set(Number(input.dataset.row), input.value);
  return values;
}

function showFields(values) {
  const focused = document.activeElement?.dataset?.row;
  fields.textContent = "";
  for (const row of rowsOf(values)) {
    const label = document.createElement("label");
    const input = document.createElement("input");
    input.type = "text";
    input.id = `answer-${row}`;
    input.dataset.row = String(row);
    input.value = values.get(row) ?? lastAnswers.get(row) ?? "";
    input.setAttribute("inputmode", table[row].reply ? "text" : "decimal");
    input.autocapitalize = "off";
    input.spellcheck = false;
    label.htmlFor = input.id;
    label.textContent = table[row].name;
    if (table[row].reply) {
      // A changed reply brings in the questions that it leads to.
      input.addEventListener("input", () => {
        const shown = fieldsShown();
        for (const [r, v] of shown) lastAnswers.set(r, v);
        showFields(shown);
      });
    }
    fields.append(label, input);
  }
  if (focused !== undefined) {
    const same = fields.querySelector(`[data-row="${focused}"]`);
    if (same) {
      same.focus();
      same.setSelectionRange(same.value.length, same.value.length);
    }
  }
}

function showPass({ values, estimate }) {
  for (const [row, value] of values) lastAnswers.set(row, value);
  showEstimate(estimate);
  showFields(values);
  answersPart.hidden = false;
}

function answersShown() {
  const values = fieldsShown();
  return rowsOf(values).map((row) => ({ row, text: values.get(row) ?? "" }));
}

// "Estimate again": a y to "Again?", then the answers, each as its question is asked; after
// the end of a dialogue, another one.
edit.addEventListener("submit", (event) => {
  event.preventDefault();
  const queue = answersShown();
  const r = run;
  if (r && r.typed && !r.over && !r.inputEnded && r.row === againRow && r.wake) {
    r.queue = queue;
    sendText(r, "y");
    field.focus();
  } else {
    start(true, undefined, undefined, queue);
  }
});

// The answers as a file that "Answers from a file" and the console program read: one a line,
// then n for "Again?"; UTF-8, LF line ends.
save.addEventListener("click", () => {
  const text = `${answersShown().map(({ text: answer }) => answer).join("\n")}\nn\n`;
  const url = URL.createObjectURL(new Blob([encoder.encode(text)], { type: "text/plain" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = "vantorel-answers.txt";
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
});

// Served as the web folder (with its manifest), the page installs as an app and opens offline
// through its service worker; from a file it has neither.
if (location.protocol !== "file:" && document.querySelector('link[rel="manifest"]') &&
    navigator.serviceWorker) {
  navigator.serviceWorker.register("sw.js").catch(() => {});
}

start(true);
