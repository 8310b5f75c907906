// A store in local storage that cannot be read is kept aside under another key, reported as a console
// error, and the game starts afresh and saves again.
"use strict";
const assert = require("assert");
const { openPhone } = require("./browser.js");

const KEY = "brakkor.prefs";

async function main() {
  const { server, page, close } = await openPhone();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  try {
    // A blank page of the game's origin plants a torn image while no game runs that could overwrite it.
    const blank = new URL("blank.html", server.url).href;
    await page.route(blank, (route) => route.fulfill({ contentType: "text/html", body: "<!doctype html>" }));
    await page.goto(blank);
    await page.evaluate((key) => { localStorage.clear(); localStorage.setItem(key, "{\"format\": 1, \"values\": {"); }, KEY);
    await page.goto(server.url);
    await page.waitForFunction(() => typeof window.game === "object", null, { timeout: 60000 });
    await page.waitForFunction((key) => localStorage.getItem(key) !== null, KEY, { timeout: 20000 });
    const keys = await page.evaluate(() => Object.keys(localStorage).sort());
    const aside = keys.filter((k) => k.startsWith(`${KEY}.corrupt-`));
    assert.strictEqual(aside.length, 1, `keys: ${keys.join(", ")}`);
    assert.strictEqual(await page.evaluate((k) => localStorage.getItem(k), aside[0]), "{\"format\": 1, \"values\": {");
    const image = JSON.parse(await page.evaluate((key) => localStorage.getItem(key), KEY));
    assert.strictEqual(image.format, 1);
    const storageErrors = errors.filter((e) => e.includes("storage:") && e.includes(aside[0]));
    assert.strictEqual(storageErrors.length, 1, `console errors: ${JSON.stringify(errors)}`);
    assert.strictEqual(errors.length, 1, `console errors: ${JSON.stringify(errors)}`);
    console.log(`web-storage: the torn store was kept as ${aside[0]} and a fresh one written`);
  } finally {
    await close();
  }
}

main().then(
  () => console.log("web-storage: PASS"),
  (error) => {
    console.error(`web-storage: FAIL: ${error.stack || error}`);
    process.exit(1);
  });
