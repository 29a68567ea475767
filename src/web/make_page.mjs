// Makes the page, one file: page.html with the module's bytes (base64, which start.js, the
// script right after them, decodes and starts compiling) and one module script, made of
// emscripten's glue and the page's script put in; and,
// given a FOLDER, the web folder for a static host: the same page as index.html with its
// manifest, its icons and its service worker, which keeps the folder's own files for offline.
//   node make_page.mjs GLUE.js VERSION OUT.html [FOLDER]   (the module is GLUE.wasm beside
//   the glue)
// The glue is an ES module whose default export is the module's factory, and page.js imports
// it by the glue's file name. A page of one file has nothing to import from, so the two are
// joined here as a bundler would join them: the glue in a function of its own that returns
// what it exports, bound to the name that page.js imports it under, then page.js without the
// import. Nothing of either becomes a global.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const [glueFile, version, outFile, folder] = process.argv.slice(2);
if (!outFile) {
  console.error("usage: node make_page.mjs GLUE.js VERSION OUT.html [FOLDER]");
  process.exit(2);
}
function fail(message) {
  console.error(`make_page.mjs: ${message}`);
  process.exit(1);
}
const read = (file) => fs.readFileSync(file, "utf8");

// The one match of the pattern in the text, or a failure that names what was looked for.
function only(text, pattern, what) {
  const found = [...text.matchAll(pattern)];
  if (found.length !== 1) fail(`${found.length} ${what}, where one was expected`);
  return found[0];
}

const glue = read(glueFile).trim();
const exported = only(glue, /^export default (\w+);$/gm, "default exports in the glue");
const script = read(path.join(here, "page.js")).trim();
const specifier = `./${path.basename(glueFile)}`;
const imported = only(script, /^import (\w+) from "([^"]+)";$/gm, "imports in page.js");
if (imported[2] !== specifier) fail(`page.js imports "${imported[2]}", not "${specifier}"`);

const joined = [
  `const ${imported[1]} = (() => {`,
  glue.replace(exported[0], `return ${exported[1]};`),
  "})();",
  script.replace(imported[0], ""),
].join("\n");
const parts = {
  MODULE: fs.readFileSync(glueFile.replace(/\.js$/, ".wasm")).toString("base64"),
  SCRIPT: joined,
  START: read(path.join(here, "start.js")).trim(),
  VERSION: version,
  HEAD: "",
  POLICY: "",
};
for (const [name, text] of Object.entries(parts)) {
  if (/<\/script/i.test(text)) fail(`${name} would end its script element early`);
}
// One pass, so that nothing put in is read for a placeholder again.
const html = read(path.join(here, "page.html"));
const pageOf = (put) => html.replace(/@(MODULE|SCRIPT|START|VERSION|HEAD|POLICY)@/g, (_, name) => put[name]);
fs.writeFileSync(outFile, pageOf(parts));

if (folder) {
  // The folder's page names its manifest and icon, and may register its service worker and
  // load those files from its own folder; it still connects nowhere else.
  const icons = ["icon-192.png", "icon-512.png"];
  const files = ["index.html", "manifest.webmanifest", "sw.js", ...icons];
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  const index = pageOf({
    ...parts,
    HEAD: '<link rel="manifest" href="manifest.webmanifest">\n' +
      '<link rel="icon" href="icon-192.png" sizes="192x192">\n' +
      '<meta name="theme-color" content="#161616">\n',
    POLICY: "; manifest-src 'self'; worker-src 'self'; img-src 'self'",
  });
  fs.writeFileSync(path.join(folder, "index.html"), index);
  for (const icon of icons) fs.copyFileSync(path.join(here, icon), path.join(folder, icon));
  fs.writeFileSync(path.join(folder, "manifest.webmanifest"), `${JSON.stringify({
    name: "Vantorel",
    short_name: "Vantorel",
    description: "What one round of hand-loaded ammunition costs",
    id: "./",
    start_url: "./",
    scope: "./",
    display: "standalone",
    background_color: "#fafafa",
    theme_color: "#161616",
    icons: icons.map((icon) => ({ src: icon, sizes: icon.replace(/\D+(\d+)\D+/, "$1x$1"),
                                  type: "image/png", purpose: "any" })),
  }, null, 2)}\n`);
  // The cache is named after the version and what the folder holds, so that a new page
  // replaces the old one's cache whole.
  const digest = crypto.createHash("sha256");
  for (const file of files.filter((f) => f !== "sw.js")) digest.update(fs.readFileSync(path.join(folder, file)));
  const worker = read(path.join(here, "sw.js"))
    .replace("@CACHE@", `vantorel-${version}-${digest.digest("hex").slice(0, 12)}`)
    .replace('"@FILES@"', JSON.stringify(["./", ...files]).slice(1, -1));
  fs.writeFileSync(path.join(folder, "sw.js"), worker);
}
