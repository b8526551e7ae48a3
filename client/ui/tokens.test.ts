import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { ACCENTS } from "../services/settings/appSettings";
import { ACCENT_TONES } from "../services/settings/accents";

const css = readFileSync(resolve(__dirname, "tokens.css"), "utf8").replace(/\/\*[\s\S]*?\*\//g, "");

/** Custom properties declared in each rule, merged per selector. */
function rules(): Map<string, Map<string, string>> {
  const out = new Map<string, Map<string, string>>();
  for (const [, selector, body] of css.matchAll(/([^{}]+)\{([^{}]*)\}/g)) {
    const key = selector.trim().replace(/\s+/g, " ");
    const props = out.get(key) ?? new Map<string, string>();
    for (const [, name, value] of body.matchAll(/(--[\w-]+)\s*:\s*([^;]+);/g)) {
      props.set(name, value.trim().replace(/\s+/g, " "));
    }
    out.set(key, props);
  }
  return out;
}

const all = rules();
const rule = (selector: string) => {
  const found = all.get(selector);
  if (!found) throw new Error(`no rule for ${selector}`);
  return found;
};
const lightSelector = (accent: string) =>
  accent === "indigo" ? ":root" : `:root[data-accent="${accent}"]`;
const darkSelector = (accent: string) =>
  accent === "indigo"
    ? ':root[data-theme="dark"]'
    : `:root[data-theme="dark"][data-accent="${accent}"]`;

describe("design tokens", () => {
  it.each(ACCENTS)("give %s the exact main tones of the accent table", (accent) => {
    expect(rule(lightSelector(accent)).get("--accent")).toBe(ACCENT_TONES[accent].light);
    expect(rule(darkSelector(accent)).get("--accent")).toBe(ACCENT_TONES[accent].dark);
  });

  it("define the whole accent palette for every preset in both schemes", () => {
    const names = [...rule(":root").keys()].filter((n) => n.startsWith("--accent"));
    expect(names.length).toBeGreaterThanOrEqual(8);
    for (const accent of ACCENTS) {
      for (const selector of [lightSelector(accent), darkSelector(accent)]) {
        const props = rule(selector);
        for (const name of names) expect(props.has(name), `${selector} ${name}`).toBe(true);
      }
    }
  });

  it("give the dark scheme every colour the light scheme has", () => {
    const light = [...rule(":root").keys()].filter((n) => n.startsWith("--color-"));
    const dark = rule(':root[data-theme="dark"]');
    for (const name of light.filter((n) => n !== "--color-focus")) {
      expect(dark.has(name), name).toBe(true);
    }
  });

  it("give true black pure black backgrounds only in the dark scheme", () => {
    const oled = rule(':root[data-theme="dark"][data-oled="true"]');
    expect(oled.get("--color-canvas")).toBe("#000000");
    expect([...all.keys()].filter((s) => s.includes("data-oled"))).toEqual([
      ':root[data-theme="dark"][data-oled="true"]',
    ]);
  });

  it("keep spacing on the 8-px grid (with 4-px and 2-px half steps)", () => {
    for (const [name, value] of rule(":root")) {
      if (!name.startsWith("--space-") || value === "0" || value === "1px") continue;
      const px = Number.parseInt(value, 10);
      expect(
        px % 8 === 0 || px === 2 || px === 4 || px === 12 || px === 20,
        `${name} ${value}`,
      ).toBe(true);
    }
  });
});
