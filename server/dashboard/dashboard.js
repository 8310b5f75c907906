// The studio's dashboard. Reads the admin API with the token the person types in; the token lives in this
// tab's session storage and travels only in the Authorization header. Every text from the service is put
// into the page as text, never as markup.
"use strict";

(() => {
  const TOKEN_KEY = "brakkor.adminToken";
  const GAME_KEY = "brakkor.dashboardGame";
  const SVG = "http://www.w3.org/2000/svg";
  const GAME_SETTINGS = [
    ["trackProgress", "bool"], ["liveTuneEnabled", "bool"], ["pushEnabled", "bool"],
    ["subscriptionEnabled", "bool"], ["leaderboardEnabled", "bool"], ["legacyMarketingEnabled", "bool"],
    ["minClientVersion", "number"], ["appStoreId", "text"],
    ["adjustFirstOpenEvent", "text"], ["adjustFirstLevelCompletedEvent", "text"],
    ["adjustInterstitialAttemptEvent", "text"], ["adjustInterstitialShowEvent", "text"],
    ["adjustRewardedShowEvent", "text"], ["adjustPaymentInitEvent", "text"], ["adjustGiftEvent", "text"],
  ];
  const GROUP_COLOURS = ["#2f6fde", "#1f9d6b", "#d9822b", "#7a4fc9", "#c8423b", "#3aa6b9", "#8a97a8"];

  const $ = (id) => document.getElementById(id);
  let token = sessionStorage.getItem(TOKEN_KEY) || "";
  let gameId = 0;
  let stats = null;
  let balance = null;  // level → bot win rate, from a balancing report

  // ---- requests ---------------------------------------------------------------------------------------

  class ApiError extends Error {
    constructor(status, message) { super(message); this.status = status; }
  }

  async function api(method, path, body) {
    const headers = { Authorization: `Bearer ${token}` };
    if (body !== undefined) headers["Content-Type"] = "application/json";
    let res;
    try {
      res = await fetch(path, { method, headers, body: body === undefined ? undefined : JSON.stringify(body),
                                cache: "no-store", credentials: "omit", redirect: "error" });
    } catch (e) {
      throw new ApiError(0, "the service does not answer");
    }
    let data = null;
    try { data = await res.json(); } catch (e) { data = null; }
    if (!res.ok) {
      const message = data && typeof data.error === "string" ? data.error : `HTTP ${res.status}`;
      throw new ApiError(res.status, message);
    }
    return data;
  }

  // ---- formatting -------------------------------------------------------------------------------------

  const num = (n) => (n === null || n === undefined ? "–" : Number(n).toLocaleString("en-US"));
  const pct = (r) => (r === null || r === undefined ? "–" : `${Math.round(r * 100)}%`);
  function duration(seconds) {
    if (seconds === null || seconds === undefined) return "–";
    const s = Math.round(seconds);
    if (s < 60) return `${s} s`;
    if (s < 3600) return `${Math.floor(s / 60)} min ${s % 60 ? `${s % 60} s` : ""}`.trim();
    return `${Math.floor(s / 3600)} h ${Math.round((s % 3600) / 60)} min`;
  }
  function hours(seconds) {
    return seconds >= 3600 ? `${(seconds / 3600).toFixed(1)} h` : `${Math.round(seconds / 60)} min`;
  }
  const dayLabel = (day) => new Date(day * 86400000).toISOString().slice(5, 10);
  const timeLabel = (ms) => new Date(ms).toISOString().replace("T", " ").slice(0, 19);

  function el(tag, attrs = {}, ...children) {
    const node = document.createElement(tag);
    for (const [k, v] of Object.entries(attrs)) {
      if (k === "class") node.className = v;
      else if (k === "text") node.textContent = v;
      else node.setAttribute(k, v);
    }
    for (const child of children) node.append(child);
    return node;
  }
  function svg(tag, attrs = {}, text) {
    const node = document.createElementNS(SVG, tag);
    for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, v);
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function fillTable(table, head, rows, empty) {
    table.replaceChildren();
    const thead = el("thead");
    const tr = el("tr");
    for (const h of head) tr.append(el("th", { text: h }));
    thead.append(tr);
    const tbody = el("tbody");
    if (rows.length === 0) {
      tbody.append(el("tr", {}, el("td", { class: "none", colspan: String(head.length), text: empty })));
    }
    for (const row of rows) {
      const r = el("tr");
      for (const cell of row) r.append(cell instanceof Node ? el("td", {}, cell) : el("td", { text: String(cell) }));
      tbody.append(r);
    }
    table.append(thead, tbody);
  }

  // ---- charts (SVG) -----------------------------------------------------------------------------------

  const tooltip = () => $("tooltip");
  function hover(node, text) {
    node.addEventListener("mousemove", (e) => {
      const t = tooltip();
      t.textContent = text;
      t.hidden = false;
      t.style.left = `${e.clientX + 12}px`;
      t.style.top = `${e.clientY + 12}px`;
    });
    node.addEventListener("mouseleave", () => { tooltip().hidden = true; });
  }

  // A round top for an axis of four steps; counts get whole steps.
  function niceMax(value, whole = true) {
    if (value <= 0) return whole ? 4 : 1;
    if (whole && value <= 4) return 4;
    const step = 10 ** Math.floor(Math.log10(value));
    for (const m of [1, 2, 4, 8, 10]) if (m * step >= value) return m * step;
    return 10 * step;
  }

  // Bars (grouped, on the left axis) and lines (on the left axis, or a right axis with `right` set) over
  // one row of labels. `series`: [{name, values, kind: "bar"|"line", cls, right, format}].
  function drawChart(container, labels, series, options = {}) {
    container.replaceChildren();
    const width = Math.max(container.clientWidth, 300);
    const height = Math.max(container.clientHeight, 160);
    const pad = { left: 46, right: series.some((s) => s.right) ? 46 : 12, top: 24, bottom: 34 };
    const root = svg("svg", { viewBox: `0 0 ${width} ${height}`, role: "img" });
    container.append(root);
    const plotW = width - pad.left - pad.right;
    const plotH = height - pad.top - pad.bottom;
    if (labels.length === 0) {
      root.append(svg("text", { class: "nothing", x: width / 2, y: height / 2, "text-anchor": "middle" },
                      options.empty || "Nothing reported yet"));
      return;
    }
    const leftMax = niceMax(Math.max(0, ...series.filter((s) => !s.right).flatMap((s) => s.values.map(Number))));
    const rightMax = options.rightMax || niceMax(Math.max(0, ...series.filter((s) => s.right).flatMap((s) => s.values.filter((v) => v !== null))));
    const leftFormat = options.leftFormat || num;
    const rightFormat = options.rightFormat || num;
    const y = (v, right) => pad.top + plotH - (plotH * v) / (right ? rightMax : leftMax);
    const axis = svg("g", { class: "axis" });
    for (let i = 0; i <= 4; i++) {
      const v = (leftMax * i) / 4;
      const yy = y(v, false);
      axis.append(svg("line", { class: "grid-line", x1: pad.left, x2: pad.left + plotW, y1: yy, y2: yy }));
      axis.append(svg("text", { x: pad.left - 6, y: yy + 4, "text-anchor": "end" }, leftFormat(v)));
      if (pad.right > 12) {
        axis.append(svg("text", { x: pad.left + plotW + 6, y: y((rightMax * i) / 4, true) + 4 },
                        rightFormat((rightMax * i) / 4)));
      }
    }
    const slot = plotW / labels.length;
    const every = Math.ceil(labels.length / Math.max(1, Math.floor(plotW / 48)));
    labels.forEach((label, i) => {
      if (i % every !== 0) return;
      axis.append(svg("text", { x: pad.left + slot * (i + 0.5), y: height - pad.bottom + 16, "text-anchor": "middle" }, label));
    });
    root.append(axis);

    const bars = series.filter((s) => s.kind === "bar");
    const overlay = options.overlayBars;  // bars drawn over one another (a funnel's reached and won)
    const groupW = Math.min(slot * 0.72, overlay ? 48 : 28 * Math.max(1, bars.length));
    const barW = overlay ? groupW : groupW / Math.max(1, bars.length);
    bars.forEach((s, b) => {
      const g = svg("g", { class: "bars" });
      s.values.forEach((v, i) => {
        const x = pad.left + slot * i + (slot - groupW) / 2 + (overlay ? 0 : b * barW);
        const top = y(v, false);
        const rect = svg("rect", { class: s.cls, x, y: top, width: Math.max(1, barW - 1), height: Math.max(0, pad.top + plotH - top), rx: 2 });
        hover(rect, `${labels[i]}\n${s.name}: ${(s.format || num)(v)}`);
        g.append(rect);
        if (options.barLabels && b === bars.length - 1 && slot > 22) {
          g.append(svg("text", { class: "value-label", x: x + barW / 2, y: top - 4, "text-anchor": "middle" }, num(v)));
        }
      });
      root.append(g);
    });
    for (const s of series.filter((l) => l.kind === "line")) {
      const points = s.values.map((v, i) => (v === null || v === undefined ? null : [pad.left + slot * (i + 0.5), y(v, s.right)]));
      let d = "";
      points.forEach((p, i) => { if (p) d += `${d && points[i - 1] ? "L" : "M"}${p[0].toFixed(1)},${p[1].toFixed(1)}`; });
      const g = svg("g", { class: "line" });
      g.append(svg("path", { class: s.cls, d }));
      points.forEach((p, i) => {
        if (!p) return;
        const dot = svg("circle", { class: s.cls.replace("line", "dot"), cx: p[0], cy: p[1], r: 3.5 });
        hover(dot, `${labels[i]}\n${s.name}: ${(s.format || num)(s.values[i])}`);
        g.append(dot);
      });
      root.append(g);
    }
    // Legend along the top.
    const legend = svg("g", { class: "legend" });
    let x = pad.left;
    for (const s of series) {
      const swatch = s.kind === "bar"
        ? svg("rect", { class: s.cls, x, y: 4, width: 12, height: 10, rx: 2 })
        : svg("line", { class: s.cls, x1: x, x2: x + 14, y1: 9, y2: 9 });
      legend.append(swatch);
      const text = svg("text", { x: x + 18, y: 13 }, s.name);
      legend.append(text);
      x += 26 + s.name.length * 6.2;
    }
    root.append(legend);
  }

  // ---- the overview -----------------------------------------------------------------------------------

  function kpi(label, value, sub, id) {
    return el("div", { class: "kpi", id }, el("div", { class: "label", text: label }),
              el("div", { class: "value", text: value }), el("div", { class: "sub", text: sub || "" }));
  }

  function renderOverview() {
    const s = stats;
    const today = s.daily[s.daily.length - 1] || { activePlayers: 0, newPlayers: 0 };
    const week = s.daily.slice(-7);
    const weekly = week.reduce((n, d) => n + d.activePlayers, 0) / Math.max(1, week.length);
    const revenue = s.payments.currencies.filter((c) => c.amount > 0).map((c) => `${c.amount.toFixed(2)} ${c.currency}`.trim());
    $("kpis").replaceChildren(
      kpi("Players", num(s.players), `${num(today.newPlayers)} new today`, "kpi-players"),
      kpi("Active today", num(today.activePlayers), `${weekly.toFixed(1)} a day over 7 days`, "kpi-active"),
      kpi("Sessions", num(s.sessions.count), `${num(s.sessions.players)} players`, "kpi-sessions"),
      kpi("Median session", duration(s.sessions.medianSeconds), `${hours(s.sessions.playSeconds)} played in all`, "kpi-median"),
      kpi("Started the game", num(s.funnel.started), `${num(s.funnel.levels.length)} levels reached`, "kpi-started"),
      kpi("Payments", num(s.payments.count), revenue.join(", ") || `${num(s.payments.payers)} payers`, "kpi-payments"),
    );

    const days = s.daily.map((d) => dayLabel(d.day));
    drawChart($("chart-players"), days, [
      { name: "active players", kind: "bar", cls: "bar-b", values: s.daily.map((d) => d.activePlayers) },
      { name: "new players", kind: "bar", cls: "bar-c", values: s.daily.map((d) => d.newPlayers) },
      { name: "players in all", kind: "line", cls: "line-a", right: true, values: s.daily.map((d) => d.players) },
    ]);
    drawChart($("chart-sessions"), days, [
      { name: "sessions", kind: "bar", cls: "bar-b", values: s.daily.map((d) => d.sessions) },
      { name: "play time (min)", kind: "line", cls: "line-a", right: true,
        values: s.daily.map((d) => Math.round(d.playSeconds / 60)) },
    ]);

    renderFunnel();

    drawChart($("chart-lengths"), s.sessions.lengths.map((b) => b.label), [
      { name: "sessions", kind: "bar", cls: "bar-b", values: s.sessions.lengths.map((b) => b.sessions) },
    ], { barLabels: true });

    const ab = $("abtests");
    ab.replaceChildren();
    if (s.abTests.length === 0) ab.append(el("p", { class: "empty", text: "No A/B test runs for this game." }));
    for (const test of s.abTests) {
      const total = test.groups.reduce((n, g) => n + g.players, 0);
      const share = el("div", { class: "share" });
      const rows = [];
      test.groups.forEach((g, i) => {
        const colour = GROUP_COLOURS[i % GROUP_COLOURS.length];
        const part = el("span");
        part.style.width = `${total ? (100 * g.players) / total : 0}%`;
        part.style.background = colour;
        hover(part, `group ${g.group}: ${g.players} players`);
        share.append(part);
        const swatch = el("span", { class: "rate-bar" });
        swatch.style.width = "10px";
        swatch.style.background = colour;
        rows.push([el("span", {}, swatch, ` group ${g.group}`), g.weight === null ? "removed" : num(g.weight), num(g.players),
                   pct(total ? g.players / total : 0)]);
      });
      const table = el("table", { class: "numbers" });
      fillTable(table, ["group", "weight", "players", "share"], rows, "no groups");
      ab.append(el("div", { class: "abtest", "data-test": String(test.testId) },
                   el("h4", {}, `Test ${test.testId}`, el("span", { class: "state", text: test.active ? "active" : "stopped" })),
                   share, table));
    }

    fillTable($("attribution"), ["source", "players"],
              [...s.attribution.sources.map((r) => [r.source || "(no source)", num(r.players)]),
               ...(s.attribution.unattributed ? [["not reported", num(s.attribution.unattributed)]] : [])],
              "No players yet");
    fillTable($("payments"), ["currency", "payments", "amount"],
              s.payments.currencies.map((c) => [c.currency || "(none)", num(c.payments), c.amount.toFixed(2)]),
              "No payments yet");
    fillTable($("performance"), ["device model", "reports", "fps first", "fps last", "quality"],
              s.performance.models.map((m) => [m.deviceModel, num(m.reports), m.initialFps.toFixed(1), m.finalFps.toFixed(1),
                                               m.qualitySetting === null ? `${m.minQuality}–${m.maxQuality} sent` : `${m.qualitySetting} set`]),
              "No performance reports yet");
    fillTable($("recent"), ["received (UTC)", "report", "player", "what"],
              s.recent.map((r) => [timeLabel(r.receivedAt), r.kind, r.playerId === null ? "–" : String(r.playerId), r.detail || ""]),
              "No reports yet");
  }

  function renderFunnel() {
    const levels = stats.funnel.levels;
    const labels = levels.map((l) => `L${l.level}`);
    const series = [
      { name: "players reaching", kind: "bar", cls: "bar-a", values: levels.map((l) => l.players) },
      { name: "players winning", kind: "bar", cls: "bar-b", values: levels.map((l) => l.winners) },
      { name: "win rate", kind: "line", cls: "line-a", right: true, format: pct, values: levels.map((l) => l.winRate) },
    ];
    if (balance) {
      series.push({ name: `balancing (${balance.model})`, kind: "line", cls: "line-b", right: true, format: pct,
                    values: levels.map((l) => (balance.rates.has(l.level) ? balance.rates.get(l.level) : null)) });
    }
    drawChart($("chart-funnel"), labels, series,
              { overlayBars: true, rightMax: 1, rightFormat: pct, empty: "No level reports yet" });
    const head = ["level", "players reaching", "of those who started", "players winning", "plays", "wins", "win rate",
                  "median time"];
    if (balance) head.push(`balancing win rate (${balance.model})`);
    const started = stats.funnel.started || (levels[0] ? levels[0].players : 0);
    const rows = levels.map((l) => {
      const bar = el("span", { class: "rate-bar" });
      bar.style.width = `${Math.round(l.winRate * 60)}px`;
      const row = [`L${l.level}`, num(l.players), pct(started ? l.players / started : null), num(l.winners), num(l.plays),
                   num(l.wins), el("span", {}, el("span", { class: "rate", text: pct(l.winRate) }), bar),
                   duration(l.medianSeconds)];
      if (balance) {
        const rate = balance.rates.get(l.level);
        const cell = el("span", { text: rate === undefined ? "–" : pct(rate) });
        // Far apart means the model does not play this level as people do.
        if (rate !== undefined && Math.abs(rate - l.winRate) > 0.25) cell.className = "flag";
        row.push(cell);
      }
      return row;
    });
    fillTable($("funnel"), head, rows, "No level reports yet");
  }

  // A balancing report's CSV: a header row naming a level column and a win-rate column, and optionally a
  // player-model column (the person-like model is preferred when there are several).
  function parseBalance(text) {
    const lines = text.split(/\r?\n/).filter((l) => l.trim() !== "");
    if (lines.length < 2) throw new Error("the file has no rows");
    const split = (line) => line.split(",").map((c) => c.trim().replace(/^"|"$/g, ""));
    const head = split(lines[0]).map((h) => h.toLowerCase());
    const level = head.findIndex((h) => h === "level" || h === "lvl");
    const rate = head.findIndex((h) => h.replace(/[^a-z]/g, "") === "winrate");
    const model = head.findIndex((h) => h.includes("model") || h === "player" || h === "bot");
    if (level < 0 || rate < 0) throw new Error("it needs a level and a win_rate column");
    const rows = lines.slice(1).map(split);
    const models = model < 0 ? [] : [...new Set(rows.map((r) => r[model]))];
    const chosen = models.find((m) => /person/i.test(m)) || models[0] || "bot";
    const rates = new Map();
    for (const r of rows) {
      if (model >= 0 && r[model] !== chosen) continue;
      const n = parseInt(String(r[level]).replace(/^L/i, ""), 10);
      let v = parseFloat(String(r[rate]).replace("%", ""));
      if (!Number.isFinite(n) || !Number.isFinite(v)) continue;
      if (String(r[rate]).includes("%") || v > 1) v /= 100;
      rates.set(n, Math.max(0, Math.min(1, v)));
    }
    if (rates.size === 0) throw new Error("no level rows");
    return { model: chosen, rates };
  }

  // ---- settings forms ---------------------------------------------------------------------------------

  let game = null;  // GET /admin/games/ID

  function renderSettings() {
    const fields = $("game-settings-fields");
    fields.replaceChildren();
    for (const [name, kind] of GAME_SETTINGS) {
      const value = game.gameSettings ? game.gameSettings[name] : undefined;
      if (kind === "bool") {
        const input = el("input", { type: "checkbox", "data-setting": name, "data-kind": kind });
        input.checked = value === true;
        fields.append(el("label", { class: "check" }, input, ` ${name}`));
      } else {
        const input = el("input", { type: kind === "number" ? "number" : "text", "data-setting": name, "data-kind": kind,
                                    step: "any", placeholder: kind === "text" ? "null" : "" });
        input.value = value === null || value === undefined ? "" : String(value);
        fields.append(el("label", {}, name, input));
      }
    }
    $("remote-settings").value = JSON.stringify(game.settings || {}, null, 2);
    fillTable($("quality"), ["device model", "quality"],
              Object.entries(game.quality || {}).map(([m, q]) => [m, String(q)]), "No model has a quality set");
    const test = (game.abTests || [])[0];
    $("abtest-id").value = test ? String(test.testId) : "1";
    $("abtest-active").checked = test ? test.active : true;
    setGroups(test ? test.groups : [{ group: 0, weight: 1, settings: {} }, { group: 1, weight: 1, settings: {} }]);
  }

  function setGroups(groups) {
    const table = $("abtest-groups");
    table.replaceChildren(el("tr", {}, el("th", { text: "group" }), el("th", { text: "weight" }),
                                 el("th", { text: "settings override (JSON)" }), el("th")));
    for (const g of groups) addGroupRow(g);
  }

  function addGroupRow(g) {
    const remove = el("button", { type: "button", class: "quiet", text: "×", title: "remove the group" });
    const row = el("tr", { class: "group-row" },
                   el("td", {}, el("input", { type: "number", min: "0", step: "1", value: String(g.group), "data-field": "group" })),
                   el("td", {}, el("input", { type: "number", min: "0", step: "1", value: String(g.weight), "data-field": "weight" })),
                   el("td", {}, el("input", { type: "text", value: JSON.stringify(g.settings || {}), "data-field": "settings" })),
                   el("td", {}, remove));
    remove.addEventListener("click", () => row.remove());
    $("abtest-groups").append(row);
  }

  function status(id, ok, text) {
    const node = $(id);
    node.className = `status ${ok ? "ok" : "bad"}`;
    node.textContent = text;
  }

  async function save(statusId, method, path, body) {
    try {
      game = await api(method, path, body);
      status(statusId, true, `Saved ${new Date().toLocaleTimeString()}`);
      renderSettings();
      await loadStats();
    } catch (e) {
      status(statusId, false, e.message);
      if (e.status === 401) signOut(e.message);
    }
  }

  function wireForms() {
    $("game-settings-form").addEventListener("submit", (e) => {
      e.preventDefault();
      const settings = {};
      for (const input of $("game-settings-fields").querySelectorAll("input[data-setting]")) {
        const kind = input.dataset.kind;
        const name = input.dataset.setting;
        if (kind === "bool") settings[name] = input.checked;
        else if (kind === "number") settings[name] = input.value === "" ? 0 : Number(input.value);
        else settings[name] = input.value === "" ? null : input.value;
      }
      save("game-settings-status", "PUT", `/admin/games/${gameId}`, { gameSettings: settings });
    });
    $("remote-settings-form").addEventListener("submit", (e) => {
      e.preventDefault();
      let settings;
      try {
        settings = JSON.parse($("remote-settings").value);
      } catch (err) {
        status("remote-settings-status", false, "not JSON");
        return;
      }
      if (settings === null || typeof settings !== "object" || Array.isArray(settings)) {
        status("remote-settings-status", false, "must be a JSON object");
        return;
      }
      save("remote-settings-status", "PUT", `/admin/games/${gameId}`, { settings });
    });
    $("abtest-add").addEventListener("click", () => {
      const used = [...document.querySelectorAll("#abtest-groups input[data-field=group]")].map((i) => Number(i.value));
      addGroupRow({ group: used.length ? Math.max(...used) + 1 : 0, weight: 1, settings: {} });
    });
    $("abtest-form").addEventListener("submit", (e) => {
      e.preventDefault();
      const testId = parseInt($("abtest-id").value, 10);
      if (!(testId > 0)) {
        status("abtest-status", false, "the test id must be a positive integer");
        return;
      }
      const groups = [];
      for (const row of document.querySelectorAll("#abtest-groups tr.group-row")) {
        const value = (f) => row.querySelector(`input[data-field=${f}]`).value;
        let settings;
        try { settings = JSON.parse(value("settings") || "{}"); } catch (err) {
          status("abtest-status", false, `group ${value("group")}: the settings are not JSON`);
          return;
        }
        groups.push({ group: parseInt(value("group"), 10), weight: parseInt(value("weight"), 10), settings });
      }
      save("abtest-status", "PUT", `/admin/games/${gameId}/abtests/${testId}`, { active: $("abtest-active").checked, groups });
    });
    $("quality-form").addEventListener("submit", (e) => {
      e.preventDefault();
      const value = $("quality-value").value;
      save("quality-status", "PUT", `/admin/games/${gameId}/quality`,
           { deviceModel: $("quality-model").value, qualitySetting: value === "" ? null : parseInt(value, 10) });
    });
  }

  // ---- loading and signing in -------------------------------------------------------------------------

  function showError(message) { $("board-error").textContent = message || ""; }

  async function loadStats() {
    stats = await api("GET", `/admin/games/${gameId}/stats`);
    $("updated").textContent = `updated ${new Date(stats.serverTime).toISOString().slice(11, 19)} UTC`;
    renderOverview();
  }

  async function loadGame() {
    showError("");
    try {
      [game] = await Promise.all([api("GET", `/admin/games/${gameId}`), loadStats()]);
      renderSettings();
      document.body.dataset.loaded = String(gameId);
    } catch (e) {
      if (e.status === 401) signOut(e.message);
      else showError(`Could not read game ${gameId}: ${e.message}`);
    }
  }

  async function start() {
    $("sign-in").hidden = true;
    let games;
    try {
      games = (await api("GET", "/admin/games")).games;
    } catch (e) {
      signOut(e.status === 401 ? "The service did not accept this token." : e.message);
      return;
    }
    $("board").hidden = false;
    $("tools").hidden = false;
    const select = $("game");
    select.replaceChildren(...games.map((g) => el("option", { value: String(g.gameId), text: `${g.gameId} (${g.players} players)` })));
    $("no-games").hidden = games.length > 0;
    $("tabs").hidden = games.length === 0;
    $("tab-overview").hidden = games.length === 0;
    if (games.length === 0) return;
    const remembered = Number(sessionStorage.getItem(GAME_KEY));
    gameId = games.some((g) => g.gameId === remembered) ? remembered : games[0].gameId;
    select.value = String(gameId);
    await loadGame();
  }

  function signOut(message) {
    token = "";
    sessionStorage.removeItem(TOKEN_KEY);
    $("board").hidden = true;
    $("tools").hidden = true;
    $("sign-in").hidden = false;
    $("sign-in-error").textContent = message || "";
    $("token").value = "";
    $("token").focus();
    delete document.body.dataset.loaded;
  }

  function selectTab(name) {
    for (const b of document.querySelectorAll("#tabs button")) b.classList.toggle("active", b.dataset.tab === name);
    $("tab-overview").hidden = name !== "overview";
    $("tab-settings").hidden = name !== "settings";
    if (name === "overview" && stats) renderOverview();
  }

  document.addEventListener("DOMContentLoaded", () => {
    $("token-form").addEventListener("submit", (e) => {
      e.preventDefault();
      token = $("token").value.trim();
      $("token").value = "";
      if (!token) return;
      sessionStorage.setItem(TOKEN_KEY, token);
      start();
    });
    $("sign-out").addEventListener("click", () => signOut(""));
    $("refresh").addEventListener("click", () => loadGame());
    $("game").addEventListener("change", () => {
      gameId = Number($("game").value);
      sessionStorage.setItem(GAME_KEY, String(gameId));
      loadGame();
    });
    for (const b of document.querySelectorAll("#tabs button")) b.addEventListener("click", () => selectTab(b.dataset.tab));
    $("balance-file").addEventListener("change", async () => {
      const file = $("balance-file").files[0];
      if (!file) return;
      try {
        balance = parseBalance(await file.text());
        $("balance-note").textContent = `${file.name}: ${balance.rates.size} levels, model ${balance.model}`;
      } catch (e) {
        balance = null;
        $("balance-note").textContent = `${file.name}: ${e.message}`;
      }
      if (stats) renderFunnel();
    });
    let resize = 0;
    window.addEventListener("resize", () => {
      clearTimeout(resize);
      resize = setTimeout(() => { if (stats && !$("tab-overview").hidden) renderOverview(); }, 150);
    });
    wireForms();
    if (token) start();
    else signOut("");
  });
})();
