#!/usr/bin/env node
// Serves a static folder (the built web game) on 127.0.0.1 for playing and for browser tests.
//   node serve.js ROOT [--port N] [--idle-seconds S] [--max-seconds S]
// Port 0 (the default) takes a free port. Prints "serving http://127.0.0.1:PORT/" once listening.
// Stops by itself after S seconds without a request (--idle-seconds) or in all (--max-seconds);
// 0 turns a limit off. Also usable as a module: start({root, port, idleSeconds, maxSeconds}).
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
};

function start({ root, port = 0, idleSeconds = 0, maxSeconds = 0, quiet = false }) {
  const base = path.resolve(root);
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
    fs.stat(file, (error, info) => {
      if (error || !info.isFile()) {
        res.writeHead(404, { "Content-Type": "text/plain" });
        res.end("not found\n");
        return;
      }
      res.writeHead(200, {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Content-Length": info.size,
        "Cache-Control": "no-cache",
      });
      if (req.method === "HEAD") {
        res.end();
        return;
      }
      fs.createReadStream(file).pipe(res);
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

module.exports = { start };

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
