// Search and the keyboard in Chromium against the real service: Ctrl+K opens the command palette
// anywhere (in a text field too); typing finds a list, a task and a note, and Enter opens each;
// "New task" opens the new-task pane. The search page: suggestions while typing, the grouped
// results with the words marked, the keyboard through them, the recent searches. A shortcut
// rebound in the settings works after a reload and on a second device signed in to the account.
import { test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { launchChromium, saveScreenshot, settled } from "../lib/chromium.mjs";
import { serviceWithFreshBrowsers } from "../lib/fresh-browsers.mjs";
import { PASSWORD, api, signUp, uniqueEmail } from "./list-steps.mjs";

const run = serviceWithFreshBrowsers({ endShots: "search-end" });
const { skip } = run;

/** Waits for the signed-in frame (its "+" button), whose members listen for the keys. */
const frameShown = (page) =>
  page.getByRole("button", { name: "Add task" }).waitFor();

async function signIn(page, origin, email) {
  await page.goto(`${origin}/`);
  await page.getByRole("button", { name: /Already have an account/ }).click();
  await page.getByRole("textbox", { name: "Email" }).fill(email);
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await page.getByRole("button", { name: "Log in", exact: true }).click();
  // The frame, wherever the account was last (the last location follows the account).
  await frameShown(page);
}

const palette = (page) => page.getByRole("dialog", { name: "Command palette" });
const paletteBox = (page) =>
  palette(page).getByRole("combobox", { name: "Command palette" });
const option = (scope, name) =>
  scope.getByRole("option", { name: new RegExp(`^${name}`) });

/** Opens the palette with Ctrl+K and types `text`; waits for the row named `first` to lead. */
async function paletteSearch(page, text, wanted) {
  await page.keyboard.press("Control+k");
  await paletteBox(page).waitFor();
  assert.equal(
    await paletteBox(page).inputValue(),
    "",
    "each opening starts empty",
  );
  await page.keyboard.type(text);
  await option(palette(page), wanted).waitFor();
}

/** Moves the palette's highlight down to the row named `name` and runs it with Enter. */
async function runRow(page, name) {
  const rows = palette(page).getByRole("option");
  const count = await rows.count();
  for (let i = 0; i < count; i++) {
    if ((await rows.nth(i).getAttribute("aria-selected")) === "true") {
      const text = (await rows.nth(i).textContent()) ?? "";
      if (text.startsWith(name)) break;
    }
    await page.keyboard.press("ArrowDown");
  }
  assert.match(
    (await palette(page)
      .locator('[role="option"][aria-selected="true"]')
      .textContent()) ?? "",
    new RegExp(`^${name}`),
  );
  await page.keyboard.press("Enter");
  await palette(page).waitFor({ state: "detached" });
}

test(
  "Ctrl+K finds a list, a task and a note anywhere, and Enter opens each",
  { skip },
  async () => {
    const { page } = run.browser;
    await signUp(page, run.service.origin, uniqueEmail("palette"));
    const list = await api(page, "POST", "/lists", {
      name: "Quarterly planning",
    });
    await api(page, "POST", "/tasks", {
      title: "Draft the quarterly report",
      listId: list.id,
    });
    const note = await api(page, "POST", "/notes", {
      title: "Quarterly retro",
      content: "What went well this quarter",
    });
    // The same words in another account never show.
    const other = await launchChromium();
    try {
      await signUp(
        other.page,
        run.service.origin,
        uniqueEmail("palette-other"),
      );
      await api(other.page, "POST", "/tasks", {
        title: "Quarterly secret",
        listId: null,
      });
    } finally {
      await other.close();
    }

    // From the dashboard: the list leads (the service's order: lists, tasks, notes).
    await paletteSearch(page, "quarterly", "Quarterly planning");
    const names = await palette(page).getByRole("option").allTextContents();
    assert.ok(
      names.some((n) => n.startsWith("Draft the quarterly report")),
      names.join(" | "),
    );
    assert.ok(
      names.some((n) => n.startsWith("Quarterly retro")),
      names.join(" | "),
    );
    assert.ok(!names.some((n) => n.includes("secret")), names.join(" | "));
    for (const header of ["Lists & projects", "Tasks", "Notes"]) {
      await palette(page).getByText(header, { exact: true }).waitFor();
    }
    await settled(page);
    await saveScreenshot(page, "search-palette");
    await runRow(page, "Quarterly planning");
    await page.waitForURL(new RegExp(`/lists/${list.id}$`));
    await page
      .getByRole("heading", { name: "Quarterly planning" })
      .first()
      .waitFor();

    // From inside a text field (the list's quick add), the combination still opens the palette.
    const quickAdd = page.getByRole("textbox", { name: /^Add a task/ }).first();
    await quickAdd.click();
    await page.keyboard.press("Control+k");
    await paletteBox(page).waitFor();
    assert.equal(
      await quickAdd.inputValue(),
      "",
      "nothing was typed into the field",
    );
    await page.keyboard.press("Escape");
    await palette(page).waitFor({ state: "detached" });

    await paletteSearch(page, "quarterly rep", "Draft the quarterly report");
    await runRow(page, "Draft the quarterly report");
    await page.getByRole("complementary", { name: "Task editor" }).waitFor();

    await paletteSearch(page, "retro", "Quarterly retro");
    await runRow(page, "Quarterly retro");
    await page.waitForURL(/\/notes/);
    assert.ok(
      page.url().includes(note.id) ||
        (await page.getByText("What went well").count()) > 0,
    );
    // The note's own title, in the main area (the task editor beside it has one too).
    const noteTitle = page
      .getByRole("main")
      .getByRole("textbox", { name: "Title", exact: true });
    await noteTitle.waitFor();
    assert.equal(await noteTitle.inputValue(), "Quarterly retro");

    // "New task" opens the new-task pane; Ctrl+K again closes an open palette.
    await paletteSearch(page, "new task", "New task");
    await page.keyboard.press("Enter");
    await page.getByRole("complementary", { name: "New task" }).waitFor();
    await page.keyboard.press("Control+k");
    await paletteBox(page).waitFor();
    await page.keyboard.press("Control+k");
    await palette(page).waitFor({ state: "detached" });
  },
);

test(
  "the search page: suggestions, grouped results, the keyboard and recent searches",
  { skip },
  async () => {
    const { page } = run.browser;
    await signUp(page, run.service.origin, uniqueEmail("search-page"));
    const inbox = (await api(page, "GET", "/lists/tree"))[0];
    await api(page, "POST", "/tasks", {
      title: "Order café beans",
      listId: inbox.id,
    });
    await api(page, "POST", "/tasks", {
      title: "Call the roaster",
      description: "ask about the cafe blend",
      listId: inbox.id,
    });
    const note = await api(page, "POST", "/notes", {
      title: "Café crawl",
      content: "Places to try",
    });

    // "/" goes to the search page from anywhere but a field.
    await page.keyboard.press("/");
    await page.waitForURL(/\/search$/);
    const box = page.getByRole("combobox", { name: "Search" });
    await box.waitFor();
    assert.equal(
      await box.evaluate((el) => el === document.activeElement),
      true,
      "box focused",
    );
    await box.pressSequentially("cafe");
    const suggestions = page.getByRole("listbox", { name: "Suggestions" });
    await option(suggestions, "Order café beans").waitFor();
    await option(suggestions, "Café crawl").waitFor();

    await page.keyboard.press("Enter");
    await page.waitForURL(/\/search\?q=cafe$/);
    const results = page.getByRole("listbox", { name: "Search results" });
    const tasks = results.getByRole("group", { name: /^Tasks/ });
    await option(tasks, "Order café beans").waitFor();
    // Title matches first, the description's match after it, with its snippet.
    assert.deepEqual(
      (await tasks.getByRole("option").allTextContents()).map(
        (t) => t.split("Inbox")[0],
      ),
      ["Order café beans", "Call the roasterask about the cafe blend"],
    );
    assert.equal(await tasks.locator("mark").last().textContent(), "cafe");
    await settled(page);
    await saveScreenshot(page, "search-results");

    // Down three times from none: the two tasks, then the note; Enter opens it.
    for (let i = 0; i < 3; i++) await page.keyboard.press("ArrowDown");
    assert.match(
      (await results
        .locator('[role="option"][aria-selected="true"]')
        .textContent()) ?? "",
      /^Café crawl/,
    );
    await page.keyboard.press("Enter");
    await page.waitForURL(new RegExp(`/notes`));
    await page.getByRole("textbox", { name: "Title", exact: true }).waitFor();
    assert.equal(
      await page
        .getByRole("textbox", { name: "Title", exact: true })
        .inputValue(),
      "Café crawl",
    );
    assert.ok(note.id);

    // The committed search survives a reload; with no query the recent searches show.
    await page.goto(`${run.service.origin}/search?q=cafe`);
    assert.equal(
      await page.getByRole("combobox", { name: "Search" }).inputValue(),
      "cafe",
    );
    await option(
      page.getByRole("listbox", { name: "Search results" }),
      "Order café beans",
    ).waitFor();
    await page.goto(`${run.service.origin}/search`);
    await page.getByRole("heading", { name: "Recent searches" }).waitFor();
    await page.getByRole("button", { name: "cafe", exact: true }).click();
    await page.waitForURL(/\/search\?q=cafe$/);

    // Nothing found.
    const searchBox = page.getByRole("combobox", { name: "Search" });
    await searchBox.fill("zzzxq");
    await page.keyboard.press("Enter");
    await page.getByText("No matches").waitFor();
    await page
      .getByText(
        "Nothing found for “zzzxq”. Try a different word or check your spelling.",
      )
      .waitFor();
  },
);

test(
  "a rebound shortcut works after a reload and on a second device",
  { skip },
  async () => {
    const { page } = run.browser;
    const email = uniqueEmail("rebind");
    await signUp(page, run.service.origin, email);
    await page.goto(`${run.service.origin}/settings#shortcuts`);
    const group = page.getByRole("region", { name: "Keyboard shortcuts" });
    const row = group
      .getByRole("listitem")
      .filter({ hasText: "Go to Calendar" });
    await row.getByRole("button", { name: "Rebind" }).click();
    await row.getByText("Press a key…").waitFor();
    const saved = page.waitForResponse(
      (r) =>
        r.request().method() === "PUT" && r.url().includes("/api/preferences/"),
    );
    await page.keyboard.press("y");
    await row.getByText("Y", { exact: true }).waitFor();
    await row
      .getByRole("button", { name: "Reset Go to Calendar to default" })
      .waitFor();
    assert.equal((await saved).status(), 200);
    // Pressing it while recording did not go anywhere.
    assert.match(page.url(), /\/settings(#shortcuts)?$/);

    await page.keyboard.press("y");
    await page.waitForURL(/\/calendar$/);
    await page.goto(`${run.service.origin}/dashboard`);
    await frameShown(page);
    await page.keyboard.press("y");
    await page.waitForURL(/\/calendar$/);
    // The old key does nothing now: "g" then "f" (Focus) lands on Focus without passing Calendar.
    await page.goto(`${run.service.origin}/dashboard`);
    await frameShown(page);
    await page.evaluate(() => {
      window.__paths = [];
      const push = history.pushState.bind(history);
      history.pushState = (state, title, url) => {
        window.__paths.push(String(url));
        push(state, title, url);
      };
    });
    await page.keyboard.press("g");
    await page.keyboard.press("f");
    await page.waitForURL(/\/focus$/);
    assert.deepEqual(await page.evaluate(() => window.__paths), ["/focus"]);

    const second = await launchChromium();
    try {
      // The service's preferences fold over the new device's own once it is signed in.
      await signIn(second.page, run.service.origin, email);
      await second.page.waitForFunction(
        () =>
          JSON.parse(localStorage.getItem("tasklist:settings") ?? "{}")
            .keyboardShortcuts?.["go-calendar"] === "y",
      );
      await frameShown(second.page);
      await second.page.keyboard.press("y");
      await second.page.waitForURL(/\/calendar$/);
      // And the help lists it.
      await second.page.keyboard.press("?");
      const help = second.page.getByRole("dialog", {
        name: "Keyboard shortcuts",
      });
      await help
        .getByRole("listitem")
        .filter({ hasText: "Go to Calendar" })
        .getByText("Y")
        .waitFor();
      await help.getByRole("button", { name: "Close" }).click();
      await help.waitFor({ state: "detached" });
    } finally {
      await second.close();
    }
  },
);
