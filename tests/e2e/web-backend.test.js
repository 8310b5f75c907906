// The web game registers with the real backend service: the service runs on another loopback origin
// that allows the page's (a CORS simple POST), the page's backend.json says where it is and who the
// game is, and the game's state soon carries the player id the service gave.
"use strict";
const assert = require("assert");
const crypto = require("crypto");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawn } = require("child_process");
const { repo, openPhone } = require("./browser.js");

// The service from a setting, else the one the default or release build made.
function serviceProgram() {
  if (process.env.BRAKKOR_SERVER_PROGRAM) return process.env.BRAKKOR_SERVER_PROGRAM;
  for (const build of ["build/default", "build/release"]) {
    const candidate = path.join(repo, build, "server/brakkor-server");
    if (fs.existsSync(candidate)) return candidate;
  }
  return null;
}

// Starts the service on a free port; resolves with its tracker URL and a stop function.
function startService(program, origin) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "brakkor-web-backend-"));
  const token = crypto.randomBytes(16).toString("hex");
  const child = spawn(program, ["--listen", "127.0.0.1:0", "--db", `sqlite:${folder}/server.db`,
                                "--cors-origin", origin, "--no-access-log"],
                      { env: { ...process.env, BRAKKOR_ADMIN_TOKEN: token }, stdio: ["ignore", "pipe", "pipe"] });
  const stop = () => {
    child.kill("SIGTERM");
    fs.rmSync(folder, { recursive: true, force: true });
  };
  return new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => { stop(); reject(new Error(`the service did not start: ${text}`)); }, 20000);
    const read = (chunk) => {
      text += chunk;
      const match = /listening on (http:\/\/\S+)/.exec(text);
      if (match) {
        clearTimeout(timer);
        resolve({ url: match[1], token, stop });
      }
    };
    child.stdout.on("data", read);
    child.stderr.on("data", read);
    child.on("exit", (code) => { clearTimeout(timer); reject(new Error(`the service ended (${code}): ${text}`)); });
  });
}

async function main() {
  const program = serviceProgram();
  if (!program) {
    console.log("web-backend: SKIP (no brakkor-server built)");
    return;
  }
  const { server, page, close } = await openPhone();
  const origin = new URL(server.url).origin;
  const service = await startService(program, origin);
  try {
    const gameId = 42;
    const secretKey = crypto.randomBytes(8).toString("hex");
    const made = await fetch(new URL("/admin/games", service.url).href, {
      method: "POST",
      headers: { Authorization: `Bearer ${service.token}`, "Content-Type": "application/json" },
      body: JSON.stringify({ gameId, secretKey }),
    });
    assert.strictEqual(made.status, 201);
    await page.route("**/backend.json", (route) =>
      route.fulfill({ contentType: "application/json", body: JSON.stringify({ url: service.url, gameId, secretKey }) }));
    await page.goto(server.url);
    await page.waitForFunction(() => typeof window.game === "object", null, { timeout: 60000 });
    await page.waitForFunction(() => window.game.state().backend.playerId > 0, null, { timeout: 30000 });
    const backend = await page.evaluate(() => window.game.state().backend);
    assert.strictEqual(backend.status, 5, JSON.stringify(backend));
    console.log(`web-backend: the page initialized as player ${backend.playerId}`);
  } finally {
    service.stop();
    await close();
  }
}

main().then(
  () => console.log("web-backend: PASS"),
  (error) => {
    console.error(`web-backend: FAIL: ${error && error.stack ? error.stack : error}`);
    process.exit(1);
  });
