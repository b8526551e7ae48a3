// The palette's side of search under load (see run.sh): in Chromium, signed in to the seeded
// account, opens the command palette with Ctrl+K and types a prefix; times from the moment the
// suggestions' answer has arrived in the page (its whole body read) to the palette's rows showing
// it, and counts the animation frames from the answer to the first frame that shows it (1: the
// very next frame). Usage: node palette-bench.mjs ORIGIN COOKIE LABEL
import { launchChromium } from "../../e2e/lib/chromium.mjs";

const [origin, cookie, label] = process.argv.slice(2);
const PREFIXES = [
  "mee",
  "bud",
  "rev",
  "gro",
  "cal",
  "ema",
  "inv",
  "rep",
  "pla",
  "off",
  "den",
  "ins",
  "tax",
  "ren",
  "pas",
  "bir",
  "gif",
  "tea",
  "pro",
  "lau",
  "dra",
  "cli",
  "con",
  "boo",
  "m",
  "b",
  "c",
  "p",
  "caf",
  "cre",
];

const median = (values) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const max = (values) => Math.max(...values);

/** In the page: notes when the answer for the expected text arrives and when the rows show it. */
function installProbe() {
  const probe = { q: null, done: null };
  window.__paletteBench = probe;
  const rowsShown = () =>
    [
      ...document.querySelectorAll(
        '[aria-label="Command palette"] [role="option"]',
      ),
    ].map((row) => row.textContent ?? "");
  const original = window.fetch;
  window.fetch = async (input, init) => {
    const response = await original(input, init);
    const url = new URL(
      String(input instanceof Request ? input.url : input),
      location.href,
    );
    if (
      url.pathname === "/api/search/suggest" &&
      url.searchParams.get("q") === probe.q
    ) {
      const labels = JSON.parse(await response.clone().text()).map(
        (s) => s.label,
      );
      const answeredAt = performance.now();
      const shows = () => {
        const rows = rowsShown();
        return labels.every((l) => rows.some((row) => row.startsWith(l)));
      };
      let drawnAt = null;
      const observer = new MutationObserver(() => {
        if (drawnAt === null && shows()) drawnAt = performance.now();
      });
      observer.observe(document.body, {
        childList: true,
        subtree: true,
        characterData: true,
      });
      let frames = 0;
      const frame = () => {
        frames += 1;
        if (shows()) {
          observer.disconnect();
          drawnAt ??= performance.now();
          probe.done({
            drawMs: drawnAt - answeredAt,
            frames,
            rows: labels.length,
          });
        } else {
          requestAnimationFrame(frame);
        }
      };
      requestAnimationFrame(frame);
    }
    return response;
  };
}

const { context, page, close } = await launchChromium();
try {
  const [name, value] = cookie.split("=");
  await context.addCookies([{ name, value, url: origin }]);
  await page.goto(`${origin}/dashboard`);
  await page.getByRole("button", { name: "Add task" }).waitFor();
  await page.evaluate(installProbe);
  const draws = [];
  const frames = [];
  let rows = 0;
  for (const prefix of PREFIXES) {
    await page.keyboard.press("Control+k");
    await page.getByRole("combobox", { name: "Command palette" }).waitFor();
    const measured = page.evaluate(
      (q) =>
        new Promise((resolve) => {
          window.__paletteBench.q = q;
          window.__paletteBench.done = resolve;
        }),
      prefix,
    );
    await page.keyboard.type(prefix);
    const result = await measured;
    draws.push(result.drawMs);
    frames.push(result.frames);
    rows += result.rows;
    await page.keyboard.press("Escape");
    await page
      .getByRole("combobox", { name: "Command palette" })
      .waitFor({ state: "detached" });
  }
  console.log(
    `${label} palette, ${PREFIXES.length} typed prefixes (${(rows / PREFIXES.length).toFixed(1)} ` +
      `suggestions each): answer → rows drawn median ${median(draws).toFixed(2)} ms, ` +
      `max ${max(draws).toFixed(2)} ms; frames from the answer to the first showing it: ` +
      `median ${median(frames)}, max ${max(frames)}`,
  );
} finally {
  await close();
}
