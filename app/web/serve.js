#!/usr/bin/env node
// Serves a static folder (the built web game) on 127.0.0.1 for playing and for browser tests.
//   node serve.js ROOT [--port N] [--idle-seconds S] [--max-seconds S]
// Port 0 (the default) takes a free port. Prints "serving http://127.0.0.1:PORT/" once listening.
// Stops by itself after S seconds without a request (--idle-seconds) or in all (--max-seconds);
// 0 turns a limit off. Also usable as a module: start({root, port, idleSeconds, maxSeconds}).
// A file with NAME.br or NAME.gz beside it (written by scripts/build-web) is sent in that encoding when
// the request's Accept-Encoding allows it, Brotli first.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
  ".ico": "image/x-icon",
  ".gz": "application/gzip",
};

// Prepared encodings, best first, and the suffix of their files.
const ENCODINGS = [["br", ".br"], ["gzip", ".gz"]];

// The codings an Accept-Encoding header allows: those named with a weight above 0, and through "*"
// those it does not name.
function acceptedEncodings(header) {
  const named = new Map();
  for (const item of String(header || "").split(",")) {
    const [name, ...params] = item.split(";").map((part) => part.trim().toLowerCase());
    if (!name) continue;
    let weight = 1;
    for (const param of params) {
      const match = /^q\s*=\s*([0-9.]+)$/.exec(param);
      if (match) weight = Number(match[1]);
    }
    named.set(name, weight > 0);
  }
  const any = named.get("*") === true;
  return new Set(ENCODINGS.map(([coding]) => coding).filter((coding) =>
    named.has(coding) ? named.get(coding) : any));
}

// Whether a resolved path lies inside the folder.
function inside(base, real) {
  return real === base || real.startsWith(base + path.sep);
}

// The prepared variant to send for a file: done(coding, path, stats) for the first encoding the client
// takes that has a file inside the folder, else done(null).
function chooseVariant(base, file, acceptEncoding, done) {
  const accepted = acceptedEncodings(acceptEncoding);
  const candidates = ENCODINGS.filter(([coding]) => accepted.has(coding));
  const next = (i) => {
    if (i === candidates.length) return done(null);
    const [coding, suffix] = candidates[i];
    fs.realpath(file + suffix, (error, real) => {
      if (error || !inside(base, real)) return next(i + 1);
      fs.stat(real, (statError, info) => {
        if (!statError && info.isFile()) return done(coding, real, info);
        next(i + 1);
      });
    });
  };
  next(0);
}

function notFound(res) {
  res.writeHead(404, { "Content-Type": "text/plain" });
  res.end("not found\n");
}

function start({ root, port = 0, idleSeconds = 0, maxSeconds = 0, quiet = false }) {
  // Real paths on both sides, so that a folder reached through a link still serves.
  const base = fs.realpathSync(path.resolve(root));
  let idleTimer = null;
  let maxTimer = null;
  const server = http.createServer((req, res) => {
    armIdle();
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" });
      res.end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    } catch (e) {
      res.writeHead(400);
      res.end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.resolve(base, "." + name);
    // Nothing outside the folder, whatever the path says.
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(404);
      res.end();
      return;
    }
    fs.realpath(file, (error, real) => {
      // A link inside the folder must not lead out of it either.
      if (error || !inside(base, real)) return notFound(res);
      fs.stat(real, (statError, info) => {
        if (statError || !info.isFile()) return notFound(res);
        // A prepared variant asked for by its own name is sent as it is.
        const original = !ENCODINGS.some(([, suffix]) => real.endsWith(suffix));
        const send = (coding, variant, variantInfo) => {
          const headers = {
            "Content-Type": TYPES[path.extname(real)] || "application/octet-stream",
            "Content-Length": (variantInfo || info).size,
            "Cache-Control": "no-cache",
          };
          // Caches must keep the answers to different Accept-Encoding headers apart.
          if (original) headers["Vary"] = "Accept-Encoding";
          if (coding) headers["Content-Encoding"] = coding;
          res.writeHead(200, headers);
          if (req.method === "HEAD") {
            res.end();
            return;
          }
          fs.createReadStream(variant || real).on("error", () => res.destroy()).pipe(res);
        };
        if (original) chooseVariant(base, real, req.headers["accept-encoding"], send);
        else send(null);
      });
    });
  });
  function stop() {
    clearTimeout(idleTimer);
    clearTimeout(maxTimer);
    server.close();
    server.closeAllConnections();
  }
  function armIdle() {
    if (idleSeconds <= 0) return;
    clearTimeout(idleTimer);
    idleTimer = setTimeout(() => {
      if (!quiet) console.log(`serve: no request for ${idleSeconds} s, stopping`);
      stop();
    }, idleSeconds * 1000);
    idleTimer.unref();
  }
  if (maxSeconds > 0) {
    maxTimer = setTimeout(() => {
      if (!quiet) console.log(`serve: ${maxSeconds} s are up, stopping`);
      stop();
    }, maxSeconds * 1000);
    maxTimer.unref();
  }
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      armIdle();
      const url = `http://127.0.0.1:${server.address().port}/`;
      if (!quiet) console.log(`serving ${url}`);
      resolve({ url, port: server.address().port, stop, server });
    });
  });
}

module.exports = { start, acceptedEncodings };

if (require.main === module) {
  const args = process.argv.slice(2);
  const options = { root: null, port: 0, idleSeconds: 0, maxSeconds: 0 };
  for (let i = 0; i < args.length; ++i) {
    const flag = args[i];
    const number = () => {
      const value = Number(args[++i]);
      if (!Number.isInteger(value) || value < 0) {
        console.error(`serve: ${flag} takes a whole number`);
        process.exit(2);
      }
      return value;
    };
    if (flag === "--port") options.port = number();
    else if (flag === "--idle-seconds") options.idleSeconds = number();
    else if (flag === "--max-seconds") options.maxSeconds = number();
    else if (!options.root && !flag.startsWith("--")) options.root = flag;
    else {
      console.error(`serve: unknown argument ${flag}`);
      process.exit(2);
    }
  }
  if (!options.root || !fs.existsSync(options.root)) {
    console.error("usage: serve.js ROOT [--port N] [--idle-seconds S] [--max-seconds S]");
    process.exit(2);
  }
  start(options).catch((error) => {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  });
  process.on("SIGINT", () => process.exit(0));
  process.on("SIGTERM", () => process.exit(0));
}
