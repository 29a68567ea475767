// The page in a real browser, used as a person uses it: answers typed into the field that has
// the focus, the Y, N and Stop controls, a file of answers chosen or dropped; and what the
// screen then shows, compared with the console program's output.
//   node page.test.mjs BROWSER BROWSER_PATH PAGE CONSOLE_PROGRAM TRANSCRIPTS SCREENSHOTS [PACKAGES]
// BROWSER is chromium or firefox; CONSOLE_PROGRAM is the WebAssembly build's program for node,
// run at a terminal (util-linux's script) for what a console shows. The packages are those
// that npm ci installs in the folder PACKAGES, by default this one; without them the test
// exits 77, which the test harness takes as skipped.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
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
const installed = createRequire(path.join(packages ?? path.dirname(fileURLToPath(import.meta.url)),
                                          "package.json"));
try {
  puppeteer = installed("puppeteer-core");
  axeSource = fs.readFileSync(installed.resolve("axe-core/axe.min.js"), "utf8");
} catch {
  console.log("skipped: needs puppeteer-core and axe-core: npm ci --prefix tests/browser");
  process.exit(77);
}
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
fs.mkdirSync(screenshots, { recursive: true });

// Every host unresolvable, and nothing of the browser's own that goes out by itself.
function launch() {
  if (browserName === "chromium") {
    return puppeteer.launch({
      browser: "chrome",
      executablePath: browserPath,
      headless: true,
      args: [
        // Chromium will not start as root inside its sandbox.
        ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--no-first-run", "--disable-gpu", "--host-resolver-rules=MAP * ~NOTFOUND",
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
      "network.proxy.allow_hijacking_localhost": true,
    },
  });
}

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// A page at a width, with every request it makes recorded.
async function open(width = 1280) {
  const page = await browser.newPage();
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.setViewport({ width, height: 900 });
  await page.goto(pageUrl);
  await waitForQuestion(page);
  return { page, requests, errors };
}

const screenText = (page) => page.$eval("#screen", (screen) => screen.innerText);
const statusText = (page) => page.$eval("#status", (status) => status.textContent);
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
    if (end && /ended/.test(document.getElementById("status").textContent)) return true;
    return shown.length > longer && !field.disabled && asked !== "" &&
      shown.trimEnd().endsWith(asked);
  }, { timeout: 20000 }, longerThan, orEnd);
}

async function waitForEnd(page) {
  await page.waitForFunction(() => /ended/.test(document.getElementById("status").textContent),
                             { timeout: 20000 });
}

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

describe(`the page in ${browserName}`, { timeout: 120000 }, () => {
  test("the sample typed answer by answer, the replies with Y and N, gives the console's output",
       async () => {
    const { page, errors } = await open();
    const firstName = await fieldName(page);
    assert.equal((await screenText(page)).trimEnd().split("\n").at(-1).trimEnd(), firstName);
    const output = await answerEach(page, answersOf("sample_session"), { controls: true });
    await waitForEnd(page);
    assert.equal(output, transcriptStdout("sample_session"));
    assert.match(output, /Estimated cost for this loading is: \$0\.465465\n/);
    assert.equal(await statusText(page), "The dialogue ended.");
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
    await page.click("#stop");
    await waitForEnd(page);
    assert.equal(await statusText(page), "The dialogue ended.");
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
    assert.match(await statusText(page), /ended with a failure/);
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
        const named = `The answers from ${path.basename(file)}:`;
        await chooser.uploadFile(file);
        await page.waitForFunction((start) => {
          const status = document.getElementById("status").textContent;
          return status.startsWith(start) && /ended/.test(status);
        }, { timeout: 20000 }, named);
        assert.equal(await screenText(page), expected.screen, file);
        const outcome = await statusText(page);
        assert.match(outcome, expected.status === 0 ? /the dialogue ended\.$/ : /ended with a failure/,
                     `${file}: ${outcome}`);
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
    assert.equal(await statusText(page), "The answers from load.txt: the dialogue ended.");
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
  test("a module that cannot start: the page says so and why, and leaves the controls off",
       async () => {
    const html = fs.readFileSync(pagePath, "utf8");
    const holder = /(<script id="module" type="application\/octet-stream">)([^<]*)(<\/script>)/;
    const moduleBytes = Buffer.from(html.match(holder)[2], "base64");
    const cases = [
      { name: "WebAssembly removed", error: "ReferenceError",
        init: () => { delete globalThis.WebAssembly; } },
      { name: "the module cut short", error: "CompileError", module: moduleBytes.subarray(0, 4096) },
      { name: "a module that traps as it is instantiated", error: "RuntimeError",
        module: trapsAtStart },
    ];
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "vantorel-page-"));
    try {
      for (const { name, error, init, module } of cases) {
        let url = pageUrl;
        if (module) {
          const file = path.join(scratch, "page.html");
          fs.writeFileSync(file, html.replace(holder, (_, start, __, end) =>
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
          question: document.getElementById("question").textContent,
          enabled: ["answer", "send", "yes", "no", "stop"]
            .filter((id) => !document.getElementById(id).disabled),
          screen: document.getElementById("screen").textContent,
        }));
        assert.match(shown.status, new RegExp(`^The page could not start: .*\\(${error}: .+\\)\\.$`),
                     `${name}: ${shown.status}`);
        assert.notEqual(shown.question, "Starting", name);
        assert.deepEqual(shown.enabled, [], `${name}: controls left on`);
        assert.equal(shown.screen, "", name);
        assert.deepEqual(errors, [], name);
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
  });
});
