// The local server (app/web/serve.js) sends a file's prepared gzip or Brotli form when the request's
// Accept-Encoding allows it, with the original's type and Vary, and nothing outside its folder.
"use strict";
const assert = require("assert");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { start } = require("../../app/web/serve.js");

function get(url, { method = "GET", headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request(url, { method, headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on("error", reject);
    req.end();
  });
}

function decode(coding, body) {
  if (coding === "br") return zlib.brotliDecompressSync(body);
  if (coding === "gzip") return zlib.gunzipSync(body);
  return body;
}

// A site with both prepared forms of the game's files, and one file with none.
function makeSite(dir) {
  const files = {
    "index.html": "<!doctype html><title>t</title>" + "<p>page</p>".repeat(50),
    "brakkor.js": "console.log('game');".repeat(100),
    "brakkor.wasm": Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(3000, 7)]),
    "brakkor.data": Buffer.alloc(2000, 3),
  };
  for (const [name, content] of Object.entries(files)) {
    const raw = Buffer.from(content);
    fs.writeFileSync(path.join(dir, name), raw);
    fs.writeFileSync(path.join(dir, name + ".gz"), zlib.gzipSync(raw, { level: 9 }));
    fs.writeFileSync(path.join(dir, name + ".br"), zlib.brotliCompressSync(raw));
  }
  fs.writeFileSync(path.join(dir, "plain.json"), "{\"only\": \"uncompressed\"}");
  fs.writeFileSync(path.join(dir, "gzonly.js"), "let onlyGzip = 1;".repeat(40));
  fs.writeFileSync(path.join(dir, "gzonly.js.gz"), zlib.gzipSync(fs.readFileSync(path.join(dir, "gzonly.js"))));
  return files;
}

const TYPES = {
  "index.html": "text/html; charset=utf-8",
  "brakkor.js": "text/javascript; charset=utf-8",
  "brakkor.wasm": "application/wasm",
  "brakkor.data": "application/octet-stream",
};

// Accept-Encoding header -> the coding the server must answer with.
const ENCODING_CASES = [
  ["gzip, deflate, br", "br"],
  ["gzip, deflate, br, zstd", "br"],
  ["gzip", "gzip"],
  ["br;q=0, gzip", "gzip"],
  ["gzip;q=0.5, br;q=0.001", "br"],
  ["*", "br"],
  ["*;q=0.2, br;q=0", "gzip"],
  ["gzip;q=0, br;q=0", null],
  ["identity", null],
  ["deflate", null],
  [undefined, null],
];

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "brakkor-serve-"));
  const outside = fs.mkdtempSync(path.join(os.tmpdir(), "brakkor-outside-"));
  const server = await start({ root: dir, quiet: true });
  try {
    const files = makeSite(dir);
    fs.writeFileSync(path.join(outside, "secret.txt"), "secret");
    fs.symlinkSync(path.join(outside, "secret.txt"), path.join(dir, "link.txt"));
    // A prepared form that leads out of the folder is not sent either.
    fs.writeFileSync(path.join(outside, "x.js.br"), "not from the site");
    fs.writeFileSync(path.join(dir, "x.js"), "let x = 1;");
    fs.symlinkSync(path.join(outside, "x.js.br"), path.join(dir, "x.js.br"));

    let checked = 0;
    for (const [name, content] of Object.entries(files)) {
      for (const [accept, coding] of ENCODING_CASES) {
        const what = `${name} with Accept-Encoding ${JSON.stringify(accept)}`;
        const headers = accept === undefined ? {} : { "Accept-Encoding": accept };
        const res = await get(new URL(name, server.url), { headers });
        assert.strictEqual(res.status, 200, what);
        assert.strictEqual(res.headers["content-encoding"], coding || undefined, what);
        assert.strictEqual(res.headers["content-type"], TYPES[name], what);
        assert.strictEqual(res.headers["vary"], "Accept-Encoding", what);
        assert.strictEqual(Number(res.headers["content-length"]), res.body.length, what);
        assert.ok(decode(coding, res.body).equals(Buffer.from(content)), `${what}: the body`);
        const head = await get(new URL(name, server.url), { method: "HEAD", headers });
        assert.strictEqual(head.headers["content-encoding"], coding || undefined, `HEAD ${what}`);
        assert.strictEqual(head.headers["content-length"], res.headers["content-length"], `HEAD ${what}`);
        assert.strictEqual(head.body.length, 0, `HEAD ${what}`);
        ++checked;
      }
    }

    // Path, Accept-Encoding -> status, coding, type.
    const cases = [
      ["/", "gzip", 200, "gzip", "text/html; charset=utf-8"],
      ["/plain.json", "gzip, br", 200, undefined, "application/json"],
      ["/gzonly.js", "gzip, br", 200, "gzip", "text/javascript; charset=utf-8"],
      ["/gzonly.js", "br", 200, undefined, "text/javascript; charset=utf-8"],
      ["/brakkor.wasm.gz", "gzip, br", 200, undefined, "application/gzip"],
      ["/link.txt", "", 404],
      ["/x.js", "br", 200, undefined, "text/javascript; charset=utf-8"],
      ["/../" + path.basename(outside) + "/secret.txt", "", 404],
      ["/..%2f" + path.basename(outside) + "%2fsecret.txt", "", 404],
      ["/missing.js", "gzip", 404],
    ];
    for (const [name, accept, status, coding, type] of cases) {
      const res = await get(server.url.replace(/\/$/, "") + name, { headers: { "Accept-Encoding": accept } });
      assert.strictEqual(res.status, status, name);
      if (status !== 200) continue;
      assert.strictEqual(res.headers["content-encoding"], coding, name);
      assert.strictEqual(res.headers["content-type"], type, name);
      ++checked;
    }
    assert.strictEqual((await get(new URL("x.js", server.url), { headers: { "Accept-Encoding": "br" } })).body.toString(),
                       "let x = 1;");
    console.log(`web-serve: ${checked} answers with the expected encoding, type and body`);
  } finally {
    server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(outside, { recursive: true, force: true });
  }
}

main().then(
  () => console.log("web-serve: PASS"),
  (error) => {
    console.error(`web-serve: FAIL: ${error.stack || error}`);
    process.exit(1);
  });
