// The studio's dashboard in Chromium against a real brakkor-server on loopback with a few stored reports:
// it opens with the token, shows the stored counts and the level funnel with no console error, keeps the
// token out of the address and the persistent storage, refuses a wrong token, and an edit through its
// forms changes what the next initialize answers.
//   node dashboard.test.js            (BRAKKOR_SERVER: the binary, default build/default/server/brakkor-server;
//                                      BRAKKOR_DASHBOARD_SHOT: where to write a screenshot)
"use strict";
const assert = require("assert");
const crypto = require("crypto");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawn } = require("child_process");
const { chromium } = require("playwright-core");
const { repo, chromiumPath } = require("./browser.js");

const GAME = 42;
const SECRET = "dashboard-test-secret";

function serverPath() {
  if (process.env.BRAKKOR_SERVER) return process.env.BRAKKOR_SERVER;
  for (const preset of ["default", "release", "asan"]) {
    const candidate = path.join(repo, "build", preset, "server", "brakkor-server");
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error("no brakkor-server: build it with cmake --build --preset default --target brakkor-server");
}

// The service on a free loopback port with a fresh database; it is stopped after `maxSeconds` whatever happens.
function startService(token, maxSeconds = 240) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "brakkor-dashboard-"));
  const child = spawn(serverPath(), ["--listen", "127.0.0.1:0", "--db", `sqlite:${dir}/server.db`, "--rate-limit", "0"],
                      { env: { ...process.env, BRAKKOR_ADMIN_TOKEN: token }, stdio: ["ignore", "pipe", "pipe"] });
  let log = "";
  const limit = setTimeout(() => child.kill("SIGTERM"), maxSeconds * 1000);
  limit.unref();
  const stop = () => {
    clearTimeout(limit);
    if (child.exitCode === null) child.kill("SIGTERM");
    fs.rmSync(dir, { recursive: true, force: true });
  };
  const ready = new Promise((resolve, reject) => {
    const onData = (chunk) => {
      log += chunk;
      const m = /listening on http:\/\/127\.0\.0\.1:(\d+)/.exec(log);
      if (m) resolve(`http://127.0.0.1:${m[1]}`);
    };
    child.stdout.on("data", onData);
    child.stderr.on("data", (chunk) => { log += chunk; });
    child.on("exit", (code) => reject(new Error(`brakkor-server exited with ${code}:\n${log}`)));
    setTimeout(() => reject(new Error(`brakkor-server did not listen:\n${log}`)), 30000).unref();
  });
  return { ready, stop, log: () => log };
}

async function admin(base, token, method, route, body) {
  const res = await fetch(base + route, { method, headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
                                          body: body === undefined ? undefined : JSON.stringify(body) });
  const json = await res.json();
  assert.ok(res.ok, `${method} ${route}: ${res.status} ${JSON.stringify(json)}`);
  return json;
}

async function tracker(base, endpoint, fields) {
  const form = new URLSearchParams({ clientApiVersion: "1.2", secretKey: SECRET, gameId: String(GAME), ...fields });
  const res = await fetch(`${base}/tracker${endpoint}`, { method: "POST", body: form.toString(),
                                                          headers: { "Content-Type": "application/x-www-form-urlencoded" } });
  const json = await res.json();
  assert.strictEqual(res.status, 200, `${endpoint}: ${JSON.stringify(json)}`);
  assert.strictEqual(json.ServerReturnCode, 0, `${endpoint}: ${JSON.stringify(json)}`);
  return json;
}

const initialize = (base, deviceId) => tracker(base, "/initialize", {
  platform: "2", environment: "3", deviceId, userAge: "0", lang: "English", deviceModel: "Pixel 7",
  deviceOs: "Android 14", clientVersion: "1.0" });

// What the game sends after a few levels: three players; A wins levels 1 and 2 (losing 2 once), B loses
// level 1 once and then wins it, C loses level 1.
async function storeReports(base) {
  const step = (stepName, stepCount, stepDuration, status) => ({ stepName, stepCount, stepDuration, status });
  const plays = {
    a: [step("GameStart", 1, 3, 1), step("L001", 1, 30, 1), step("L002", 1, 50, 0), step("L002", 1, 40, 1)],
    b: [step("GameStart", 1, 2, 1), step("L001", 1, 20, 0), step("L001", 1, 25, 1)],
    c: [step("GameStart", 1, 4, 1), step("L001", 1, 60, 0)],
  };
  const sessions = { a: [120, 300], b: [45], c: [80] };
  for (const device of Object.keys(plays)) {
    const { playerId } = await initialize(base, `device-${device}`);
    await tracker(base, "/updatePlayerProgress", { playerId: String(playerId), progress: JSON.stringify(plays[device]) });
    const list = sessions[device].map((d, i) => ({ k: `${playerId}_${1700000000 + i}`, d, i: "{}" }));
    await tracker(base, "/updateSessionData", { playerId: String(playerId), sessionData: JSON.stringify({ impressionDataList: list }) });
    if (device === "a") {
      await tracker(base, "/payment", { playerId: String(playerId), isSubscription: "0", receipt: "test:order-1",
                                        price: "4.99", currency: "EUR", userInitiated: "1" });
    }
  }
}

async function main() {
  const token = crypto.randomBytes(24).toString("hex");
  const service = startService(token);
  let browser;
  try {
    const base = await service.ready;
    await admin(base, token, "POST", "/admin/games", { gameId: GAME, secretKey: SECRET });
    await admin(base, token, "PUT", `/admin/games/${GAME}/abtests/3`,
                { active: true, groups: [{ group: 0, weight: 1 }, { group: 1, weight: 1 }] });
    await storeReports(base);

    browser = await chromium.launch({
      executablePath: chromiumPath(), headless: true,
      args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic", "--no-first-run"],
    });
    const context = await browser.newContext({ viewport: { width: 1440, height: 1000 } });
    const page = await context.newPage();
    const errors = [];
    const requests = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
    page.on("request", (r) => requests.push(r.url()));

    // A wrong token is refused and the form stays.
    await page.goto(`${base}/admin/dashboard`);
    await page.fill("#token", "not-the-token-at-all");
    await page.click("#token-form button[type=submit]");
    await page.waitForFunction(() => document.getElementById("sign-in-error").textContent.length > 0);
    assert.ok(await page.isVisible("#token"), "the sign-in form stays after a wrong token");
    assert.ok(await page.isHidden("#board"));
    errors.length = 0;  // the browser reports the refused request (401) as a console error

    await page.fill("#token", token);
    await page.click("#token-form button[type=submit]");
    await page.waitForSelector(`body[data-loaded="${GAME}"]`, { timeout: 20000 });

    const text = (selector) => page.$eval(selector, (e) => e.textContent.trim());
    assert.strictEqual(await text("#kpi-players .value"), "3");
    assert.strictEqual(await text("#kpi-active .value"), "3");
    assert.strictEqual(await text("#kpi-sessions .value"), "4");
    assert.strictEqual(await text("#kpi-started .value"), "3");
    assert.strictEqual(await text("#kpi-payments .value"), "1");
    assert.strictEqual(await text("#kpi-median .value"), "1 min 40 s", "the median of 45, 80, 120 and 300 s");

    const funnel = await page.$$eval("#funnel tbody tr", (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent.trim())));
    assert.deepStrictEqual(funnel.map((r) => r.slice(0, 7)), [
      ["L1", "3", "100%", "2", "4", "2", "50%"],
      ["L2", "1", "33%", "1", "2", "1", "50%"],
    ], JSON.stringify(funnel));
    assert.deepStrictEqual(funnel.map((r) => r[7]), ["28 s", "45 s"], "median time: 27.5 s and 45 s");
    const funnelBars = await page.$$eval("#chart-funnel g.bars rect.bar-b", (bars) => bars.length);
    assert.strictEqual(funnelBars, 2, "one winners' bar per level");
    const groups = await page.$$eval("#abtests [data-test='3'] tbody tr", (rows) => rows.map((r) => Number(r.cells[2].textContent)));
    assert.strictEqual(groups.reduce((a, b) => a + b, 0), 3, `A/B group sizes ${groups}`);
    const payments = await page.$$eval("#payments tbody tr", (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
    assert.deepStrictEqual(payments, [["EUR", "1", "4.99"]]);

    // A balancing report shown beside the funnel.
    await page.setInputFiles("#balance-file", { name: "report.csv", mimeType: "text/csv",
      buffer: Buffer.from("level,model,win_rate\n1,default,1.0\n1,person,0.45\n2,person,0.8\n") });
    await page.waitForFunction(() => document.querySelectorAll("#funnel thead th").length === 9);
    const balance = await page.$$eval("#funnel tbody tr", (rows) => rows.map((r) => r.cells[8].textContent));
    assert.deepStrictEqual(balance, ["45%", "80%"], "the person model's rates are shown");

    const shot = process.env.BRAKKOR_DASHBOARD_SHOT;
    if (shot) await page.screenshot({ path: shot, fullPage: true });

    // The token is in no address and in no storage that outlives the tab.
    assert.ok(requests.every((u) => !u.includes(token)), "the token appeared in a request address");
    assert.strictEqual(await page.evaluate(() => Object.keys(localStorage).length), 0);
    assert.ok(!(await page.evaluate(() => document.cookie)).includes(token));

    // Edits through the forms reach the next initialize.
    await page.click("#tabs button[data-tab=settings]");
    await page.fill("#remote-settings", '{"idfaAuthorizationInterval": 9, "coinBoost": 2}');
    await page.click("#remote-settings-form button[type=submit]");
    await page.waitForFunction(() => document.getElementById("remote-settings-status").textContent.startsWith("Saved"));
    await page.uncheck("input[data-setting=trackProgress]");
    await page.fill("input[data-setting=minClientVersion]", "1.5");
    await page.click("#game-settings-form button[type=submit]");
    await page.waitForFunction(() => document.getElementById("game-settings-status").textContent.startsWith("Saved"));
    let answer = await initialize(base, "device-new");
    assert.deepStrictEqual(JSON.parse(answer.settings), { idfaAuthorizationInterval: 9, coinBoost: 2 });
    const gameSettings = JSON.parse(answer.gameSettings);
    assert.strictEqual(gameSettings.trackProgress, false);
    assert.strictEqual(gameSettings.minClientVersion, 1.5);

    // An A/B test whose only weighted group overrides a setting.
    await page.fill("#abtest-id", "3");
    const weights = await page.$$("#abtest-groups tr.group-row input[data-field=weight]");
    await weights[0].fill("0");
    await weights[1].fill("1");
    const overrides = await page.$$("#abtest-groups tr.group-row input[data-field=settings]");
    await overrides[1].fill('{"coinBoost": 5}');
    await page.click("#abtest-form button[type=submit]");
    await page.waitForFunction(() => document.getElementById("abtest-status").textContent.startsWith("Saved"));
    answer = await initialize(base, "device-newer");
    assert.strictEqual(answer.abTestId, 3);
    assert.strictEqual(answer.abTestGroup, 1);
    assert.strictEqual(JSON.parse(answer.settings).coinBoost, 5);

    // A malformed edit is refused on the page and changes nothing.
    await page.fill("#remote-settings", "[1, 2");
    await page.click("#remote-settings-form button[type=submit]");
    assert.strictEqual(await text("#remote-settings-status"), "not JSON");

    assert.deepStrictEqual(errors, [], `console errors: ${JSON.stringify(errors)}`);
    assert.ok(!service.log().includes(token), "the token reached the service's log");
    console.log("dashboard: counts, funnel, balancing column and the settings forms work");
  } finally {
    if (browser) await browser.close().catch(() => {});
    service.stop();
  }
}

main().then(
  () => console.log("dashboard: PASS"),
  (error) => {
    console.error(`dashboard: FAIL: ${error.stack || error}`);
    process.exit(1);
  });
