// Linked into the programs that node runs as console programs: the environment is node's, and
// whether each standard stream is a terminal is node's answer for its descriptor, where the
// runtime would call every one a terminal.
Module["preRun"] = [function () {
  if (typeof ENV != "undefined") Object.assign(ENV, process.env);
}];
Module["onRuntimeInitialized"] = function () {
  var tty = require("tty");
  for (var fd = 0; fd < 3; ++fd) FS.streams[fd].tty = tty.isatty(fd);
};
