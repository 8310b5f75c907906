// The web game registers with the real backend service: the service runs on another loopback origin
// that allows the page's (a CORS simple POST), the page's backend.json says where it is and who the
// game is, and the game's state soon carries the player id the service gave. Then the first level is
// played to its end (the player only taps to start), its reward claimed with a tap, and the service's
// store holds the game's start and that level's progress step, and a session once the page is hidden.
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

    const state = () => page.evaluate(() => window.game.state());
    const until = async (what, check, seconds) => {
      const end = Date.now() + seconds * 1000;
      for (;;) {
        const value = await check();
        if (value) return value;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(await state())}`);
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    };
    const stored = async () => {
      const answer = await fetch(new URL(`/admin/games/${gameId}/players/${backend.playerId}`, service.url).href,
                                 { headers: { Authorization: `Bearer ${service.token}` } });
      assert.strictEqual(answer.status, 200);
      return answer.json();
    };
    await until("Tap To Start", async () => {
      const s = await state();
      return s.texts.includes("Tap To Start") && !s.wavesStarted && !s.transition;
    }, 30);
    await page.touchscreen.tap(195, 640);
    await until("the waves to start", async () => (await state()).wavesStarted, 10);
    // Nobody punches: the enemies reach the player until the level is over either way.
    const claim = await until("the reward to claim", async () => (await state()).claim, 240);
    await page.touchscreen.tap(claim.x, claim.y);
    const progress = await until("the level's progress step in the service", async () => {
      const steps = (await stored()).progress;
      return steps.some((step) => step.stepName === "L001") ? steps : null;
    }, 30);
    const names = progress.map((step) => `${step.stepName}:${step.stepCount}:${step.status}`);
    assert.strictEqual(progress.filter((step) => step.stepName === "GameStart").length, 1, names.join(" "));
    const level = progress.find((step) => step.stepName === "L001");
    assert.strictEqual(level.stepCount, 1);
    assert.ok(level.stepDuration > 0, JSON.stringify(level));
    console.log(`web-backend: the service stored ${names.join(" ")} (L001 took ${level.stepDuration} s)`);

    // The page hidden is the game paused: the time played goes to the service as a session entry.
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      Object.defineProperty(document, "hidden", { value: true, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    const sessions = await until("a session entry in the service", async () => {
      const list = (await stored()).sessions;
      return list.length > 0 ? list : null;
    }, 30);
    console.log(`web-backend: the service stored sessions of ${sessions.map((s) => s.duration).join(", ")} s`);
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
