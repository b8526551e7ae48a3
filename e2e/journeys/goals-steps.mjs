// Steps the goals journeys share in Chromium (a Playwright page on the service's origin).

/** The local day `days` from now, as a date field holds it ("YYYY-MM-DD"). */
export function dayField(days, from = new Date()) {
  const d = new Date(from.getFullYear(), from.getMonth(), from.getDate() + days);
  const pad = (n) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

/** The goal's detail pane. */
export const detail = (page) => page.getByRole("region", { name: "Goal" });

/** The overall progress ring's name, e.g. "Overall progress 40%". */
export const ringName = (page) =>
  detail(page).getByRole("img", { name: /^Overall progress/ }).getAttribute("aria-label");

/** Waits until the ring reads `percent`. */
export async function ringShows(page, percent) {
  await detail(page).getByRole("img", { name: `Overall progress ${percent}%` }).waitFor();
}

/** The key-result row titled `title` (exactly). */
export function keyResult(page, title) {
  return page.locator(".gl-kr").filter({
    has: page.locator(".gl-kr__title", { hasText: new RegExp(`^${escape(title)}$`) }),
  });
}

function escape(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/** The status pill a key result (or, with no title, the goal's heading badges) shows. */
export function keyResultStatus(page, title) {
  return keyResult(page, title).locator(".gl-kr__head .gl-pill").textContent();
}

export function goalStatus(page) {
  return detail(page).locator(".gl-goal__badges .gl-pill").textContent();
}

/** Creates a goal through its form. */
export async function createGoal(page, { name, mode = "OKR", targetDate = "" }) {
  const start = page.getByRole("button", { name: /^Create (a|new) goal$/ }).first();
  await start.click();
  const form = page.getByRole("form", { name: "New goal" });
  await form.getByRole("textbox", { name: "Name" }).fill(name);
  await form.getByRole("radio", { name: mode }).click();
  if (targetDate) await form.getByLabel("Target date").fill(targetDate);
  await form.getByRole("button", { name: "Create goal" }).click();
  await detail(page).getByRole("heading", { name, exact: true }).waitFor();
}

/**
 * Adds a key result through its form: `kind` "Metric" with `numbers` {Start, Current, Target,
 * Unit}, "Task" with `tasks` (titles as the chooser offers them), or "List" with `listId`.
 */
export async function addKeyResult(page, { title, kind = "Metric", numbers = {}, tasks = [], listId }) {
  await detail(page).getByRole("button", { name: /^Add (key result|milestone)$/ }).first().click();
  const form = page.getByRole("form", { name: /^New (key result|milestone)$/ });
  await form.getByRole("textbox", { name: "Title" }).fill(title);
  await form.getByRole("radio", { name: kind }).click();
  for (const [label, value] of Object.entries(numbers)) {
    await form.getByLabel(label, { exact: true }).fill(String(value));
  }
  for (const [i, task] of tasks.entries()) {
    const chooser = form.getByRole("combobox", {
      name: i === 0 ? "Choose a task…" : "Add another task…",
    });
    await chooser.selectOption({ label: task });
    await form.getByRole("button", { name: `Remove ${task.replace(/^✓ /, "")}` }).waitFor();
  }
  if (listId) await form.getByLabel("Linked list").selectOption(listId);
  await form.getByRole("button", { name: /^Add (key result|milestone)$/ }).click();
  await keyResult(page, title).waitFor();
}

/**
 * Holds the page's requests matching `pattern` (and `method`) until `release` is called; `held`
 * resolves with the first one held. Once released, the handler lets requests pass.
 */
export async function holdRequests(page, pattern, method) {
  let open;
  const gate = new Promise((resolve) => (open = resolve));
  let released = false;
  let arrived;
  const held = new Promise((resolve) => (arrived = resolve));
  await page.route(pattern, async (route) => {
    if (released || (method && route.request().method() !== method)) return route.fallback();
    arrived(route.request());
    await gate;
    await route.continue().catch(() => {});
  });
  return {
    held,
    release: async () => {
      released = true;
      open();
    },
  };
}
