// Times the page's start in headless Chromium: from the start of navigation to the moment the
// screen shows the first prompt and the field is named after it, for RUNS fresh tabs of one
// browser. Prints one time in milliseconds a line.
//   node first_prompt.mjs CHROMIUM PAGE RUNS PACKAGES
// PACKAGES: the folder where npm ci installed puppeteer-core (tests/browser).
import path from "node:path";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";

const [chromium, page, runs, packages] = process.argv.slice(2);
if (!packages) {
  console.error("usage: node first_prompt.mjs CHROMIUM PAGE RUNS PACKAGES");
  process.exit(2);
}
const puppeteer = createRequire(path.join(path.resolve(packages), "package.json"))("puppeteer-core");
const browser = await puppeteer.launch({
  browser: "chrome",
  executablePath: chromium,
  headless: true,
  args: [
    ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-gpu",
  ],
});
// Watches from before the page's own script runs, so that the moment is the page's, not the
// next poll's.
const watch = () => {
  new MutationObserver((changes, observer) => {
    const screen = document.getElementById("screen");
    const asked = document.getElementById("question");
    if (!screen || !asked || asked.textContent === "Starting" || asked.textContent === "") return;
    if (!screen.textContent.trimEnd().endsWith(asked.textContent)) return;
    window.firstPrompt = performance.now();
    observer.disconnect();
  }).observe(document, { subtree: true, childList: true, characterData: true });
};
try {
  for (let i = 0; i < Number(runs); ++i) {
    const tab = await browser.newPage();
    await tab.evaluateOnNewDocument(watch);
    await tab.goto(pathToFileURL(path.resolve(page)).href);
    await tab.waitForFunction(() => window.firstPrompt !== undefined, { timeout: 20000 });
    console.log((await tab.evaluate(() => window.firstPrompt)).toFixed(1));
    await tab.close();
  }
} finally {
  await browser.close();
}
