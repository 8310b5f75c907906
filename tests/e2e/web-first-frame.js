// Benchmark, not a test: how long after navigation the web game draws its first frame, on loopback in
// headless Chromium with a cold cache (a fresh browser context per load). Prints the median of several
// loads and what the page downloaded; asserts nothing about time.
//   node web-first-frame.js [--runs N]        (BRAKKOR_FIRST_FRAME_RUNS also sets N; default 7)
"use strict";
const { openPhone, phone } = require("./browser.js");

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function load(browser, url) {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    const encodings = new Map();
    page.on("response", (r) => encodings.set(new URL(r.url()).pathname, r.headers()["content-encoding"] || "none"));
    await page.goto(url);
    const handle = await page.waitForFunction(() => {
      const [mark] = performance.getEntriesByName("brakkor-first-frame");
      if (!mark) return null;
      const bytes = performance.getEntriesByType("resource").reduce((sum, e) => sum + e.transferSize, 0);
      const [navigation] = performance.getEntriesByType("navigation");
      // Where the time went: when each download ended and each step of the start was reached.
      const steps = {};
      for (const e of performance.getEntriesByType("resource")) {
        const name = new URL(e.name).pathname.replace(/^\//, "");
        if (/^brakkor\.(js|wasm|data)$/.test(name)) steps[name] = e.responseEnd;
      }
      for (const name of ["brakkor-main", "brakkor-platform", "brakkor-boot"]) {
        const [step] = performance.getEntriesByName(name);
        if (step) steps[name.replace("brakkor-", "")] = step.startTime;
      }
      return { ms: mark.startTime, steps, bytes: bytes + (navigation ? navigation.transferSize : 0) };
    }, null, { timeout: 60000 });
    return { ...(await handle.jsonValue()), encodings };
  } finally {
    await context.close();
  }
}

async function main() {
  const args = process.argv.slice(2);
  let runs = Number(process.env.BRAKKOR_FIRST_FRAME_RUNS || 7);
  if (args[0] === "--runs") runs = Number(args[1]);
  if (!Number.isInteger(runs) || runs < 1) throw new Error("--runs takes a whole number above 0");
  const { server, browser, close } = await openPhone();
  try {
    await load(browser, server.url);  // warm-up: the browser's own start-up is not the page's
    const samples = [];
    for (let i = 0; i < runs; ++i) samples.push(await load(browser, server.url));
    const times = samples.map((s) => s.ms);
    const sent = [...samples[0].encodings].map(([name, coding]) => `${name} ${coding}`).join(", ");
    console.log(`web-first-frame: loads ${times.map((t) => t.toFixed(0)).join(" ")} ms; sent ${sent}`);
    const steps = Object.keys(samples[0].steps)
      .map((name) => `${name} ${median(samples.map((s) => s.steps[name] || 0)).toFixed(0)}`)
      .join(", ");
    console.log(`web-first-frame: median ms from navigation: ${steps}`);
    console.log(`web first_frame_ms ${median(times).toFixed(0)} downloaded_bytes ${samples[0].bytes} runs ${runs}`);
  } finally {
    await close();
  }
}

main().catch((error) => {
  console.error(`web-first-frame: ${error.stack || error}`);
  process.exit(1);
});
