#!/usr/bin/env node
// Runs the Khronos glTF validator over every mesh file the game ships (assets/meshes/*.glb), or over
// the files given, and fails when it reports an error or a warning in any of them. scripts/setup
// installs the validator into tools/validator/; scripts/test runs this.
//
//   node tools/validate_meshes.mjs [FILE.glb ...]

import { readFileSync, readdirSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";

const require = createRequire(new URL("./validator/package.json", import.meta.url));
const validator = require("gltf-validator");

const folder = "assets/meshes";
const files = process.argv.length > 2
  ? process.argv.slice(2)
  : readdirSync(folder).filter((name) => name.endsWith(".glb")).sort().map((name) => join(folder, name));

let failed = 0;
for (const file of files) {
  const report = await validator.validateBytes(new Uint8Array(readFileSync(file)), {
    // A file must stand alone: nothing it refers to outside itself is read.
    externalResourceFunction: (uri) => Promise.reject(new Error(`${uri} lies outside the file`)),
  });
  const { numErrors, numWarnings, messages } = report.issues;
  for (const m of messages.filter((m) => m.severity <= 1)) {
    console.log(`${file}: ${m.pointer ?? ""}: ${m.code}: ${m.message}`);
  }
  console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings`);
  failed += numErrors + numWarnings > 0 ? 1 : 0;
}
console.log(`${files.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
