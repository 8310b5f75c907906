// The web game's whole download stays within budget: what a browser that takes gzip receives, the
// gzip forms scripts/build-web prepared beside each file. Each prepared form (gzip, and Brotli where
// built) must be the file itself, not a stale copy.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { site } = require("./browser.js");

const BUDGET = 500 * 1000;  // bytes, gzipped
const PREPARED = [[".gz", zlib.gunzipSync], [".br", zlib.brotliDecompressSync]];

function main() {
  if (!fs.existsSync(path.join(site, "index.html"))) throw new Error(`no web build in ${site}: run scripts/build-web first`);
  const names = fs.readdirSync(site).sort();
  const originals = names.filter((name) => !PREPARED.some(([suffix]) => name.endsWith(suffix)));
  for (const name of ["index.html", "brakkor.js", "brakkor.wasm", "brakkor.data"]) {
    if (!originals.includes(name)) throw new Error(`the site has no ${name}`);
  }
  for (const name of names) {
    const [suffix] = PREPARED.find(([s]) => name.endsWith(s)) || [];
    if (suffix && !originals.includes(name.slice(0, -suffix.length))) throw new Error(`${name} has no original beside it`);
  }
  let total = 0;
  let brotli = 0;
  const lines = [];
  for (const name of originals) {
    const file = path.join(site, name);
    if (!fs.statSync(file).isFile()) throw new Error(`${name}: the site is expected to be flat`);
    const raw = fs.readFileSync(file);
    const sizes = {};
    for (const [suffix, unpack] of PREPARED) {
      if (!fs.existsSync(file + suffix)) continue;
      const packed = fs.readFileSync(file + suffix);
      if (!unpack(packed).equals(raw)) throw new Error(`${name}${suffix} is not ${name} compressed`);
      sizes[suffix] = packed.length;
    }
    if (sizes[".gz"] === undefined) throw new Error(`${name} has no ${name}.gz beside it`);
    total += sizes[".gz"];
    brotli += sizes[".br"] ?? sizes[".gz"];
    const br = sizes[".br"] === undefined ? "" : `, Brotli ${String(sizes[".br"]).padStart(8)} B`;
    lines.push(`  ${name.padEnd(16)} ${String(raw.length).padStart(9)} B, gzipped ${String(sizes[".gz"]).padStart(8)} B${br}`);
  }
  console.log(lines.join("\n"));
  console.log(`web-size: ${total} B gzipped of ${BUDGET} B allowed (${brotli} B where Brotli is taken)`);
  if (total > BUDGET) throw new Error(`the download is ${total - BUDGET} B over budget`);
}

try {
  main();
  console.log("web-size: PASS");
} catch (error) {
  console.error(`web-size: FAIL: ${error.message}`);
  process.exit(1);
}
