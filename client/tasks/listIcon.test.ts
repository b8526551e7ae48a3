import { Folder, Rocket } from "lucide-react";
import { expect, it } from "vitest";
import { readListIcon } from "./listIcon";

it.each([
  ["emoji:🚀", { kind: "emoji", emoji: "🚀" }],
  ["📋", { kind: "emoji", emoji: "📋" }],
  ["pack:lucide:folder", { kind: "glyph", icon: Folder }],
  ["pack:lucide:rocket", { kind: "glyph", icon: Rocket }],
  ["pack:lucide:nonesuch", null],
  ["pack:lucide:toString", null],
  ["emoji:", null],
  ["", null],
  ["   ", null],
  [null, null],
  ["plain text", null],
])("%j reads as %o", (value, expected) => {
  expect(readListIcon(value)).toEqual(expected);
});
