// Steps the calendar journeys share in Chromium.

import { PASSWORD } from "./list-steps.mjs";

/** A same-origin JSON call from the page with its session, its zone and a client id. */
export function call(page, method, path, body) {
  return page.evaluate(
    async ([m, p, b]) => {
      const response = await fetch(`/api${p}`, {
        method: m,
        headers: {
          "x-client-id": "e2e-journeys",
          "x-time-zone": Intl.DateTimeFormat().resolvedOptions().timeZone,
          ...(b === undefined ? {} : { "content-type": "application/json" }),
        },
        body: b === undefined ? undefined : JSON.stringify(b),
      });
      const text = await response.text();
      if (!response.ok) throw new Error(`${m} ${p}: ${response.status} ${text}`);
      return text ? JSON.parse(text) : null;
    },
    [method, path, body],
  );
}

/** Signs up through the sign-in screen and opens the calendar. */
export async function signUpToCalendar(page, origin, email) {
  await page.goto(`${origin}/`);
  await page.getByRole("textbox", { name: "Email" }).fill(email);
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await page.getByRole("button", { name: "Sign up" }).click();
  await page.waitForURL(/\/dashboard$/);
  await page.goto(`${origin}/calendar`);
  await page.getByRole("heading", { name: "Calendar", level: 1 }).waitFor();
}

/** The view switch. */
export async function showFace(page, name) {
  await page.getByRole("radio", { name, exact: true }).click();
}

/** A block of the Day/Week grid on a local day, by its exact title. */
export function block(page, dayKey, title) {
  return page
    .locator(`.cal-col[data-day="${dayKey}"] .cal-block`)
    .filter({ has: page.locator(".cal-block__title", { hasText: new RegExp(`^${escape(title)}$`) }) });
}

/** A chip of the month grid on a local day, by its exact title. */
export function monthChip(page, dayKey, title) {
  return page
    .locator(`.cal-mcell[data-day="${dayKey}"] .cal-mchip`)
    .filter({ has: page.locator(".cal-mchip__title", { hasText: new RegExp(`^${escape(title)}$`) }) });
}

function escape(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/** Moves the grid's scroll box so the given hour is near its top. */
export async function scrollGridTo(page, hour) {
  await page.evaluate((h) => {
    const box = document.querySelector(".cal-scroll");
    const row = document.querySelector(".cal-gutter__hour");
    box.scrollTop = h * row.getBoundingClientRect().height - 40;
  }, hour);
}

/** Presses the pointer on `from` and releases it at the point (x, y), moving in steps. */
export async function dragTo(page, from, x, y) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + 5, from.y + 5, { steps: 2 });
  await page.mouse.move(x, y, { steps: 12 });
  await page.mouse.up();
}

export const center = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });
