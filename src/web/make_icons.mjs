// Makes the web folder's icons, icon-192.png and icon-512.png beside this file, from icon.svg
// in headless Chromium; they are kept in the sources, so that a build needs no browser for them.
//   node src/web/make_icons.mjs CHROMIUM PACKAGES   (PACKAGES: where npm ci installed
//   puppeteer-core, tests/browser)
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const [chromium, packages] = process.argv.slice(2);
if (!packages) {
  console.error("usage: node make_icons.mjs CHROMIUM PACKAGES");
  process.exit(2);
}
const puppeteer = createRequire(path.join(path.resolve(packages), "package.json"))("puppeteer-core");
const browser = await puppeteer.launch({
  browser: "chrome", executablePath: chromium, headless: true,
  args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--disable-gpu"],
});
try {
  const svg = fs.readFileSync(path.join(here, "icon.svg"), "utf8");
  for (const size of [192, 512]) {
    const page = await browser.newPage();
    await page.setViewport({ width: size, height: size });
    await page.setContent(`<style>html,body{margin:0}svg{display:block;width:${size}px;height:${size}px}</style>${svg}`);
    await page.screenshot({ path: path.join(here, `icon-${size}.png`), omitBackground: false });
    await page.close();
  }
} finally {
  await browser.close();
}
