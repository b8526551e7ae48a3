import { Folder, Rocket } from "lucide-react";
import { expect, test } from "vitest";
import { readListIcon } from "./ListGlyph";

test.each([
  [null, null],
  ["", null],
  ["emoji:🚀", { kind: "emoji", emoji: "🚀" }],
  ["emoji:", null],
  ["📋", { kind: "emoji", emoji: "📋" }],
  ["pack:lucide:rocket", { kind: "glyph", icon: Rocket }],
  ["pack:lucide:folder", { kind: "glyph", icon: Folder }],
  ["pack:lucide:unicorn", null],
  ["pack:lucide:toString", null],
  ["plain words", null],
])("%j", (value, expected) => {
  expect(readListIcon(value)).toEqual(expected);
});
