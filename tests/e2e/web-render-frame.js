// Benchmark, not a test: the renderer's frame time in headless Chromium at the busiest moment of the
// busiest authored level. The page runs with ?timing=1 (each frame's drawing is timed, waiting for
// WebGL to finish it) on a store that has reached the level; a tap starts it and nobody punches, so
// the enemies pile up until the player falls. The busiest moment is the second (60 frames) with the
// highest mean. Prints
//   web render frame_ms X build_ms B draw_ms D worst_ms W budget_ms 8.0 level L frames F
// and asserts nothing about time. The budget is half a 60 Hz frame, as on the desktop (bench/render).
//   node web-render-frame.js [--level L] [--seconds S]
"use strict";
const { openPhone } = require("./browser.js");

const Window = 60;
const BudgetMs = 8.0;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, probe, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(100);
  }
}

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
    await until("the game's test hook", () => page.evaluate(() => typeof window.game === "object"), 60);
    const state = () => page.evaluate(() => window.game.state());
    const first = await until("Tap To Start", async () => {
      const s = await state();
      return s.texts.includes("Tap To Start") && !s.wavesStarted && !s.transition ? s : null;
    }, 30);
    if (first.level !== level) throw new Error(`the page plays level ${first.level}, not ${level}`);
    await page.touchscreen.tap(195, 640);
    await until("the waves to start", async () => (await state()).wavesStarted, 10);
    let most = 0;
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      const s = await state();
      most = Math.max(most, s.enemies.length);
      if (s.playerState === "Dead" || !s.wavesStarted) break;
      await sleep(250);
    }
    const timings = await page.evaluate(() => window.game.renderTimings());
    if (timings.length < Window) throw new Error(`only ${timings.length} frames timed`);
    let build = 0, draw = 0, best = -1, bestBuild = 0, bestDraw = 0, worst = 0;
    timings.forEach(([b, d], i) => {
      build += b;
      draw += d;
      worst = Math.max(worst, b + d);
      if (i >= Window) {
        build -= timings[i - Window][0];
        draw -= timings[i - Window][1];
      }
      if (i + 1 >= Window && build + draw > best) {
        best = build + draw;
        bestBuild = build / Window;
        bestDraw = draw / Window;
      }
    });
    console.log(`web-render-frame: ${timings.length} frames, at most ${most} enemies on screen`);
    console.log(`web render frame_ms ${(bestBuild + bestDraw).toFixed(3)} build_ms ${bestBuild.toFixed(3)} ` +
                `draw_ms ${bestDraw.toFixed(3)} worst_ms ${worst.toFixed(3)} budget_ms ${BudgetMs.toFixed(1)} ` +
                `level ${level} frames ${timings.length}`);
  } finally {
    await close();
  }
}

main().catch((error) => {
  console.error(`web-render-frame: ${error.stack || error}`);
  process.exit(1);
});
