// Times "Answers from a file" in a headless browser: a file of PASSES estimates (the sample's
// answers, each pass but the last answered y to "Again?") is chosen, and the time runs from the
// file control's change to the frame after the page says that the file ended the dialogue,
// with the screen filled. RUNS fresh tabs; prints one time in milliseconds a line, and checks
// that the screen shows every estimate.
//   node file_passes.mjs chromium|firefox BROWSER FILE PAGE RUNS PACKAGES
// FILE: the answers (make it with answers_file.sh); PACKAGES: where npm ci installed
// puppeteer-core (tests/browser).
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";

const [kind, executable, file, page, runs, packages] = process.argv.slice(2);
if (!packages || !["chromium", "firefox"].includes(kind)) {
  console.error("usage: node file_passes.mjs chromium|firefox BROWSER FILE PAGE RUNS PACKAGES");
  process.exit(2);
}
const puppeteer = createRequire(path.join(path.resolve(packages), "package.json"))("puppeteer-core");
const browser = await puppeteer.launch(kind === "chromium" ? {
  browser: "chrome",
  executablePath: executable,
  headless: true,
  args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-gpu"],
} : { browser: "firefox", executablePath: executable, headless: true });
const passes = (fs.readFileSync(file, "utf8").match(/^y$/gm)?.length ?? 0) + 1;
// Set up before the page's own script, so that the moments are the page's own.
const watch = () => {
  document.addEventListener("change", () => { window.chosenAt = performance.now(); }, true);
  new MutationObserver(() => {
    const status = document.getElementById("status");
    const again = document.getElementById("again");
    if (window.chosenAt === undefined || window.doneAt !== undefined || !status || !again ||
        again.hidden || !/ended the dialogue/.test(status.textContent)) return;
    window.doneAt = -1;
    requestAnimationFrame(() => { window.doneAt = performance.now(); });
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
};
try {
  for (let i = 0; i < Number(runs); ++i) {
    const tab = await browser.newPage();
    await tab.evaluateOnNewDocument(watch);
    await tab.goto(pathToFileURL(path.resolve(page)).href);
    await tab.waitForFunction(() => document.getElementById("answer").disabled === false, { timeout: 20000 });
    await (await tab.$("#file")).uploadFile(path.resolve(file));
    await tab.waitForFunction(() => window.doneAt > 0, { timeout: 600000, polling: 50 });
    const { took, estimates } = await tab.evaluate(() => ({
      took: window.doneAt - window.chosenAt,
      estimates: document.getElementById("screen").textContent.match(/Estimated cost/g)?.length ?? 0,
    }));
    if (estimates !== passes) throw new Error(`the screen shows ${estimates} estimates of ${passes}`);
    console.log(took.toFixed(1));
    await tab.close();
  }
} finally {
  await browser.close();
}
