// @vitest-environment node
// The Apple Notes exporter's naming rules, run in bash from the shipped script itself.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

const SCRIPT = fileURLToPath(
  new URL("../../../assets/Export-Apple-Notes.command", import.meta.url),
);

function bash(body: string, ...args: string[]): string {
  // "$0" is "bash" here, so the script sees itself sourced; its own arguments follow.
  return execFileSync("bash", ["-c", `source "$1"; shift; ${body}`, "bash", SCRIPT, ...args], {
    encoding: "utf8",
    env: { ...process.env, LC_ALL: "C.UTF-8" },
  });
}

describe("the Apple Notes exporter", () => {
  it.each([
    ["Plan: Q1/Q2 \\ notes", "Plan_ Q1_Q2 _ notes"],
    ["  ..Trip.\n\tlist..  ", "Trip.  list"],
    ["", "Untitled"],
    [" . ", "Untitled"],
    ["x".repeat(130), "x".repeat(120)],
    ["é".repeat(125), "é".repeat(120)],
  ])("names %j %j", (title, name) => {
    expect(bash('safe_name "$1" Untitled', title)).toBe(name);
  });

  it('gives a second note of the same title " (1)" before the extension', () => {
    const dir = mkdtempSync(join(tmpdir(), "exporter-"));
    try {
      expect(bash('unique_path "$1" Recipe md', dir)).toBe(`${dir}/Recipe.md`);
      writeFileSync(join(dir, "Recipe.md"), "");
      expect(bash('unique_path "$1" Recipe md', dir)).toBe(`${dir}/Recipe (1).md`);
      writeFileSync(join(dir, "Recipe (1).md"), "");
      expect(bash('unique_path "$1" Recipe md', dir)).toBe(`${dir}/Recipe (2).md`);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  it("does nothing else when sourced", () => {
    expect(bash("echo sourced")).toBe("sourced\n");
  });
});
