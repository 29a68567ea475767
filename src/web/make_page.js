// Makes the page, one file: page.html with the module's JavaScript glue, the module itself
// (base64, handed to the glue as bytes) and the page's script put in.
//   node make_page.js GLUE.js VERSION OUT.html   (the module is GLUE.wasm beside the glue)
"use strict";
const fs = require("fs");
const path = require("path");

const [glueFile, version, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error("usage: node make_page.js GLUE.js VERSION OUT.html");
  process.exit(2);
}
const read = (file) => fs.readFileSync(file, "utf8");
const parts = {
  GLUE: read(glueFile).trim(),
  MODULE: fs.readFileSync(glueFile.replace(/\.js$/, ".wasm")).toString("base64"),
  SCRIPT: read(path.join(__dirname, "page.js")).trim(),
  VERSION: version,
};
for (const [name, text] of Object.entries(parts)) {
  if (/<\/script/i.test(text)) {
    console.error(`make_page.js: ${name} would end its script element early`);
    process.exit(1);
  }
}
// One pass, so that nothing put in is read for a placeholder again.
const page = read(path.join(__dirname, "page.html")).replace(/@(GLUE|MODULE|SCRIPT|VERSION)@/g,
                                                             (_, name) => parts[name]);
fs.writeFileSync(outFile, page);
