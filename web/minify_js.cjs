// Shrinks the page's script (the compiler's runtime with web/page.js inside it) in place, with Debian's
// terser: the compiler only strips its white space. Its top-level names are renamed too, which is safe
// because the page reaches the game through `Module` alone (kept by name) and the runtime finds its own
// functions by name only as properties of `Module`.
//
// usage: node web/minify_js.cjs FILE      (NODE_PATH=/usr/share/nodejs, where Debian keeps terser)
'use strict';
const fs = require('fs');
const { minify } = require('terser');

const [file] = process.argv.slice(2);
if (!file) {
  console.error('usage: node web/minify_js.cjs FILE');
  process.exit(2);
}
minify(fs.readFileSync(file, 'utf8'), {
  toplevel: true,
  mangle: { reserved: ['Module'] },
  compress: { passes: 2 },
})
  .then((result) => {
    const partial = `${file}.minifying`;
    fs.writeFileSync(partial, result.code);
    fs.renameSync(partial, file);
  })
  .catch((error) => {
    console.error(`web/minify_js.cjs: ${file}: ${error.message || error}`);
    process.exit(1);
  });
