// The web game's whole download, gzipped file by file as a server would send it, stays within budget.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { site } = require("./browser.js");

const BUDGET = 1000 * 1000;  // bytes, gzipped

function main() {
  if (!fs.existsSync(path.join(site, "index.html"))) throw new Error(`no web build in ${site}: run scripts/build-web first`);
  let total = 0;
  const lines = [];
  for (const name of fs.readdirSync(site).sort()) {
    const file = path.join(site, name);
    if (!fs.statSync(file).isFile()) throw new Error(`${name}: the site is expected to be flat`);
    const raw = fs.readFileSync(file);
    const packed = zlib.gzipSync(raw, { level: 9 }).length;
    total += packed;
    lines.push(`  ${name.padEnd(16)} ${String(raw.length).padStart(9)} B, gzipped ${String(packed).padStart(8)} B`);
  }
  for (const name of ["index.html", "brakkor.js", "brakkor.wasm", "brakkor.data"]) {
    if (!fs.existsSync(path.join(site, name))) throw new Error(`the site has no ${name}`);
  }
  console.log(lines.join("\n"));
  console.log(`web-size: ${total} B gzipped of ${BUDGET} B allowed`);
  if (total > BUDGET) throw new Error(`the download is ${total - BUDGET} B over budget`);
}

try {
  main();
  console.log("web-size: PASS");
} catch (error) {
  console.error(`web-size: FAIL: ${error.message}`);
  process.exit(1);
}
