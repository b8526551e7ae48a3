// Focus and time tracking in Chromium against the real service: a focus session started from the
// Next Actions queue, paused, resumed and stopped, with the recap of actual against planned time
// and the same figures on the Time page; one account on two browsers, where a session started in
// one shows in the other within its poll and stopping in both at once makes one entry; and the
// recommender's picks for 30 minutes at "@home".
import { test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { launchChromium, saveScreenshot, settled } from "../lib/chromium.mjs";
import { serviceWithFreshBrowsers } from "../lib/fresh-browsers.mjs";
import { PASSWORD, api, eventually, uniqueEmail } from "./list-steps.mjs";

const run = serviceWithFreshBrowsers({ endShots: "focus-end" });
const { skip } = run;

/** The active timer poll is 15 s; a change elsewhere shows within it (plus a request). */
const POLL_WAIT_MS = 20000;

/**
 * Signs up through the API on the sign-in screen and files `tasks` before the frame first loads,
 * so the queue the frame reads already holds them.
 */
async function signUpWith(page, email, tasks) {
  await page.goto(`${run.service.origin}/`);
  await page.getByRole("heading", { name: /Get your day/ }).waitFor();
  await api(page, "POST", "/auth/register", { email, password: PASSWORD });
  const made = [];
  for (const fields of tasks) made.push(await addTask(page, fields));
  return made;
}

async function inbox(page) {
  const tree = await api(page, "GET", "/lists/tree");
  return tree.find((list) => list.name === "Inbox").id;
}

async function addTask(page, fields) {
  return api(page, "POST", "/tasks", { listId: await inbox(page), ...fields });
}

/** The queue's row of the task titled `title`. */
function queueRow(page, title, list = "Next actions") {
  return page
    .getByRole("list", { name: list })
    .getByRole("listitem")
    .filter({ has: page.locator(".fq-row__title-text", { hasText: new RegExp(`^${title}$`) }) });
}

const timerBar = (page) => page.getByRole("region", { name: "Focus timer" });
const recap = (page) => page.getByRole("region", { name: "Focus session recap" });

/** Seconds shown by the bar's clock ("m:ss" or "h:mm:ss"). */
async function barSeconds(page) {
  const text = (await timerBar(page).getByRole("timer").textContent()).trim();
  return text.split(":").reduce((total, part) => total * 60 + Number(part), 0);
}

async function openPage(page, path, heading) {
  await page.goto(`${run.service.origin}${path}`);
  await page.getByRole("heading", { name: heading, level: 1 }).waitFor();
}

/** Formats seconds as the Time page does (formatDuration). */
function duration(seconds) {
  const rounded = Math.round(seconds);
  if (rounded < 60) return `${rounded}s`;
  const minutes = Math.round(rounded / 60);
  if (minutes < 60) return `${minutes}m`;
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  return m === 0 ? `${h}h` : `${h}h ${m}m`;
}

test("a focus session from the queue: pause, resume, stop, the recap and the Time page", { skip }, async () => {
  const { page } = run.browser;
  const [report] = await signUpWith(page, uniqueEmail("focus"), [
    { title: "Write report", effort: 30, priority: 3 },
    { title: "Tidy desk" },
  ]);
  // Twenty minutes already worked on the report, logged by hand.
  await api(page, "POST", `/tasks/${report.id}/time`, { minutes: 20 });

  await openPage(page, "/focus", "Next Actions");
  const row = queueRow(page, "Write report");
  await row.waitFor();
  assert.equal(await row.getByLabel("Rank 1").textContent(), "1", "high priority ranks first");
  await row.getByText("High priority").waitFor();
  await row.getByRole("button", { name: "Start a focus session on this task" }).click();

  const bar = timerBar(page);
  await bar.getByRole("button", { name: "Write report" }).waitFor();
  await row.getByRole("img", { name: "Focus session running" }).waitFor();
  assert.equal((await api(page, "GET", "/timer")).state, "running");

  // The clock keeps time by the service's start: a reload shows the seconds already counted.
  await eventually(async () => (await barSeconds(page)) >= 2, { what: "for two seconds" });
  await page.reload();
  await page.getByRole("heading", { name: "Next Actions", level: 1 }).waitFor();
  await bar.getByRole("timer").waitFor();
  assert.ok((await barSeconds(page)) >= 2, "the reloaded bar carries on from the service's start");

  await bar.getByRole("button", { name: "Pause timer" }).click();
  await bar.getByRole("button", { name: "Resume timer" }).waitFor();
  const paused = await api(page, "GET", "/timer");
  assert.equal(paused.state, "paused");
  assert.ok(paused.accumulatedSeconds >= 2);
  assert.equal(await barSeconds(page), paused.accumulatedSeconds, "paused, the bar shows the banked time");

  await bar.getByRole("button", { name: "Enter focus mode" }).click();
  const overlay = page.getByRole("dialog", { name: "Focus mode" });
  await overlay.getByText("Paused", { exact: true }).waitFor();
  await overlay.getByRole("button", { name: "Resume" }).click();
  await overlay.getByText("In focus", { exact: true }).waitFor();
  await settled(page);
  await saveScreenshot(page, "focus-mode");
  await page.keyboard.press("Escape");
  await overlay.waitFor({ state: "detached" });
  assert.equal((await api(page, "GET", "/timer")).state, "running");

  await bar.getByRole("button", { name: "Stop timer" }).click();
  const card = recap(page);
  await card.waitFor();
  const time = await api(page, "GET", `/tasks/${report.id}/time`);
  assert.equal(time.entries.length, 2, "the logged minutes and the session");
  const session = time.entries.find((e) => e.source === "timer");
  assert.ok(session.seconds >= 2);
  assert.equal(await api(page, "GET", "/timer"), null);
  await card.getByText(`${duration(session.seconds)} this session`).waitFor();
  await card.getByText(`${duration(time.totalSeconds)} tracked · planned 30m`).waitFor();
  await card.getByText("10m under plan").waitFor();
  await settled(page);
  await saveScreenshot(page, "focus-recap");

  // The Time page shows the service's figures.
  await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Time" }).click();
  await page.getByRole("heading", { name: "Time", level: 1 }).waitFor();
  const stats = await api(page, "GET", "/time/stats");
  assert.equal(stats.entryCount, 2);
  assert.equal(stats.totalSeconds, time.totalSeconds);
  const figure = (caption) =>
    page.locator(".tp-figure", { has: page.getByText(caption, { exact: true }) });
  assert.equal(await figure("total tracked").locator(".tp-figure__value").textContent(), duration(stats.totalSeconds));
  assert.equal(await figure("sessions").locator(".tp-figure__value").textContent(), "2");
  assert.equal(await figure("tasks tracked").locator(".tp-figure__value").textContent(), "1");
  const chart = page.getByRole("figure", { name: "Estimate vs. actual" });
  await chart.getByRole("button", { name: "Write report" }).waitFor();
  await chart.locator(".tp-label--est").getByText("est 30m").waitFor();
  const recent = page.getByRole("list", { name: "Recent activity" }).getByRole("listitem");
  assert.equal(await recent.count(), 2);
  await page.getByRole("figure", { name: "Tracked per day" }).waitFor();
  await settled(page);
  await saveScreenshot(page, "time-page");

  // The charts take their colours from the theme: in dark, the bars turn to the dark accent.
  const barFill = () =>
    chart.locator(".recharts-bar-rectangle path").last().getAttribute("fill");
  const accent = () =>
    page.evaluate(() =>
      getComputedStyle(document.documentElement).getPropertyValue("--accent").trim(),
    );
  const lightFill = await barFill();
  assert.equal(lightFill, await accent(), "the actual bar is the accent");
  await page.emulateMedia({ colorScheme: "dark" });
  await page.waitForFunction(() => document.documentElement.dataset.theme === "dark");
  const darkAccent = await accent();
  assert.notEqual(darkAccent, lightFill);
  await eventually(async () => (await barFill()) === darkAccent, { what: "for the dark bars" });
  await chart.locator(".tp-label--actual").getByText("actual 20m").waitFor();
  await settled(page);
  await saveScreenshot(page, "time-page-dark");
  await page.emulateMedia({ colorScheme: "light" });

  await chart.getByRole("button", { name: "Write report" }).click();
  await page.getByRole("complementary", { name: "Task editor" }).waitFor();
});

test("two browsers on one account: the other shows the session; stopping in both makes one entry", { skip }, async () => {
  const email = uniqueEmail("focus-two");
  const phone = run.browser.page;
  const [task] = await signUpWith(phone, email, [{ title: "Shared session", effort: 15 }]);

  const laptop = await launchChromium();
  try {
    const other = laptop.page;
    await other.goto(`${run.service.origin}/`);
    await other.getByRole("button", { name: /Already have an account/ }).click();
    await other.getByRole("textbox", { name: "Email" }).fill(email);
    await other.getByLabel("Password", { exact: true }).fill(PASSWORD);
    await other.getByRole("button", { name: "Log in", exact: true }).click();
    await other.waitForURL(/\/dashboard$/);
    await other.getByRole("navigation", { name: "Main" }).waitFor();
    assert.equal(await timerBar(other).count(), 0);

    await openPage(phone, "/focus", "Next Actions");
    await queueRow(phone, "Shared session")
      .getByRole("button", { name: "Start a focus session on this task" })
      .click();
    await timerBar(phone).waitFor();
    const started = Date.now();
    await timerBar(other).getByRole("button", { name: "Shared session" }).waitFor({ timeout: POLL_WAIT_MS });
    console.log(`# the other browser showed the session after ${Date.now() - started} ms`);
    await eventually(async () => (await barSeconds(other)) >= 2, { what: "for two seconds" });

    await Promise.all([
      timerBar(phone).getByRole("button", { name: "Stop timer" }).click(),
      timerBar(other).getByRole("button", { name: "Stop timer" }).click(),
    ]);
    await recap(phone).waitFor();
    await recap(other).waitFor();
    const time = await api(phone, "GET", `/tasks/${task.id}/time`);
    assert.equal(time.entries.length, 1, "one session, one entry");
    const shown = `${duration(time.entries[0].seconds)} this session`;
    await recap(phone).getByText(shown).waitFor();
    await recap(other).getByText(shown).waitFor();
    assert.equal((await api(other, "GET", "/time/stats")).entryCount, 1);
  } finally {
    await laptop.close();
  }
});

test("the recommender with 30 minutes at @home proposes only what fits both", { skip }, async () => {
  const { page } = run.browser;
  await signUpWith(page, uniqueEmail("focus-now"), [
    { title: "Water plants", effort: 10, contextTags: ["@home"] },
    { title: "Fold laundry", effort: 30, contextTags: ["@home"] },
    { title: "Read article", effort: 20 },
    { title: "Deep clean", effort: 90, contextTags: ["@home"] },
    { title: "Fix the shelf", contextTags: ["@home"] },
    { title: "Print slides", effort: 15, contextTags: ["@work"] },
  ]);

  await openPage(page, "/focus", "Next Actions");
  const card = page.getByRole("region", { name: "What should I do now?" });
  await card.getByText("Pick a time or context above to get a recommendation.").waitFor();
  await card.getByRole("radio", { name: "30 min" }).click();
  await card.getByRole("textbox", { name: "Context" }).fill("@home");
  await card.getByText("Set aside: 2 too long · 1 in another context.").waitFor();

  const picks = card.getByRole("list", { name: "Recommended tasks" }).getByRole("listitem");
  const titles = await picks.locator(".fq-row__title-text").allTextContents();
  assert.deepEqual(
    [...titles].sort(),
    ["Fold laundry", "Read article", "Water plants"],
    "only tasks of at most 30 minutes, at home or anywhere",
  );
  assert.equal(titles.at(-1), "Read article", "a task made for the context ranks first");
  for (let i = 0; i < (await picks.count()); i++) {
    await picks.nth(i).getByText("Fits in 30 min").waitFor();
  }
  const queue = await page.getByRole("list", { name: "Next actions" }).getByRole("listitem").count();
  assert.equal(queue, 6, "the queue below still lists everything");
  await settled(page);
  await saveScreenshot(page, "focus-recommender");

  await card.getByRole("button", { name: "Reset" }).click();
  await card.getByText("Pick a time or context above to get a recommendation.").waitFor();
});
