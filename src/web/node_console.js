// Linked into the programs that node runs as console programs: the environment is node's, and
// whether each standard stream is a terminal is node's answer for its descriptor, where the
// runtime would call every one a terminal.
//
// Script code, not a module: --pre-js pastes it into emscripten's glue, whose names (Module,
// ENV, FS) it uses. It is strict in a function of its own, as a directive at its top would not
// be the first statement of the glue. This emscripten's optimizer drops the directive from an
// optimized build's glue (a Release build's vantorel.js has none): there it runs as sloppy
// code, written as strict code, which ESLint checks it to be.
(() => {
  "use strict";
  Module.preRun = [() => {
    if (typeof ENV !== "undefined") Object.assign(ENV, process.env);
  }];
  Module.onRuntimeInitialized = () => {
    const tty = require("node:tty");
    for (let fd = 0; fd < 3; ++fd) FS.streams[fd].tty = tty.isatty(fd);
  };
})();
