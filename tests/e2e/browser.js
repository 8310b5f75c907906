// What the browser tests share: the built site on a loopback server that stops by itself, and the
// system's Chromium (no browser download) with a phone's screen and touch.
"use strict";
const fs = require("fs");
const path = require("path");
const { chromium } = require("playwright-core");
const { start } = require("../../app/web/serve.js");

const repo = path.resolve(__dirname, "../..");
const site = process.env.BRAKKOR_WEB_SITE || path.join(repo, "build/web/site");
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Chromium from a setting, else the first one on PATH, else Debian's.
function chromiumPath() {
  if (process.env.BRAKKOR_CHROMIUM) return process.env.BRAKKOR_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const candidate = path.join(dir, name);
      if (dir && fs.existsSync(candidate)) return candidate;
    }
  }
  return "/usr/bin/chromium";
}

async function openPhone({ maxSeconds = 300 } = {}) {
  if (!fs.existsSync(path.join(site, "index.html"))) {
    throw new Error(`no web build in ${site}: run scripts/build-web first`);
  }
  const server = await start({ root: site, maxSeconds, quiet: true });
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--disable-quic", "--enable-unsafe-swiftshader", "--no-first-run"],
  });
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const close = async () => {
    await browser.close().catch(() => {});
    server.stop();
  };
  return { server, browser, context, page, close };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The probe's first truthy value, asked every 100 ms; an error naming `what` after `seconds`.
async function until(what, probe, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(100);
  }
}

// Once the page's test hook is there: its state reader and the first state showing "Tap To Start" with
// no transition running (the cover between levels takes touches while it fades out).
async function untilTapToStart(page) {
  await until("the game's test hook", () => page.evaluate(() => typeof window.game === "object"), 60);
  const state = () => page.evaluate(() => window.game.state());
  const first = await until("Tap To Start", async () => {
    const s = await state();
    return s.texts.includes("Tap To Start") && !s.wavesStarted && !s.transition ? s : null;
  }, 30);
  return { state, first };
}

module.exports = { repo, site, phone, openPhone, chromiumPath, sleep, until, untilTapToStart };
