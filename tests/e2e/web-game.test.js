// The web game in a phone browser: it loads without a console error, shows "Tap To Start", a tap
// starts the waves, and aimed drags (aimed from the test hook's enemy positions) kill an enemy and
// raise the money, which a reload finds again in local storage. The tap starts the page's audio, the
// punches are heard, and the hits vibrate (navigator.vibrate, recorded by the page's stand-in); the SDK
// stand-ins' calls reach the console. A screenshot is kept under build/e2e.
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const { repo, openPhone, sleep, until, untilTapToStart } = require("./browser.js");

const screenshot = path.join(repo, "build/e2e/web-game.png");

// One aimed punch at the nearest enemy in reach. The player faces away from the drag, measured from
// where the drag began (screen right is the ground's +x, screen up its +z), and turns a little with
// every move of the finger while the arm charges; once the arm is fully charged a move bends it
// instead. So: press in the middle, start the drag, move the finger along the line away from the enemy
// many times early in the charge, then hold still and release once the enemy is within the arm's reach.
async function punch(page, cdp, state) {
  const reach = state.player.reach;
  const near = state.enemies
    .filter((e) => e.targetable && e.x !== null && e.distance <= reach + 1.1)
    .sort((a, b) => a.distance - b.distance);
  if (near.length === 0) return false;
  let target = near[0];
  const press = { x: 195, y: Math.round(844 * 0.55) };
  const length = Math.hypot(target.groundX, target.groundZ) || 1;
  const away = (from, distance) => ({
    x: from.x - (target.groundX / length) * distance,
    y: from.y + (target.groundZ / length) * distance,
  });
  const touch = (type, at) =>
    cdp.send("Input.dispatchTouchEvent", { type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1 }] : [] });
  await touch("touchStart", press);
  // Past the drag threshold: where the charge starts and the aim is measured from.
  const dragStart = away(press, 16);
  await touch("touchMove", dragStart);
  const begun = Date.now();
  // The charge takes half a second of game time, which never runs ahead of the page's clock: moves
  // in the first 0.35 s all turn the player.
  for (let step = 1; Date.now() - begun < 350; ++step) {
    await touch("touchMove", away(dragStart, 20 + (step % 20) * 2));
    await sleep(5);
  }
  for (;;) {
    const now = await page.evaluate(() => window.game.state());
    target = now.enemies.find((e) => e.id === target.id) || target;
    if (now.playerState === "Dead") break;
    if (Date.now() - begun > 600 && (target.distance <= reach + 0.6 || Date.now() - begun > 2500)) break;
    await sleep(30);
  }
  await touch("touchEnd");
  await until("the punch to come back", async () =>
    (await page.evaluate(() => window.game.state())).playerState !== "ThrowingPunch", 5).catch(() => {});
  return true;
}

async function main() {
  const { server, page, context, close } = await openPhone();
  const problems = [];
  const sdkCalls = [];
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
    if (m.text().startsWith("[sdk-call] ")) sdkCalls.push(JSON.parse(m.text().slice("[sdk-call] ".length)));
  });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  try {
    await page.addInitScript(() => {
      window.vibrations = [];
      navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
    });
    await page.goto(server.url);
    const { state, first } = await untilTapToStart(page);
    console.log(`web-game: level ${first.level} shows "Tap To Start" (panel ${first.activePanel})`);
    // The outside SDKs' stand-ins tell the console what each service would have been told.
    const called = sdkCalls.map((c) => `${c.service} ${c.call}`);
    for (const expected of ["social activateApp", "attribution startSdk", "attribution answerConversionData"])
      assert.ok(called.includes(expected), `no "${expected}" among the SDK calls: ${called.join(", ")}`);
    assert.strictEqual(first.enemies.length, 0, "enemies before the tap");

    await page.touchscreen.tap(195, 640);
    await until("the waves to start", async () => (await state()).wavesStarted, 10);
    console.log("web-game: the tap started the waves");

    const cdp = await context.newCDPSession(page);
    const startMoney = (await state()).money;
    let punches = 0;
    const money = await until("an enemy killed for money", async () => {
      const s = await state();
      if (s.money > startMoney) return s.money;
      if (s.playerState === "Dead") throw new Error(`the player died before an enemy was killed: ${JSON.stringify(s)}`);
      if (s.playerState === "Idle" && (await punch(page, cdp, s))) ++punches;
      return null;
    }, 120);
    console.log(`web-game: money ${startMoney} -> ${money} after ${punches} punches`);
    assert.ok(money > startMoney);

    const audio = await until("the page's audio to play", async () => {
      const a = await page.evaluate(() => {
        const audio = typeof Module === "object" ? Module.brakkorAudio : null;
        return audio && audio.context ? { state: audio.context.state, frames: audio.frames, peak: audio.peak } : null;
      });
      return a && a.state === "running" && a.peak > 0.01 ? a : null;
    }, 10);
    console.log(`web-game: audio ${audio.state}, ${audio.frames} samples played, peak ${audio.peak.toFixed(2)}`);
    const vibrations = await page.evaluate(() => window.vibrations);
    assert.ok(vibrations.length >= 1 && vibrations.every((ms) => ms === 35), `vibrations: ${JSON.stringify(vibrations)}`);

    fs.mkdirSync(path.dirname(screenshot), { recursive: true });
    await page.screenshot({ path: screenshot });
    console.log(`web-game: screenshot ${path.relative(repo, screenshot)}`);
    assert.deepStrictEqual(problems, [], "the page reported problems");

    // The money is kept in the browser's local storage: a reload starts with it.
    await page.reload();
    await until("the game's test hook after a reload", () => page.evaluate(() => typeof window.game === "object"), 60);
    const kept = (await state()).money;
    console.log(`web-game: after a reload the money is ${kept}`);
    assert.ok(kept >= money, `money after the reload: ${kept}, before: ${money}`);
    assert.deepStrictEqual(problems, [], "the page reported problems after the reload");
  } finally {
    await close();
  }
}

main().then(
  () => console.log("web-game: PASS"),
  (error) => {
    console.error(`web-game: FAIL: ${error.stack || error}`);
    process.exit(1);
  });
