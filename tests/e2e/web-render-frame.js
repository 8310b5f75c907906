// Benchmark, not a test: the renderer's frame time in headless Chromium at the busiest moment of the
// busiest authored level. The page runs with ?timing=1 (each frame's drawing is timed: building it,
// issuing the WebGL calls, waiting for WebGL to carry them out) on a store that has reached the level;
// a tap starts it and nobody punches, so the enemies pile up until the player falls. The busiest
// moment is the second (60 frames) with the highest mean. Prints
//   web render frame_ms X build_ms B draw_ms D gpu_ms G worst_ms W phone_ms P budget_ms 4.0 level L
// (X = B + D + G; P = 3 B, the renderer's own CPU work on a phone) and asserts nothing about time. The budget and the
// phone's factor are the desktop benchmark's (bench/render/render_frame.cpp).
//   node web-render-frame.js [--level L] [--seconds S]
"use strict";
const { openPhone, sleep, until, untilTapToStart } = require("./browser.js");

const Window = 60;
const BudgetMs = 4.0;
const PhoneFactor = 3;

function option(args, name, fallback) {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const value = Number(args[at + 1]);
  if (!Number.isInteger(value) || value < 1) throw new Error(`${name} takes a whole number above 0`);
  return value;
}

async function main() {
  const args = process.argv.slice(2);
  const level = option(args, "--level", 16);
  const seconds = option(args, "--seconds", 60);
  const { server, page, close } = await openPhone();
  try {
    const store = JSON.stringify({ format: 1, values: { PlayerLevel: { int: level } } });
    await page.addInitScript((image) => localStorage.setItem("brakkor.prefs", image), store);
    await page.goto(`${server.url}?timing=1`);
    const { state, first } = await untilTapToStart(page);
    if (first.level !== level) throw new Error(`the page plays level ${first.level}, not ${level}`);
    await page.touchscreen.tap(195, 640);
    await until("the waves to start", async () => (await state()).wavesStarted, 10);
    let most = 0;
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      const s = await state();
      most = Math.max(most, s.enemies.length);
      if (s.playerState === "Dead" || !s.wavesStarted) {
        console.log(`web-render-frame: stopped: player ${s.playerState}, waves started ${s.wavesStarted}`);
        break;
      }
      await sleep(250);
    }
    const timings = await page.evaluate(() => window.game.renderTimings());
    if (timings.length < Window) throw new Error(`only ${timings.length} frames timed`);
    const sums = [0, 0, 0];
    let best = -1, means = [0, 0, 0], worst = 0;
    timings.forEach((frame, i) => {
      for (let k = 0; k < 3; ++k) {
        sums[k] += frame[k];
        if (i >= Window) sums[k] -= timings[i - Window][k];
      }
      worst = Math.max(worst, frame[0] + frame[1] + frame[2]);
      if (i + 1 >= Window && sums[0] + sums[1] + sums[2] > best) {
        best = sums[0] + sums[1] + sums[2];
        means = sums.map((sum) => sum / Window);
      }
    });
    const total = means[0] + means[1] + means[2];
    console.log(`web-render-frame: ${timings.length} frames, at most ${most} enemies on screen`);
    console.log(`web render frame_ms ${total.toFixed(3)} build_ms ${means[0].toFixed(3)} ` +
                `draw_ms ${means[1].toFixed(3)} gpu_ms ${means[2].toFixed(3)} worst_ms ${worst.toFixed(3)} ` +
                `phone_ms ${(means[0] * PhoneFactor).toFixed(3)} budget_ms ${BudgetMs.toFixed(1)} level ${level} ` +
                `frames ${timings.length}`);
  } finally {
    await close();
  }
}

main().catch((error) => {
  console.error(`web-render-frame: ${error.stack || error}`);
  process.exit(1);
});
