// The page in a real browser, used as a person uses it: answers typed into the field that has
// the focus, the Y, N and Stop controls and the keys beside the field, a file of answers
// chosen or dropped, the answers of a pass changed and estimated again or saved; and what the
// screen, the status and the estimate then show, compared with the console program's output;
// the page at a phone's width, dark, in forced colours, printed, without JavaScript or
// WebAssembly; and the web folder served from a local host, installed and opened offline.
//   node page.test.mjs BROWSER BROWSER_PATH PAGE CONSOLE_PROGRAM TRANSCRIPTS SCREENSHOTS [PACKAGES]
// BROWSER is chromium or firefox; CONSOLE_PROGRAM is the WebAssembly build's program for node,
// run at a terminal (util-linux's script) for what a console shows. The packages are those
// that npm ci installs in the folder PACKAGES, by default this one; without them the test
// exits 77, which the test harness takes as skipped.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath, pathToFileURL } from "node:url";

const [browserName, browserPath, pagePath, consoleProgram, transcripts, screenshots, packages] =
  process.argv.slice(2);
if (!screenshots || !["chromium", "firefox"].includes(browserName)) {
  console.error("usage: node page.test.mjs chromium|firefox BROWSER_PATH PAGE CONSOLE " +
                "TRANSCRIPTS SCREENSHOTS");
  process.exit(2);
}
let puppeteer;
let axeSource;
let pdfjs;
const installed = createRequire(path.join(packages ?? path.dirname(fileURLToPath(import.meta.url)),
                                          "package.json"));
try {
  puppeteer = installed("puppeteer-core");
  axeSource = fs.readFileSync(installed.resolve("axe-core/axe.min.js"), "utf8");
  pdfjs = await import(pathToFileURL(installed.resolve("pdfjs-dist/legacy/build/pdf.mjs")).href);
} catch {
  console.log("skipped: needs puppeteer-core, axe-core and pdfjs-dist: npm ci --prefix tests/browser");
  process.exit(77);
}
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
// The web folder is made beside the page: vantorel-VERSION-web/.
const webFolder = path.resolve(pagePath).replace(/\.html$/, "");
fs.mkdirSync(screenshots, { recursive: true });
// Where the browsers put what the page downloads.
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "vantorel-downloads-"));
process.on("exit", () => fs.rmSync(downloads, { recursive: true, force: true }));

// Every host unresolvable, and nothing of the browser's own that goes out by itself. local:
// the local host alone is reached (for the web folder served); prefs: Firefox's settings.
function launch({ local = false, prefs = {} } = {}) {
  if (browserName === "chromium") {
    return puppeteer.launch({
      browser: "chrome",
      executablePath: browserPath,
      headless: true,
      args: [
        // Chromium will not start as root inside its sandbox.
        ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--no-first-run", "--disable-gpu",
        local ? "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"
          : "--host-resolver-rules=MAP * ~NOTFOUND",
      ],
    });
  }
  return puppeteer.launch({
    browser: "firefox",
    executablePath: browserPath,
    headless: true,
    extraPrefsFirefox: {
      "network.dns.disabled": true,
      "network.proxy.type": 1,
      "network.proxy.http": "127.0.0.1",
      "network.proxy.http_port": 9,
      "network.proxy.ssl": "127.0.0.1",
      "network.proxy.ssl_port": 9,
      "network.proxy.allow_hijacking_localhost": !local,
      // Downloads go to the folder that the test names, without asking.
      "browser.download.folderList": 2,
      "browser.download.useDownloadDir": true,
      "browser.download.always_ask_before_handling_new_types": false,
      "browser.download.start_downloads_in_tmp_dir": false,
      // The clipboard is read back without a menu to confirm it.
      "dom.events.testing.asyncClipboard": true,
      ...prefs,
    },
  });
}

let browser;
before(async () => {
  browser = await launch({ prefs: { "browser.download.dir": downloads } });
  if (browserName === "chromium") {
    const session = await browser.target().createCDPSession();
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  }
});
after(async () => { await browser?.close(); });

// A page at a width, with every request it makes recorded.
async function open(width = 1280, { url = pageUrl, using = browser } = {}) {
  const page = await using.newPage();
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.setViewport({ width, height: 900 });
  await page.goto(url);
  await waitForQuestion(page);
  return { page, requests, errors };
}

const screenText = (page) => page.$eval("#screen", (screen) => screen.innerText);
const statusText = (page) => page.$eval("#status", (status) => status.textContent);
// The status is written once a frame: it is checked once it shows what is expected, or after
// 5 s as it stands then.
async function assertStatus(page, expected) {
  await page.waitForFunction((text) => document.getElementById("status").textContent === text,
                             { timeout: 5000 }, expected).catch(() => {});
  assert.equal(await statusText(page), expected);
}
// The field's accessible name, as the browser's accessibility tree has it.
async function fieldName(page) {
  const field = await page.$("#answer");
  const label = await page.$eval("#answer", (input) => input.labels[0].textContent);
  const named = await page.$(`aria/${label}[role="textbox"]`);
  assert.ok(named, `no text field named "${label}"`);
  assert.ok(await page.evaluate((a, b) => a === b, named, field), "another field has the name");
  return label;
}

// Until the screen ends with a prompt that the field is named after: the dialogue waits for
// an answer. longerThan: the screen's length before the last answer. orEnd: or until the
// dialogue has ended.
async function waitForQuestion(page, longerThan = 0, { orEnd = false } = {}) {
  await page.waitForFunction((longer, end) => {
    const shown = document.getElementById("screen").innerText;
    const asked = document.getElementById("question").textContent;
    const field = document.getElementById("answer");
    if (end && !document.getElementById("again").hidden) return true;
    return shown.length > longer && !field.disabled && asked !== "" &&
      shown.trimEnd().endsWith(asked);
  }, { timeout: 20000 }, longerThan, orEnd);
}

// Until the outcome is said and Start again is offered.
async function waitForEnd(page) {
  await page.waitForFunction(() => !document.getElementById("again").hidden, { timeout: 20000 });
}
const endedWell = "The dialogue has ended.";
const endedInside = "The dialogue ended before its estimate was finished.";

// Types a line where the focus is, as a person does, then Enter.
async function typeLine(page, text) {
  assert.equal(await page.evaluate(() => document.activeElement.id), "answer",
               "the field does not have the focus");
  await page.keyboard.type(text);
  await page.keyboard.press("Enter");
}

// Answers typed on one line, then the question they lead to.
async function typeAll(page, answers) {
  const line = answers.join(" ");
  const shownLength = (await screenText(page)).length;
  await typeLine(page, line);
  await waitForQuestion(page, shownLength + line.length + 1);
}

// The lines of a transcript's input, as typed.
const answersOf = (name) =>
  fs.readFileSync(path.join(transcripts, name, "input"), "utf8").split("\n").filter(Boolean);
const transcriptStdout = (name) => fs.readFileSync(path.join(transcripts, name, "stdout"), "utf8");

// The answers, each once its question stands, and what standard output showed between the
// echoes: after each prompt the screen shows the answer as typed, then what follows it.
// A reply may be given with the Y or N control instead of the keyboard.
async function answerEach(page, answers, { controls = false } = {}) {
  let shown = await screenText(page);
  let output = shown;
  for (const [i, answer] of answers.entries()) {
    const reply = /^[yn]$/i.test(answer);
    const mode = await page.$eval("#answer", (field) => field.getAttribute("inputmode"));
    const replyControls = await page.$$eval("#yes, #no", (buttons) =>
      buttons.filter((button) => button.checkVisibility()).map((button) => button.textContent));
    assert.equal(mode, reply ? "text" : "decimal", `input mode at answer ${i + 1}`);
    assert.deepEqual(replyControls, reply ? ["Y", "N"] : [], `Y and N at answer ${i + 1}`);
    let echo = answer;
    if (reply && controls) {
      echo = answer.toUpperCase();
      await page.click(echo === "Y" ? "#yes" : "#no");
    } else {
      await typeLine(page, answer);
    }
    await waitForQuestion(page, shown.length + echo.length + 1, { orEnd: i + 1 === answers.length });
    const now = await screenText(page);
    assert.ok(now.startsWith(shown + echo + "\n"), `the echo of answer ${i + 1}: ${now}`);
    output += now.slice(shown.length + echo.length + 1);
    shown = now;
  }
  return output;
}

// What the console program shows at a terminal with the file as its standard input: its
// output and its messages, with the terminal's CR LF line ends as LF.
function atConsole(file) {
  const run = spawnSync("script", ["-qec", `"${process.execPath}" "${consoleProgram}" < "${file}"`,
                                   "/dev/null"], { stdio: ["ignore", "pipe", "pipe"] });
  assert.equal(run.error, undefined);
  return { screen: run.stdout.toString("utf8").replace(/\r\n/g, "\n"), status: run.status };
}

// The text's colour and what stands in the margin before it, for the element that holds it.
async function lookOf(page, text) {
  return page.$eval("#screen", (screen, wanted) => {
    const walker = document.createTreeWalker(screen, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (!node.data.includes(wanted)) continue;
      const holder = node.parentElement;
      return { colour: getComputedStyle(holder).color,
               mark: getComputedStyle(holder, "::before").content };
    }
    return null;
  }, text);
}

async function axeViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const results = await window.axe.run(document);
    return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(" ")}`);
  });
}


// What a person sees of the screen's text: every piece of it within the box's width, how many
// cells the box holds, each row that was broken filled to the box's edge as at a terminal
// (a character that does not fit leaves less than two cells), and the text that a selection of
// the whole screen copies.
async function screenLayout(page) {
  return page.evaluate(() => {
    const screen = document.getElementById("screen");
    const style = getComputedStyle(screen);
    const outer = screen.getBoundingClientRect();
    const left = outer.left + screen.clientLeft + parseFloat(style.paddingLeft);
    const right = outer.left + screen.clientLeft + screen.clientWidth - parseFloat(style.paddingRight);
    const range = document.createRange();
    const walker = document.createTreeWalker(screen, NodeFilter.SHOW_TEXT);
    const outside = [];
    let cell = 0;
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      range.selectNodeContents(node);
      for (const r of range.getClientRects()) {
        if (r.width > 0 && (r.left < left - 0.5 || r.right > right + 0.5)) {
          outside.push(`${node.data.slice(0, 30)}: ${r.left}..${r.right} outside ${left}..${right}`);
        }
      }
      const run = /[!-~]{10}/.exec(node.data);
      if (!cell && run) {
        range.setStart(node, run.index);
        range.setEnd(node, run.index + 10);
        if (range.getClientRects().length === 1) cell = range.getBoundingClientRect().width / 10;
      }
    }
    const short = [];
    const marks = screen.querySelectorAll(".wrap");
    for (const mark of marks) {
      const prior = mark.previousSibling;
      let edge = null;
      if (prior?.nodeType === Node.TEXT_NODE && prior.length > 0) {
        range.setStart(prior, prior.length - 1);
        range.setEnd(prior, prior.length);
        edge = range.getBoundingClientRect().right;
      } else if (prior) {
        edge = prior.getBoundingClientRect().right;
      }
      if (edge !== null && edge < right - 2 * cell + 0.5) {
        short.push(`${prior.textContent.slice(-30)}: ends at ${edge}, box at ${right}`);
      }
    }
    const selection = getSelection();
    selection.selectAllChildren(screen);
    const copied = selection.toString();
    selection.removeAllRanges();
    return { outside, short, breaks: marks.length, cells: (right - left) / cell,
             scrollsSideways: screen.scrollWidth > screen.clientWidth, copied, written: screen.textContent };
  });
}

// What the console program shows at a terminal (util-linux's script gives it one) when the
// keys are typed once its first prompt stands: the terminal's own echo and end of input
// (Ctrl-D is \x04), with CR LF as LF.
function atTerminal(keys) {
  return new Promise((resolve, reject) => {
    const child = spawn("script", ["-qec", `"${process.execPath}" "${consoleProgram}"`, "/dev/null"],
                        { stdio: ["pipe", "pipe", "pipe"] });
    let shown = "";
    let typed = false;
    const timer = setTimeout(() => { child.kill(); reject(new Error(`no end: ${shown}`)); }, 20000);
    child.stdout.on("data", (data) => {
      shown += data.toString("utf8");
      if (!typed && shown.includes("(projectiles): $")) {
        typed = true;
        child.stdin.write(keys);
      }
    });
    child.on("error", reject);
    child.on("exit", (code) => {
      clearTimeout(timer);
      child.stdin.destroy();
      resolve({ screen: shown.replace(/\r\n/g, "\n"), status: code });
    });
  });
}

async function ctrlD(page) {
  await page.keyboard.down("Control");
  await page.keyboard.press("d");
  await page.keyboard.up("Control");
}

// The last estimate on the screen.
const lastEstimate = (text) => [...text.matchAll(/^Estimated cost for this loading is: \$(\S+)$/gm)].at(-1)?.[1];

// The answers of the last pass, as the list under the estimate shows them: each field's label
// and value.
const answersListed = (page) => page.$$eval("#fields input", (inputs) =>
  inputs.filter((input) => input.checkVisibility()).map((input) => [input.labels[0].textContent, input.value]));

// Replaces what the field of that label holds, as a person does: select it all, type.
async function retype(page, label, text) {
  const input = await page.$(`aria/${label}[role="textbox"]`);
  assert.ok(input, `no field named ${label}`);
  await input.click({ count: 3 });
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.type(text);
}

// Until the screen shows count estimates and the dialogue asks again, or has ended.
async function waitForEstimates(page, count) {
  await page.waitForFunction((n) => {
    const shown = document.getElementById("screen").innerText;
    const estimates = shown.match(/^Estimated cost for this loading is: /gm)?.length ?? 0;
    const asking = document.getElementById("question").textContent;
    return estimates >= n && (shown.trimEnd().endsWith(asking) || !document.getElementById("again").hidden) &&
      !document.getElementById("answer").disabled;
  }, { timeout: 20000 }, count);
}

// A PDF's text, page by page, as pdf.js reads it.
async function pdfText(bytes) {
  const document = await pdfjs.getDocument({ data: new Uint8Array(bytes), useSystemFonts: false }).promise;
  let text = "";
  for (let n = 1; n <= document.numPages; ++n) {
    const content = await (await document.getPage(n)).getTextContent();
    for (const item of content.items) text += item.str + (item.hasEOL ? "\n" : "");
    text += "\n";
  }
  return text;
}

const sampleAnswers = () => answersOf("sample_session");

describe(`the page in ${browserName}`, { timeout: 400000 }, () => {
  test("the sample typed answer by answer, the replies with Y and N, gives the console's output",
       async () => {
    const { page, errors } = await open();
    const firstName = await fieldName(page);
    assert.equal((await screenText(page)).trimEnd().split("\n").at(-1).trimEnd(), firstName);
    const output = await answerEach(page, answersOf("sample_session"), { controls: true });
    await waitForEnd(page);
    assert.equal(output, transcriptStdout("sample_session"));
    assert.match(output, /Estimated cost for this loading is: \$0\.465465\n/);
    await assertStatus(page, endedWell);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("1,000 is asked again, and the sample then ends with its estimate", async () => {
    const { page } = await open();
    const answers = answersOf("sample_session");
    await typeLine(page, answers[0]);
    await waitForQuestion(page, 1);
    const bulletsName = await fieldName(page);
    const asked = await screenText(page);
    await typeLine(page, "1,000");
    await waitForQuestion(page, asked.length + 6);
    assert.equal(await fieldName(page), bulletsName, "another question is asked");
    const following = (await screenText(page)).slice(asked.length + "1,000\n".length).split("\n");
    // The prompt that could not read what was left, the message on its own line, the prompt
    // asked again.
    assert.equal(following.length, 3, following.join("\n"));
    assert.match(following[1], /"1,000"/);
    assert.equal(following[2].trimEnd(), bulletsName);
    const message = await lookOf(page, following[1]);
    const dialogue = await lookOf(page, following[2]);
    assert.notEqual(message.colour, dialogue.colour, "the message has the dialogue's colour");
    assert.notEqual(message.mark, "none", "the message has no mark");
    assert.equal(dialogue.mark, "none");
    await answerEach(page, answers.slice(1));
    await waitForEnd(page);
    assert.match(await screenText(page), /Estimated cost for this loading is: \$0\.465465\n/);
    await page.close();
  });

  test("several answers on one line, then Stop at Again?, ends as input ending there does",
       async () => {
    const { page } = await open();
    await typeAll(page, answersOf("sample_session").slice(0, -1));
    assert.match(await screenText(page), /Estimated cost for this loading is: \$0\.465465\n/);
    // Each answer of the line is listed under its own question.
    await page.waitForFunction(() => !document.getElementById("answers").hidden, { timeout: 5000 });
    assert.deepEqual((await answersListed(page)).map(([, typed]) => typed),
                     sampleAnswers().slice(0, -1));
    await page.click("#stop");
    await waitForEnd(page);
    await assertStatus(page, endedWell);
    await page.close();
  });

  test("Stop sends what the field holds and ends input; Start again starts afresh", async () => {
    const { page } = await open();
    const first = await screenText(page);
    await typeLine(page, "18.5");
    await waitForQuestion(page, first.length + 5);
    await page.keyboard.type("100");
    await page.click("#stop");
    await waitForEnd(page);
    await assertStatus(page, endedInside);
    const ended = await screenText(page);
    assert.ok(ended.includes("100\n"), "what the field held is not on the screen");
    assert.ok(await page.$eval("#answer", (field) => field.disabled));
    assert.equal(await page.evaluate(() => document.activeElement.textContent), "Start again");
    await page.keyboard.press("Enter");
    await waitForQuestion(page);
    assert.equal(await screenText(page), first);
    await typeLine(page, "18.5");
    await waitForQuestion(page, first.length + 5);
    await page.close();
  });

  test("an answers file shows what the console shows at a terminal, and its outcome", async () => {
    const { page } = await open();
    // A dialogue under way, which the file ends.
    await typeLine(page, "18.5");
    await waitForQuestion(page, 10);
    // Each file under a name of its own, which the outcome names: the outcome of one file is
    // not taken for the next's.
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "vantorel-page-"));
    try {
      const files = fs.readdirSync(transcripts).sort().map((name) => {
        const file = path.join(scratch, `${name}.txt`);
        fs.copyFileSync(path.join(transcripts, name, "input"), file);
        return file;
      });
      const utf16 = path.join(scratch, "utf16.txt");
      const sample = fs.readFileSync(path.join(transcripts, "sample_session", "input"), "utf8");
      fs.writeFileSync(utf16, Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(sample, "utf16le")]));
      files.push(utf16);
      const chooser = await page.$("#file");
      for (const file of files) {
        const expected = atConsole(file);
        const named = `The answers from ${path.basename(file)} ended the dialogue`;
        await chooser.uploadFile(file);
        await page.waitForFunction((start) => {
          const status = document.getElementById("status").textContent;
          return status.startsWith(start) && !document.getElementById("again").hidden;
        }, { timeout: 20000 }, named);
        assert.equal(await screenText(page), expected.screen, file);
        assert.equal(await statusText(page), expected.status === 0 ? `${named}.`
          : `${named} before its estimate was finished.`, file);
      }
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
    await page.close();
  });

  test("a file dropped on the page is read as one chosen", async () => {
    const { page } = await open();
    const file = path.join(transcripts, "sample_session", "input");
    const expected = atConsole(file);
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], "load.txt", { type: "text/plain" }));
      document.getElementById("screen").dispatchEvent(
        new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
    }, fs.readFileSync(file, "utf8"));
    await waitForEnd(page);
    assert.equal(await screenText(page), expected.screen);
    await assertStatus(page, "The answers from load.txt ended the dialogue.");
    await page.close();
  });

  test("from file:// with no host resolvable it works, asks for nothing and keeps nothing",
       async () => {
    const { page, requests, errors } = await open();
    await typeAll(page, answersOf("sample_session").slice(0, -1));
    assert.match(await screenText(page), /\$0\.465465\n/);
    // Firefox does not report the file's own load; Chromium does.
    assert.deepEqual(requests.filter((url) => url !== pageUrl), []);
    const kept = await page.evaluate(async () => ({
      cookie: document.cookie,
      local: (() => { try { return localStorage.length; } catch { return 0; } })(),
      session: (() => { try { return sessionStorage.length; } catch { return 0; } })(),
      databases: indexedDB.databases ? (await indexedDB.databases()).length : 0,
    }));
    assert.deepEqual(kept, { cookie: "", local: 0, session: 0, databases: 0 });
    assert.deepEqual(errors, []);
    await page.close();
    // What the recording would have caught: a request for a host, which fails.
    const control = await browser.newPage();
    const seen = [];
    control.on("request", (request) => seen.push(request.url()));
    await control.goto("http://vantorel.invalid/").catch(() => {});
    assert.ok(seen.includes("http://vantorel.invalid/"), `recorded: ${seen}`);
    await control.close();
  });

  // A module that compiles but fails as it is instantiated: its start function, of type
  // () -> (), is one unreachable.
  const trapsAtStart = Uint8Array.from([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
    0x01, 0x04, 0x01, 0x60, 0x00, 0x00, // types
    0x03, 0x02, 0x01, 0x00, // functions
    0x08, 0x01, 0x00, // start
    0x0a, 0x05, 0x01, 0x03, 0x00, 0x00, 0x0b, // code
  ]);
  test("a module that cannot start: the page says so, why and what to do instead, with no " +
       "control left", async () => {
    const html = fs.readFileSync(pagePath, "utf8");
    const holder = /(<script id="module" type="application\/octet-stream">)([^<]*)(<\/script>)/;
    const moduleBytes = Buffer.from(html.match(holder)[2], "base64");
    const policy = /(script-src 'unsafe-inline') 'wasm-unsafe-eval'/;
    assert.match(html, policy);
    const cases = [
      { name: "WebAssembly removed", error: "ReferenceError", says: /it needs WebAssembly/,
        init: () => { delete globalThis.WebAssembly; } },
      // As in a browser that knows neither 'wasm-unsafe-eval' nor the 'unsafe-eval' that the
      // page does not give.
      { name: "a policy that allows no compiling", error: "\\w*Error", says: /its WebAssembly module/,
        html: html.replace(policy, "$1"), reported: /^Error: Content-Security-Policy: .*WebAssembly/ },
      { name: "the module cut short", error: "CompileError", module: moduleBytes.subarray(0, 4096) },
      { name: "a module that traps as it is instantiated", error: "RuntimeError",
        module: trapsAtStart },
    ];
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "vantorel-page-"));
    try {
      for (const { name, error, says = /./, init, module, html: changed, reported } of cases) {
        let url = pageUrl;
        if (module || changed) {
          const file = path.join(scratch, "page.html");
          fs.writeFileSync(file, changed ?? html.replace(holder, (_, start, __, end) =>
            start + Buffer.from(module).toString("base64") + end));
          url = pathToFileURL(file).href;
        }
        const page = await browser.newPage();
        const errors = [];
        page.on("pageerror", (thrown) => errors.push(String(thrown)));
        if (init) await page.evaluateOnNewDocument(init);
        await page.goto(url);
        await page.waitForFunction(() => document.getElementById("status").className === "failed",
                                   { timeout: 20000 }).catch(() => {});
        const shown = await page.evaluate(() => ({
          status: document.getElementById("status").textContent,
          statusShown: document.getElementById("status").checkVisibility(),
          fieldShown: document.getElementById("answer").checkVisibility(),
          enabled: ["answer", "send", "yes", "no", "stop"]
            .filter((id) => !document.getElementById(id).disabled),
          screen: document.getElementById("screen").textContent,
        }));
        assert.match(shown.status, new RegExp(`^The page could not start: .*\\(${error}: .+\\); .*` +
                                              "run the console program, vantorel, .*\\.$"),
                     `${name}: ${shown.status}`);
        assert.match(shown.status, says, name);
        assert.ok(shown.statusShown, `${name}: the sentence is not shown`);
        assert.ok(!shown.fieldShown, `${name}: the field is shown`);
        assert.deepEqual(await axeViolations(page), [], name);
        assert.deepEqual(shown.enabled, [], `${name}: controls left on`);
        assert.equal(shown.screen, "", name);
        // Firefox reports what its policy blocked as an error of the page.
        assert.deepEqual(errors.filter((thrown) => !reported?.test(thrown)), [], name);
        await page.close();
      }
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
  });

  for (const width of [360, 768, 1280]) {
    test(`at ${width} CSS pixels the page does not scroll sideways`, async () => {
      const { page } = await open(width);
      await answerEach(page, answersOf("sample_session").slice(0, -1));
      const fits = await page.evaluate(() => {
        const root = document.documentElement;
        const outside = [...document.querySelectorAll("h1, p, pre, label, input, button")]
          .filter((e) => e.checkVisibility())
          .filter((e) => { const r = e.getBoundingClientRect(); return r.left < 0 || r.right > root.clientWidth + 0.5; })
          .map((e) => e.id || e.tagName);
        return { page: root.scrollWidth <= root.clientWidth, outside };
      });
      assert.deepEqual(fits, { page: true, outside: [] });
      if (width !== 768) {
        const shot = path.join(screenshots, `${browserName}-${width}.png`);
        await page.screenshot({ path: shot, fullPage: true });
        console.log(`screenshot: ${shot}`);
      }
      await page.close();
    });
  }


  // The sample with a slip at bullets/box, then a pass whose estimate is infinite.
  const slipThenInfinite = () => {
    const sample = sampleAnswers();
    return { first: [sample[0], "1,000", ...sample.slice(1, -1)],
             second: ["y", sample[0], "0", ...sample.slice(2, -1)] };
  };
  for (const width of [360, 180]) {
    test(`at ${width} CSS pixels the screen breaks its lines at its width as a terminal does, ` +
         "clips nothing, and the status holds the latest message and the estimate", async () => {
      const { page } = await open(width);
      const { first, second } = slipThenInfinite();
      await typeLine(page, first[0]);
      await waitForQuestion(page, 1);
      const asked = (await screenText(page)).length;
      await typeLine(page, first[1]);
      await waitForQuestion(page, asked + 6);
      const slip = 'vantorel: bullets/box: cannot read "1,000"; type 1000';
      assert.ok((await screenText(page)).includes(`\n${slip}\n`), "the message is not the console's");
      // The status under the field says it too, whatever of the screen is in sight.
      await page.waitForFunction((text) => document.getElementById("status").textContent === text,
                                 { timeout: 5000 }, slip).catch(() => {});
      await assertStatus(page, slip);
      await answerEach(page, first.slice(2));
      await assertStatus(page, "Estimated cost for this loading is: $0.465465");
      await answerEach(page, second);
      await page.waitForFunction(() => /\$inf$/.test(document.getElementById("status").textContent),
                                 { timeout: 5000 }).catch(() => {});
      // The message as one paragraph, then the estimate's line.
      const lines = (await screenText(page)).split("\n");
      const from = lines.findLastIndex((line) => line.startsWith("vantorel: the estimate is inf (infinite)"));
      let message = lines[from];
      for (let i = from + 1; lines[i].startsWith("vantorel:   "); ++i) message += ` ${lines[i].slice(12)}`;
      assert.match(message, /as bullets\/box is 0/);
      await assertStatus(page, `${message}\nEstimated cost for this loading is: $inf`);
      const layout = await screenLayout(page);
      assert.deepEqual(layout.outside, [], "text outside the box");
      assert.deepEqual(layout.short, [], "a row broken before the box's edge");
      assert.ok(layout.breaks > 10, `${layout.breaks} breaks`);
      assert.equal(layout.scrollsSideways, false);
      // The breaks hold no text: what is copied is what was written, as the screen shows it.
      assert.equal(layout.copied, layout.written, "what is copied is not what was written");
      assert.equal(await screenText(page), layout.written);
      if (width === 360) {
        // The estimate's line, 45 columns, with a cell to spare.
        assert.ok(layout.cells >= 46, `the box holds ${layout.cells.toFixed(2)} cells`);
      }
      const shot = path.join(screenshots, `${browserName}-${width}-slip-and-infinite.png`);
      await page.screenshot({ path: shot, fullPage: true });
      console.log(`screenshot: ${shot}`);
      await page.close();
    });
  }

  test("the estimate beside the status: its line, Copy, and 20, 50, 100 and 1000 rounds from " +
       "its digits", async () => {
    const { page } = await open(360);
    await answerEach(page, sampleAnswers().slice(0, -1));
    await page.waitForFunction(() => document.getElementById("figures").childElementCount > 0,
                               { timeout: 5000 }).catch(() => {});
    const shown = await page.evaluate(() => ({
      line: document.getElementById("estimate").textContent,
      copy: document.getElementById("copy").checkVisibility(),
      figures: [...document.querySelectorAll("#figures li")].filter((li) => li.checkVisibility())
        .map((li) => li.textContent),
    }));
    assert.deepEqual(shown, {
      line: "Estimated cost for this loading is: $0.465465",
      copy: true,
      figures: ["20 rounds: $9.3093", "50 rounds: $23.27325", "100 rounds: $46.5465",
                "1000 rounds: $465.465"],
    });
    assert.deepEqual(await axeViolations(page), [], "with the estimate and the answers of its pass");
    // An estimate that is not a plain number has no figures.
    await answerEach(page, slipThenInfinite().second);
    await page.waitForFunction(() => /\$inf$/.test(document.getElementById("estimate").textContent),
                               { timeout: 5000 });
    assert.equal(await page.$$eval("#figures li", (items) => items.filter((li) => li.checkVisibility()).length), 0);
    await page.close();
  });

  test("Estimate again with one answer changed gives the console's estimate, after Again? and " +
       "after the end; a changed reply brings in its questions", async () => {
    const { page } = await open();
    const sample = sampleAnswers();
    await answerEach(page, sample.slice(0, -1));
    await page.waitForFunction(() => !document.getElementById("answers").hidden, { timeout: 5000 });
    const names = ["bullet box cost", "bullets/box", "powder can cost", "lbs. of powder",
                   "primer box cost", "primers/box", "grains/load", "reloads per casing", "bulk brass",
                   "factory box cost", "rounds/box"];
    assert.deepEqual(await answersListed(page), names.map((name, i) => [name, sample[i]]));
    await retype(page, "bullets/box", "50");
    await page.click("#estimate-again");
    await waitForEstimates(page, 2);
    const twice = await screenText(page);
    assert.equal(lastEstimate(twice), "0.650465");
    assert.ok(twice.includes("Again? (Y/N): y\n"), "Again? was not answered y");
    await assertStatus(page, "Estimated cost for this loading is: $0.650465");
    const changed = [sample[0], "50", ...sample.slice(2, -1)];
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "vantorel-page-"));
    try {
      const atTheConsole = (answers) => {
        const file = path.join(scratch, "answers.txt");
        fs.writeFileSync(file, `${answers.join("\n")}\nn\n`);
        return lastEstimate(atConsole(file).screen);
      };
      assert.equal(atTheConsole(changed), "0.650465");
      // Bulk brass: the brass package's two questions in place of the factory rounds'.
      await retype(page, "bulk brass", "y");
      const listed = (await answersListed(page)).map(([name]) => name);
      assert.deepEqual(listed, [...names.slice(0, 9), "brass package cost", "casings/package"]);
      await retype(page, "brass package cost", "35.5");
      await retype(page, "casings/package", "100");
      // After the end, Estimate again starts another dialogue.
      await page.click("#stop");
      await waitForEnd(page);
      await page.click("#estimate-again");
      await waitForEstimates(page, 1);
      const fresh = await screenText(page);
      assert.equal(fresh.match(/Vantorel\n/g).length, 1, "not a fresh dialogue");
      assert.equal(lastEstimate(fresh), atTheConsole([...changed.slice(0, 8), "y", "35.5", "100"]));
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
    await page.close();
  });

  test("Save answers downloads a file that the console program and Answers from a file read to " +
       "the same estimate", async () => {
    const { page } = await open();
    const sample = sampleAnswers();
    await answerEach(page, sample.slice(0, -1));
    await page.waitForFunction(() => !document.getElementById("answers").hidden, { timeout: 5000 });
    await retype(page, "bullets/box", "50");
    const saved = path.join(downloads, "vantorel-answers.txt");
    fs.rmSync(saved, { force: true });
    await page.click("#save");
    const deadline = Date.now() + 15000;
    while (!fs.existsSync(saved) && Date.now() < deadline) {
      await new Promise((resolve) => { setTimeout(resolve, 100); });
    }
    assert.ok(fs.existsSync(saved), "nothing was downloaded");
    const bytes = fs.readFileSync(saved);
    assert.equal(bytes.toString("utf8"), [sample[0], "50", ...sample.slice(2, -1), "n", ""].join("\n"));
    assert.notEqual(bytes[0], 0xef, "a byte order mark");
    const expected = atConsole(saved);
    assert.equal(lastEstimate(expected.screen), "0.650465");
    assert.equal(expected.status, 0);
    await (await page.$("#file")).uploadFile(saved);
    await page.waitForFunction(() => /ended the dialogue/.test(document.getElementById("status").textContent),
                               { timeout: 20000 });
    assert.equal(await screenText(page), expected.screen);
    await page.close();
  });

  test("quit at a number question advises Stop, the page's own way to stop", async () => {
    const { page } = await open();
    await typeLine(page, "18.5");
    await waitForQuestion(page, 10);
    const asked = (await screenText(page)).length;
    await typeLine(page, "quit");
    await waitForQuestion(page, asked + 5);
    const message = (await screenText(page)).slice(asked).split("\n").find((line) => line.startsWith("vantorel:"));
    assert.match(message, /^vantorel: bullets\/box: cannot read "quit"/);
    assert.match(message, /to stop, press Stop/);
    await page.close();
  });

  // Ctrl-D: after text, what the field holds is sent without a line end; in the empty field,
  // input ends. The screen is what the console shows at a terminal for the same keys.
  test("Ctrl-D in the field does what it does at a terminal", async () => {
    const cases = [
      { typed: ["", ], keys: "\x04" },
      { typed: ["18.5", ""], keys: "18.5\x04\x04" },
      { typed: ["2"], then: "7", keys: "2\x047\n\x04" },
    ];
    for (const { typed, then, keys } of cases) {
      const expected = await atTerminal(keys);
      const { page } = await open();
      for (const text of typed) {
        await page.keyboard.type(text);
        await ctrlD(page);
      }
      if (then !== undefined) {
        await typeLine(page, then);
        await waitForQuestion(page, 10);
        await ctrlD(page);
      }
      await waitForEnd(page);
      assert.equal(await screenText(page), expected.screen, JSON.stringify(keys));
      await assertStatus(page, expected.status === 0 ? endedWell : endedInside);
      await page.close();
    }
    // At Again?, the end of input ends the dialogue well.
    const { page } = await open();
    await answerEach(page, sampleAnswers().slice(0, -1));
    await ctrlD(page);
    await waitForEnd(page);
    await assertStatus(page, endedWell);
    await page.close();
  });

  test("the keys beside the field type . - + e and a blank where the cursor is, at a number " +
       "question only", async () => {
    const { page } = await open(360);
    const visibleKeys = () => page.$$eval("#keys button", (buttons) =>
      buttons.filter((button) => button.checkVisibility()).map((button) => button.textContent));
    assert.deepEqual(await visibleKeys(), [".", "-", "+", "e", "blank"]);
    await page.keyboard.type("15");
    for (const key of [".", "-", "+", "e", "blank"]) {
      const [button] = await page.$$(`xpath/.//div[@id="keys"]/button[text()="${key}"]`);
      await button.click();
    }
    assert.equal(await page.$eval("#answer", (field) => field.value), "15.-+e ");
    assert.equal(await page.evaluate(() => document.activeElement.id), "answer", "the focus left the field");
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("ArrowLeft");
    const [point] = await page.$$('xpath/.//div[@id="keys"]/button[text()="."]');
    await point.click();
    assert.equal(await page.$eval("#answer", (field) => field.value), "15.-+.e ");
    const shown = (await screenText(page)).length;
    await page.keyboard.press("Enter");
    await waitForQuestion(page, shown + 8);
    assert.ok((await screenText(page)).includes("$15.-+.e \n"), "the echo of what the keys typed");
    // At a yes/no question they go.
    await typeAll(page, sampleAnswers().slice(0, 8));
    assert.deepEqual(await visibleKeys(), []);
    await page.close();
  });

  test("the end of a dialogue is one sentence and Start again, with no field left", async () => {
    const { page } = await open();
    await answerEach(page, sampleAnswers());
    await waitForEnd(page);
    // What is left of the typing: the outcome, said once, and the controls that start anew.
    const shown = await page.evaluate(() => [...document.querySelectorAll(
      "#asking *, #status, #controls > *")].filter((e) => e.checkVisibility()).map((e) => e.textContent));
    assert.deepEqual(shown, [endedWell, "Start again", "Answers from a file"]);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), "Start again");
    assert.equal((await page.evaluate(() => document.body.innerText)).split(endedWell).length, 2,
                 "the outcome is said more than once");
    await page.close();
  });

  test("printed, the page shows the whole transcript in black and no control", async () => {
    const { page } = await open();
    const sample = sampleAnswers();
    await answerEach(page, [sample[0], "1,000", ...sample.slice(1, -1), "y", ...sample.slice(0, -1)]);
    const transcript = await screenText(page);
    const text = await pdfText(await page.pdf({ format: "A4" }));
    const words = (t) => t.split(/\s+/).filter(Boolean);
    // Every word of the screen, in its order; none of a control's.
    const printed = words(text);
    let at = 0;
    for (const word of words(transcript)) {
      const found = printed.indexOf(word, at);
      assert.ok(found >= 0, `"${word}" is not printed after word ${at}: ${printed.slice(at, at + 20).join(" ")}`);
      at = found + 1;
    }
    for (const control of ["Enter", "Stop", "Answers from a file", "Estimate again", "Save answers", "Copy"]) {
      assert.ok(!text.includes(` ${control}\n`) && !new RegExp(`(^|\\n)${control}(\\n|$)`).test(text),
                `the control ${control} is printed`);
    }
    if (browserName === "chromium") {
      await page.emulateMediaType("print");
      const look = await page.evaluate(() => {
        const screen = document.getElementById("screen");
        return { colour: getComputedStyle(screen).color, message: getComputedStyle(screen.querySelector(".err")).color,
                 whole: screen.scrollHeight <= screen.clientHeight + 1,
                 controls: [...document.querySelectorAll("button, input, label")].filter((e) => e.checkVisibility()).length };
      });
      assert.deepEqual(look, { colour: "rgb(0, 0, 0)", message: "rgb(0, 0, 0)", whole: true, controls: 0 });
    }
    await page.close();
  });

  test("the markup: log, live region, named field, input mode, and no axe-core violation",
       async () => {
    const { page } = await open(360);
    const screen = await page.$eval("#screen", (e) => [e.getAttribute("role"), e.getAttribute("aria-live")]);
    assert.deepEqual(screen, ["log", "polite"]);
    assert.equal(await page.$eval("#answer", (field) => field.getAttribute("inputmode")), "decimal");
    assert.deepEqual(await axeViolations(page), [], "at a number question");
    await typeAll(page, answersOf("sample_session").slice(0, 8));
    assert.match(await fieldName(page), /\(Y\/N\):$/);
    assert.deepEqual(await axeViolations(page), [], "at a yes/no question");
    await page.click("#stop");
    await waitForEnd(page);
    assert.deepEqual(await axeViolations(page), [], "once the dialogue has ended");
    await page.close();
    // The page, and the web folder's, stay under 512 KB.
    for (const file of [pagePath, path.join(webFolder, "index.html")]) {
      assert.ok(fs.statSync(file).size < 512 * 1024, `${file}: ${fs.statSync(file).size} bytes`);
    }
  });
});

// Settings that a person may have: a dark theme, the system's forced colours, JavaScript off.
// Chromium emulates them in a tab; Firefox is started with them.
const looks = {
  dark: { feature: { name: "prefers-color-scheme", value: "dark" }, query: "(prefers-color-scheme: dark)",
          prefs: { "layout.css.prefers-color-scheme.content-override": 0 } },
  forced: { feature: { name: "forced-colors", value: "active" }, query: "(forced-colors: active)",
            prefs: { "browser.display.document_color_use": 2 } },
};
async function browserWith(prefs) {
  if (browserName === "chromium") return { using: browser, close: async () => {} };
  const using = await launch({ prefs });
  return { using, close: () => using.close() };
}

describe(`the page in ${browserName} with other settings`, { timeout: 120000 }, () => {
  for (const [name, look] of Object.entries(looks)) {
    test(`${name}: the page follows it, the screen keeps its outline, and axe-core finds nothing`,
         async () => {
      const { using, close } = await browserWith(look.prefs);
      try {
        const page = await using.newPage();
        if (browserName === "chromium") {
          // Through the protocol itself: puppeteer does not know forced-colors.
          const session = await page.createCDPSession();
          await session.send("Emulation.setEmulatedMedia", { features: [look.feature] });
        }
        await page.setViewport({ width: 360, height: 900 });
        await page.goto(pageUrl);
        await waitForQuestion(page);
        assert.ok(await page.evaluate((query) => matchMedia(query).matches, look.query),
                  `${look.query} does not hold: the setting did not take`);
        const seen = await page.evaluate(() => {
          const screen = getComputedStyle(document.getElementById("screen"));
          const rgb = (colour) => colour.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number);
          return { border: parseFloat(screen.borderTopWidth), borderColour: rgb(screen.borderTopColor),
                   page: rgb(getComputedStyle(document.body).backgroundColor) };
        });
        assert.ok(seen.border >= 1, `the screen's border is ${seen.border}px`);
        assert.notDeepEqual(seen.borderColour, seen.page, "the outline has the page's colour");
        if (name === "dark") assert.ok(Math.max(...seen.page) < 64, `the page is ${seen.page}`);
        assert.deepEqual(await axeViolations(page), [], "at a number question");
        await typeLine(page, "18.5");
        await waitForQuestion(page, 10);
        await typeLine(page, "1,000");
        await waitForQuestion(page, 40);
        assert.deepEqual(await axeViolations(page), [], "after a slip");
        await answerEach(page, sampleAnswers().slice(1, -1));
        assert.deepEqual(await axeViolations(page), [], "with an estimate");
        await page.click("#stop");
        await waitForEnd(page);
        assert.deepEqual(await axeViolations(page), [], "once the dialogue has ended");
        const shot = path.join(screenshots, `${browserName}-360-${name}.png`);
        await page.screenshot({ path: shot, fullPage: true });
        console.log(`screenshot: ${shot}`);
        await page.close();
      } finally {
        await close();
      }
    });
  }

  test("with JavaScript off, a sentence says the page needs it and no control shows", async () => {
    const { using, close } = await browserWith({ "javascript.enabled": false });
    try {
      const page = await using.newPage();
      if (browserName === "chromium") await page.setJavaScriptEnabled(false);
      await page.goto(pageUrl);
      const shown = await page.evaluate(() => ({
        text: document.body.innerText,
        controls: [...document.querySelectorAll("button, input, label")].filter((e) => e.checkVisibility()).length,
      }));
      assert.match(shown.text, /This page needs JavaScript, which is off in this browser: .*run the console program, vantorel/s);
      assert.equal(shown.controls, 0);
      await page.close();
    } finally {
      await close();
    }
  });
});

// The web folder on a static host, here a server on 127.0.0.1 that this test starts and stops:
// the page installs, its service worker takes control, it opens with the network off, and
// the only thing kept is the folder's own files.
describe(`the web folder served to ${browserName}`, { timeout: 120000 }, () => {
  let server;
  let origin;
  let local;
  const served = [];
  const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                  ".webmanifest": "application/manifest+json", ".png": "image/png" };
  before(async () => {
    assert.ok(fs.existsSync(path.join(webFolder, "index.html")), `no web folder at ${webFolder}`);
    server = http.createServer((request, response) => {
      const name = decodeURIComponent(new URL(request.url, "http://host").pathname).slice(1) || "index.html";
      served.push(name);
      const file = path.join(webFolder, name);
      if (name.includes("..") || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "content-type": types[path.extname(name)] ?? "application/octet-stream" });
      response.end(fs.readFileSync(file));
    });
    await new Promise((resolve) => { server.listen(0, "127.0.0.1", resolve); });
    origin = `http://127.0.0.1:${server.address().port}`;
    local = await launch({ local: true });
  });
  after(async () => {
    await local?.close();
    server?.closeAllConnections();
    await new Promise((resolve) => { server ? server.close(resolve) : resolve(); });
  });

  test("Copy puts the estimate's line on the clipboard", async () => {
    if (browserName === "chromium") {
      await local.defaultBrowserContext().overridePermissions(origin, ["clipboard-read", "clipboard-write",
                                                                      "clipboard-sanitized-write"]);
    }
    const { page } = await open(360, { url: `${origin}/`, using: local });
    await answerEach(page, sampleAnswers().slice(0, -1));
    await page.waitForFunction(() => !document.getElementById("result").hidden, { timeout: 5000 });
    await page.bringToFront();
    await page.evaluate(() => navigator.clipboard.writeText("something else"));
    await page.click("#copy");
    await page.waitForFunction(() => document.getElementById("copied").textContent !== "", { timeout: 5000 });
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
                 "Estimated cost for this loading is: $0.465465");
    await page.close();
  });

  test("it installs, its service worker takes control, it keeps only the folder's files, and it " +
       "opens with the network off", async () => {
    const { page, errors } = await open(360, { url: `${origin}/`, using: local });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    if (browserName === "chromium") {
      const session = await page.createCDPSession();
      const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, []);
      const manifest = await session.send("Page.getAppManifest");
      assert.deepEqual(manifest.errors, []);
      await session.detach();
    }
    await answerEach(page, sampleAnswers());
    await waitForEnd(page);
    const folderUrls = ["", "index.html", "manifest.webmanifest", "sw.js", "icon-192.png", "icon-512.png"]
      .map((file) => `${origin}/${file}`).sort();
    const kept = () => page.evaluate(async () => {
      const cached = {};
      for (const name of await caches.keys()) {
        cached[name] = (await (await caches.open(name)).keys()).map((request) => request.url).sort();
      }
      return {
        cached,
        cookie: document.cookie,
        local: localStorage.length,
        session: sessionStorage.length,
        databases: (await indexedDB.databases()).length,
      };
    });
    const online = await kept();
    assert.deepEqual(Object.values(online.cached), [folderUrls], JSON.stringify(online.cached));
    assert.deepEqual({ ...online, cached: null }, { cached: null, cookie: "", local: 0, session: 0, databases: 0 });
    // The network off: the server is gone, and the page still opens and asks.
    const gone = server;
    server = null;
    gone.closeAllConnections();
    await new Promise((resolve) => { gone.close(resolve); });
    const askedBefore = served.length;
    await page.reload();
    await waitForQuestion(page);
    await typeAll(page, sampleAnswers().slice(0, -1));
    assert.match(await screenText(page), /\$0\.465465\n/);
    assert.equal(served.length, askedBefore);
    assert.deepEqual(await kept(), online);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
