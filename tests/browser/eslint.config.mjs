// ESLint's rules for the project's JavaScript: the page's script (a module in a browser), the
// web folder's service worker, the tools that make the page, test it and time it (modules
// under node), and the console programs' addition to emscripten's glue (script code under
// node, in the glue's scope). Run from the top folder:
//   npx --prefix tests/browser eslint -c tests/browser/eslint.config.mjs
// (tools/lint.sh does). Paths here are from the top folder.
import js from "@eslint/js";
import globals from "globals";

export default [
  { ignores: ["**/node_modules/", "build*/", "release/"] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: "error" },
    rules: {
      eqeqeq: "error",
      "no-var": "error",
      "prefer-const": "error",
      "object-shorthand": "error",
      "prefer-arrow-callback": "error",
      "dot-notation": "error",
      "no-implicit-globals": "error",
      "no-shadow": "error",
      "no-use-before-define": ["error", { functions: false }],
      "no-unused-vars": ["error", { caughtErrors: "all", argsIgnorePattern: "^_" }],
      "no-throw-literal": "error",
      "no-promise-executor-return": "error",
      "no-unmodified-loop-condition": "error",
      "no-unreachable-loop": "error",
      "require-atomic-updates": "error",
      curly: ["error", "multi-line"],
    },
  },
  {
    files: ["src/web/page.js"],
    languageOptions: { sourceType: "module", globals: globals.browser },
  },
  {
    files: ["**/*.mjs"],
    languageOptions: { sourceType: "module", globals: globals.node },
  },
  {
    // The page's first script: a classic script, strict in a function of its own.
    files: ["src/web/start.js"],
    languageOptions: { sourceType: "script", globals: globals.browser },
    rules: { strict: ["error", "function"] },
  },
  {
    // The web folder's service worker: a classic script in a worker.
    files: ["src/web/sw.js"],
    languageOptions: { sourceType: "script", globals: globals.serviceworker },
  },
  {
    // The browser tests and the page's benchmarks hand functions to the page, which run there.
    files: ["tests/browser/*.test.mjs", "bench/web/*.mjs"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    // Pasted into the glue by --pre-js: the glue's own names are in scope.
    files: ["src/web/node_console.js"],
    languageOptions: {
      sourceType: "script",
      globals: { ...globals.node, Module: "readonly", ENV: "readonly", FS: "readonly" },
    },
    // Strict in a function of its own: a directive at its top would not be the glue's first
    // statement.
    rules: { strict: ["error", "function"] },
  },
];
