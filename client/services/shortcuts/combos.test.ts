import { describe, expect, test } from "vitest";
import { comboFromEvent, formatCombo, isTypingTarget, splitCombo } from "./combos";

const press = (
  key: string,
  mods: Partial<Record<"ctrl" | "meta" | "alt" | "shift", boolean>> = {},
) => ({
  key,
  ctrlKey: !!mods.ctrl,
  metaKey: !!mods.meta,
  altKey: !!mods.alt,
  shiftKey: !!mods.shift,
});

describe("comboFromEvent", () => {
  test.each([
    [press("k", { ctrl: true }), "mod+k"],
    [press("K", { meta: true, shift: true }), "mod+k"],
    [press("N", { shift: true }), "n"],
    [press("n"), "n"],
    [press("?", { shift: true }), "?"],
    [press("/"), "/"],
    [press(","), ","],
    [press("ArrowUp", { shift: true }), "shift+arrowup"],
    [press("Enter", { ctrl: true, alt: true }), "mod+alt+enter"],
    [press(" "), "space"],
    [press("F2"), "f2"],
    [press("+", { ctrl: true }), "mod++"],
  ])("%o makes %s", (event, combo) => {
    expect(comboFromEvent(event)).toBe(combo);
  });

  test.each(["Control", "Shift", "Alt", "Meta", "Dead", "Unidentified"])(
    "%s alone makes none",
    (key) => expect(comboFromEvent(press(key, { shift: key === "Shift" }))).toBeNull(),
  );
});

describe("formatCombo", () => {
  test.each([
    ["mod+k", "⌘K", "Ctrl+K"],
    ["?", "?", "?"],
    ["mod+shift+arrowup", "⌘⇧↑", "Ctrl+Shift+↑"],
    ["alt+enter", "⌥Enter", "Alt+Enter"],
    ["space", "Space", "Space"],
    ["escape", "Esc", "Esc"],
    ["tab", "Tab", "Tab"],
    ["backspace", "⌫", "⌫"],
    ["arrowleft", "←", "←"],
    ["f2", "F2", "F2"],
    ["pagedown", "Pagedown", "Pagedown"],
    ["mod++", "⌘+", "Ctrl++"],
    ["", "—", "—"],
  ])("%s reads %s on macOS and %s elsewhere", (combo, apple, other) => {
    expect(formatCombo(combo, true)).toBe(apple);
    expect(formatCombo(combo, false)).toBe(other);
  });

  test("a combination splits into its modifiers and its key", () => {
    expect(splitCombo("mod+alt+shift+x")).toEqual({ modifiers: ["mod", "alt", "shift"], key: "x" });
    expect(splitCombo("+")).toEqual({ modifiers: [], key: "+" });
  });
});

test("typing targets are text fields, text areas, selects and editable text", () => {
  const make = (html: string) => {
    const holder = document.createElement("div");
    holder.innerHTML = html;
    document.body.append(holder);
    return holder.firstElementChild;
  };
  expect(isTypingTarget(make('<input type="text">'))).toBe(true);
  expect(isTypingTarget(make('<input type="search">'))).toBe(true);
  expect(isTypingTarget(make("<textarea></textarea>"))).toBe(true);
  expect(isTypingTarget(make("<select></select>"))).toBe(true);
  const editable = make('<div contenteditable="true"></div>') as HTMLElement;
  Object.defineProperty(editable, "isContentEditable", { value: true });
  expect(isTypingTarget(editable)).toBe(true);
  expect(isTypingTarget(make('<input type="checkbox">'))).toBe(false);
  expect(isTypingTarget(make("<button>x</button>"))).toBe(false);
  expect(isTypingTarget(null)).toBe(false);
});
