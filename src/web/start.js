// Runs as soon as the module's bytes are parsed, before the rest of the page: decodes them from
// their base64 and starts compiling the module, while the browser goes on with the page. The
// compiling is kept on the holder of the bytes, where page.js takes it. In a browser without
// WebAssembly, or one whose policy does not let it compile, it rejects, and page.js says so.
(() => {
  "use strict";
  const holder = document.getElementById("module");
  holder.compiled = (async () => {
    const text = holder.textContent.trim();
    let bytes;
    if (typeof Uint8Array.fromBase64 === "function") {
      bytes = Uint8Array.fromBase64(text);
    } else {
      // A plain loop is many times faster here than Uint8Array.from with a function.
      const binary = atob(text);
      bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    }
    return WebAssembly.compile(bytes);
  })();
  holder.compiled.catch(() => {});
})();
