// Makes the page, one file: page.html with the module's bytes (base64, handed to the glue as
// bytes) and one module script, made of emscripten's glue and the page's script put in.
//   node make_page.mjs GLUE.js VERSION OUT.html   (the module is GLUE.wasm beside the glue)
// The glue is an ES module whose default export is the module's factory, and page.js imports
// it by the glue's file name. A page of one file has nothing to import from, so the two are
// joined here as a bundler would join them: the glue in a function of its own that returns
// what it exports, bound to the name that page.js imports it under, then page.js without the
// import. Nothing of either becomes a global.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const [glueFile, version, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error("usage: node make_page.mjs GLUE.js VERSION OUT.html");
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
  VERSION: version,
};
for (const [name, text] of Object.entries(parts)) {
  if (/<\/script/i.test(text)) fail(`${name} would end its script element early`);
}
// One pass, so that nothing put in is read for a placeholder again.
const page = read(path.join(here, "page.html")).replace(/@(MODULE|SCRIPT|VERSION)@/g,
                                                        (_, name) => parts[name]);
fs.writeFileSync(outFile, page);
