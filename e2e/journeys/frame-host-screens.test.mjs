// The real desktop host at 1280 and 720 px, light and dark: the sign-in screen and the empty frame
// hold what their pictures show (read from the page, not from pixels): the texts of the sign-in
// card inside the window, and the frame's columns: sidebar beside the main column when wide, top
// bar and tab bar when narrow. Each state is saved to $TUVO_ARTIFACTS as
// frame-host-<screen>-<width>-<scheme>.png.
import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { saveArtifact } from "../lib/chromium.mjs";
import { hostAvailable, launchHost } from "../lib/host.mjs";
import { SERVER_BINARY, registerUser, startService } from "../lib/service.mjs";
import {
  PASSWORD,
  SIGN_IN_SCREEN,
  logInThroughScreen,
  uniqueEmail,
  waitForFrame,
  waitForText,
} from "./auth-host-steps.mjs";

const available = () => hostAvailable() && existsSync(SERVER_BINARY);
const skip = available() ? false : "the host or the service is not built";
const WIDTHS = [1280, 720];
const SCHEMES = ["light", "dark"];

let service;
let host;

before(async () => {
  if (skip) return;
  service = await startService({ web: false });
  host = await launchHost({ serviceOrigin: service.origin });
});

after(async () => {
  await host?.stop();
  await service?.stop();
});

// Shared by the probes below: whether an element is drawn inside the window.
const IN_SIGHT = `
  const inSight = (el) => {
    if (!el || el.closest("[hidden],[inert]")) return false;
    const r = el.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && r.left >= -1 && r.right <= innerWidth + 1 &&
      r.bottom > 0 && r.top < innerHeight && getComputedStyle(el).visibility !== "hidden";
  };
  const text = (el) => (el?.innerText ?? "").replace(/\\s+/g, " ").trim();`;

/** What the sign-in screen shows, as the page has it. */
const SIGN_IN_PROBE = `${IN_SIGHT}
  const card = document.querySelector("main.auth-card");
  return {
    theme: document.documentElement.dataset.theme,
    cardInSight: inSight(card),
    title: text(card?.querySelector("h1")),
    subtitle: text(card?.querySelector(".auth-subtitle")),
    switchTo: text(card?.querySelector(".auth-switch button")),
    scrollsSideways: document.documentElement.scrollWidth > innerWidth,
  };`;

/** What the signed-in frame shows: its columns and bars. */
const FRAME_PROBE = `${IN_SIGHT}
  const frame = document.querySelector(".frame");
  const sidebar = document.querySelector('nav[aria-label="Main"]');
  const main = document.getElementById("frame-main");
  const tabs = document.querySelector('nav[aria-label="Tabs"]');
  const links = (nav) => [...(nav?.querySelectorAll("a") ?? [])].filter(inSight).map(text);
  return {
    theme: document.documentElement.dataset.theme,
    layout: frame?.dataset.layout,
    sidebarInSight: inSight(sidebar),
    sidebarLinks: links(sidebar),
    mainBesideSidebar: inSight(sidebar) && inSight(main) &&
      main.getBoundingClientRect().left >= sidebar.getBoundingClientRect().right - 1,
    mainInSight: inSight(main),
    menuButton: inSight(document.querySelector('button[aria-label="Open menu"]')),
    tabs: links(tabs),
    moreButton: inSight(tabs?.querySelector('button[aria-label="More — open navigation"]')),
    scrollsSideways: document.documentElement.scrollWidth > innerWidth,
  };`;

/** Chooses the colour scheme through the settings record and reloads the interface. */
async function useScheme(session, scheme, ready) {
  await session.executeScript(
    `const stored = JSON.parse(localStorage.getItem("tasklist:settings") || "{}");
     localStorage.setItem("tasklist:settings", JSON.stringify({ ...stored, theme: arguments[0] }));
     location.reload();`,
    [scheme],
  );
  await session.waitFor("return document.documentElement.dataset.theme === arguments[0];", {
    args: [scheme],
  });
  await ready();
}

/**
 * For every scheme and width: sizes the window, waits until the screen is at rest (splash gone,
 * fonts loaded, shown images decoded), checks what it shows with `expect(probe, width, scheme)`
 * and saves the picture.
 */
async function eachLook(session, name, { ready, probe, expect }) {
  for (const scheme of SCHEMES) {
    for (const width of WIDTHS) {
      await session.setWindowRect({ width, height: 832 });
      await useScheme(session, scheme, ready);
      const innerWidth = await session.executeScript("return window.innerWidth;");
      assert.ok(Math.abs(innerWidth - width) <= 16, `window ${innerWidth} px wide, not ${width}`);
      await session.waitFor(
        `return !document.getElementById("boot-splash") && document.fonts.status === "loaded" &&
           [...document.images].every((i) => !i.offsetParent || (i.complete && i.naturalWidth > 0));`,
      );
      const shown = await session.executeScript(probe);
      expect(shown, width, scheme);
      await saveArtifact(`frame-host-${name}-${width}-${scheme}`, await session.screenshot());
    }
  }
}

test("sign-in screen and empty frame, wide and narrow, light and dark", { skip }, async () => {
  const { session } = host;
  const email = uniqueEmail("screens");
  await registerUser(service.origin, email, PASSWORD);

  await eachLook(session, "sign-in", {
    ready: () => waitForText(session, SIGN_IN_SCREEN),
    probe: SIGN_IN_PROBE,
    expect: (shown, width, scheme) => {
      assert.deepEqual(
        shown,
        {
          theme: scheme,
          cardInSight: true,
          title: "Get your day under control",
          subtitle: "Tasks, notes and plans together in one private place.",
          switchTo: "Already have an account? Log in",
          scrollsSideways: false,
        },
        `sign-in at ${width} px, ${scheme}`,
      );
    },
  });

  await logInThroughScreen(session, email);
  await waitForFrame(session);
  await eachLook(session, "frame", {
    ready: () => waitForFrame(session),
    probe: FRAME_PROBE,
    expect: (shown, width, scheme) => {
      const where = `frame at ${width} px, ${scheme}`;
      assert.equal(shown.theme, scheme, where);
      assert.equal(shown.mainInSight, true, where);
      assert.equal(shown.scrollsSideways, false, where);
      if (width >= 1280) {
        // Two columns: the sidebar with its navigation, the main column to its right; no bars.
        assert.equal(shown.layout, "wide", where);
        assert.equal(shown.mainBesideSidebar, true, where);
        assert.ok(
          shown.sidebarLinks.some((link) => link.startsWith("Today")),
          `${where}: ${shown.sidebarLinks}`,
        );
        assert.equal(shown.menuButton, false, where);
        assert.deepEqual(shown.tabs, [], where);
      } else {
        // One column between the top bar and the tab bar; the sidebar waits in its drawer.
        assert.equal(shown.layout, "narrow", where);
        assert.equal(shown.sidebarInSight, false, where);
        assert.equal(shown.menuButton, true, where);
        assert.deepEqual(shown.tabs, ["Today", "Calendar", "Notes"], where);
        assert.equal(shown.moreButton, true, where);
      }
    },
  });
});
