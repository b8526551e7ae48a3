import { DARK_SCHEME, installFakeMedia, mediaListenerCount, setMedia } from "../testing/fakeMedia";
import { applyAccent, applyDensity, applyOled, applyTheme, resolveTheme } from "./applySettings";
import type { Accent } from "./appSettings";

const html = document.documentElement;

describe("applying settings to the document", () => {
  beforeEach(() => installFakeMedia({ [DARK_SCHEME]: false }));
  afterEach(() => applyTheme("light"));

  it.each([
    ["light", false, "light"],
    ["light", true, "light"],
    ["dark", false, "dark"],
    ["system", false, "light"],
    ["system", true, "dark"],
  ] as const)("resolves %s with the OS dark=%s to %s", (theme, osDark, expected) => {
    setMedia(DARK_SCHEME, osDark);
    expect(resolveTheme(theme)).toBe(expected);
  });

  it("follows the operating system while the choice is system, and only then", () => {
    applyTheme("system");
    expect(html.dataset.theme).toBe("light");
    setMedia(DARK_SCHEME, true);
    expect(html.dataset.theme).toBe("dark");
    expect(html.style.colorScheme).toBe("dark");

    applyTheme("light");
    expect(mediaListenerCount(DARK_SCHEME)).toBe(0);
    setMedia(DARK_SCHEME, false);
    setMedia(DARK_SCHEME, true);
    expect(html.dataset.theme).toBe("light");
  });

  it("sets accent, true black and density attributes", () => {
    applyAccent("teal");
    expect(html.dataset.accent).toBe("teal");
    applyAccent("neon" as Accent);
    expect(html.dataset.accent).toBe("indigo");
    applyOled(true);
    expect(html.dataset.oled).toBe("true");
    applyOled(false);
    expect(html.dataset.oled).toBeUndefined();
    applyDensity("compact");
    expect(html.dataset.density).toBe("compact");
    applyDensity("comfortable");
    expect(html.dataset.density).toBe("comfortable");
  });
});
