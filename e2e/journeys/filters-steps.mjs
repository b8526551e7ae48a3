// Steps the smart-filter journeys share in Chromium.

import { api } from "./list-steps.mjs";

function escape(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/** The flat row showing `title` (exactly) in the visible view. */
export function flatRow(page, title) {
  return page.locator(".frame-view:not([hidden]) .fl-row").filter({
    has: page.locator(".lv-title__text", {
      hasText: new RegExp(`^${escape(title)}$`),
    }),
  });
}

/** The titles of the drawn flat rows, top to bottom. */
export function flatTitles(page) {
  return page
    .locator(".frame-view:not([hidden]) .fl-row .lv-title__text")
    .allTextContents();
}

/** An instant `days` from today's local date at hh:mm, in the page's own time zone. */
export function localInstant(page, days, hour, minute = 0) {
  return page.evaluate(
    ([d, h, m]) => {
      const now = new Date();
      return new Date(
        now.getFullYear(),
        now.getMonth(),
        now.getDate() + d,
        h,
        m,
      ).toISOString();
    },
    [days, hour, minute],
  );
}

/** Creates a task through the service. */
export function createTask(page, fields) {
  return api(page, "POST", "/tasks", fields);
}

/** Opens a filter and waits for its list or its empty state. */
export async function openFilter(page, origin, name, title) {
  await page.goto(`${origin}/filter/${name}`);
  await page.getByRole("heading", { name: title, level: 1 }).waitFor();
  await page
    .locator(".frame-view:not([hidden])")
    .locator(".fl-list, .fp-empty")
    .first()
    .waitFor();
}

/** Drags the row `from` by its grip onto the row `onto` with the mouse. */
export async function dragRow(page, from, onto) {
  const source = flatRow(page, from);
  await source.hover();
  const grip = source.getByRole("button", { name: `Drag ${from} to reorder` });
  const start = await grip.boundingBox();
  const target = await flatRow(page, onto).boundingBox();
  const x = start.x + start.width / 2;
  const y = start.y + start.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  // The drag starts once the pointer has moved 6 px.
  await page.mouse.move(x, y + 8, { steps: 2 });
  await page.mouse.move(x, target.y + target.height / 2, { steps: 12 });
  await page.mouse.up();
}

/** A smart filter as the service answers it for the page's own time zone. */
export async function serviceFilter(page, name) {
  const offset = await page.evaluate(() => new Date().getTimezoneOffset());
  const completed = name === "completed";
  return api(
    page,
    "GET",
    `/tasks?tzOffset=${offset}&filter=${name}&includeCompleted=${completed}`,
  );
}
