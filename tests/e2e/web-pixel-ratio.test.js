// The canvas's drawing buffer follows its CSS size times the device pixel ratio, capped at 2, and the
// game's screen positions still map back to the page's CSS pixels on every ratio.
"use strict";
const assert = require("assert");
const { openPhone, phone } = require("./browser.js");

// Device pixel ratio -> drawing-buffer pixels per CSS pixel.
const CASES = [
  [1, 1],
  [1.5, 1.5],
  [2, 2],
  [3, 2],
  [4, 2],
];

async function main() {
  const { server, browser, close } = await openPhone();
  try {
    for (const [ratio, expected] of CASES) {
      const context = await browser.newContext({ ...phone, deviceScaleFactor: ratio });
      try {
        const page = await context.newPage();
        const errors = [];
        page.on("pageerror", (e) => errors.push(e.message));
        await page.goto(server.url);
        await page.waitForFunction(() => typeof window.game === "object", null, { timeout: 60000 });
        // The buffer is sized on the first frame; the player is on the page once the camera looks at it.
        const handle = await page.waitForFunction(() => {
          const canvas = document.getElementById("canvas");
          const player = window.game.state().player;
          if (canvas.width < 300 || typeof player.x !== "number") return null;
          const rect = canvas.getBoundingClientRect();
          return { css: [rect.width, rect.height], pixels: [canvas.width, canvas.height], dpr: devicePixelRatio, player };
        }, null, { timeout: 20000 });
        const size = await handle.jsonValue();
        assert.strictEqual(size.dpr, ratio);
        for (const axis of [0, 1]) {
          assert.strictEqual(size.pixels[axis], Math.round(size.css[axis] * expected),
                             `device pixel ratio ${ratio}: ${JSON.stringify(size)}`);
        }
        // The player stands in the middle of the canvas in CSS pixels whatever the buffer's size.
        assert.ok(Math.abs(size.player.x - size.css[0] / 2) < 2, `player at ${size.player.x} of ${size.css[0]}`);
        assert.deepStrictEqual(errors, []);
        console.log(`web-pixel-ratio: ratio ${ratio}: ${size.css.join("x")} CSS px drawn at ${size.pixels.join("x")}`);
      } finally {
        await context.close();
      }
    }
  } finally {
    await close();
  }
}

main().then(
  () => console.log("web-pixel-ratio: PASS"),
  (error) => {
    console.error(`web-pixel-ratio: FAIL: ${error.stack || error}`);
    process.exit(1);
  });
