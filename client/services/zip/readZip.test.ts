import { zipSync, strToU8 } from "fflate";
import { describe, expect, it } from "vitest";
import { readZip } from "./readZip";

describe("readZip", () => {
  it("reads every file with its path and UTF-8 text, leaving folders out", () => {
    const bytes = zipSync({
      "Work/": new Uint8Array(),
      "Work/Plan.md": strToU8("# Plan\nünïcode ✓"),
      "Ideas.md": strToU8(""),
      "__MACOSX/._Ideas.md": strToU8("x"),
    });
    expect(readZip(bytes)).toEqual([
      { path: "Work/Plan.md", content: "# Plan\nünïcode ✓" },
      { path: "Ideas.md", content: "" },
    ]);
  });

  it("refuses bytes that are not an archive", () => {
    expect(() => readZip(strToU8("not a zip"))).toThrow();
  });
});
