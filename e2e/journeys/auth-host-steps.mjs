// Steps the sign-in journeys take in the real desktop host (a WebDriver session on its window).

export const PASSWORD = "correct horse battery";

export const uniqueEmail = (name) =>
  `${name}-${Date.now()}-${Math.floor(Math.random() * 1e6)}@example.com`;

/** Waits until the page's visible text contains `text`. */
export function waitForText(session, text, timeoutMs = 20000) {
  return session.waitFor("return document.body.innerText.includes(arguments[0]);", {
    args: [text],
    timeoutMs,
  });
}

/** Presses the first button whose text (or accessible name) starts with `label`. */
export async function pressButton(session, label) {
  const pressed = await session.executeScript(
    `const label = arguments[0];
     const button = [...document.querySelectorAll("button")].find((b) =>
       (b.getAttribute("aria-label") || b.textContent || "").trim().startsWith(label));
     if (!button) return false;
     button.click();
     return true;`,
    [label],
  );
  if (!pressed) throw new Error(`no button "${label}"`);
}

/** Types into the element `selector` with real key events. */
export async function typeInto(session, selector, text) {
  const element = await session.findCss(selector);
  await session.sendKeys(element, text);
}

export const SIGN_IN_SCREEN = "under control";

/** On the sign-in screen: switch to "Log in", fill the form and send it. */
export async function logInThroughScreen(session, email, password = PASSWORD) {
  await waitForText(session, SIGN_IN_SCREEN);
  await pressButton(session, "Already have an account?");
  await typeInto(session, 'input[name="email"]', email);
  await typeInto(session, 'input[name="password"]', password);
  await pressButton(session, "Log in");
}

/**
 * Waits for the signed-in frame (its main navigation) once the home redirect has left the
 * start address ("/" or the host's "/index.html"), and answers the pathname.
 */
export function waitForFrame(session, timeoutMs = 20000) {
  return session.waitFor(
    `const home = location.pathname === "/" || location.pathname === "/index.html";
     return document.querySelector('nav[aria-label="Main"]') && !home ? location.pathname : null;`,
    { timeoutMs },
  );
}

/**
 * The offline snapshot as stored: [{ key, me }] per entry (`me` is the session entry's data), or
 * null when there is none. Only call it once the interface has opened its database.
 */
export function readSnapshot(session) {
  return session.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const open = indexedDB.open("tuvo-offline");
    open.onerror = () => done({ error: String(open.error) });
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("cache")) { db.close(); done(null); return; }
      const get = db.transaction("cache").objectStore("cache").get("query-cache");
      get.onerror = () => { db.close(); done({ error: String(get.error) }); };
      get.onsuccess = () => {
        db.close();
        const snapshot = get.result;
        done(snapshot ? snapshot.state.map((entry) => ({
          key: entry.key,
          me: entry.key[0] === "me" ? entry.data : undefined,
        })) : null);
      };
    };`);
}

/** Waits until the stored snapshot's session entry names `email` (null: signed out). */
export async function waitForSnapshotUser(session, email, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const entries = await readSnapshot(session);
    const me = Array.isArray(entries) ? entries.find((e) => e.key[0] === "me") : undefined;
    if (me && (email === null ? me.me === null : me.me?.email === email)) return entries;
    if (Date.now() > deadline) {
      throw new Error(`the snapshot never held ${email}: ${JSON.stringify(entries)}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

/**
 * Waits until no view transition is under way (a title morphing into the task editor): while one
 * runs, the page is drawn as its snapshot and WebDriver finds the real fields not interactable.
 */
export function transitionsSettled(session, timeoutMs = 20000) {
  return session.waitFor(
    `const named = [...document.querySelectorAll("[style]")].some((e) => e.style.viewTransitionName);
     const running = document.getAnimations().some((a) =>
       a.playState === "running" && a.effect?.getTiming().iterations !== Infinity);
     return !named && !running;`,
    { timeoutMs },
  );
}
