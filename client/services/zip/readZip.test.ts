import { strToU8, zipSync } from "fflate";
import { describe, expect, it } from "vitest";
import { NOT_A_ZIP_MESSAGE, readZip, unzipNotes } from "./readZip";

/** A ZIP by hand: stored entries (method 0, or another method's number) and an optional comment. */
function handMade(
  entries: { name: string; text: string; method?: number }[],
  comment = "",
): Uint8Array {
  const encoder = new TextEncoder();
  const locals: number[] = [];
  const central: number[] = [];
  const u16 = (out: number[], v: number) => out.push(v & 255, (v >> 8) & 255);
  const u32 = (out: number[], v: number) =>
    out.push(v & 255, (v >> 8) & 255, (v >> 16) & 255, v >>> 24);
  for (const entry of entries) {
    const name = encoder.encode(entry.name);
    const data = encoder.encode(entry.text);
    const offset = locals.length;
    u32(locals, 0x04034b50);
    u16(locals, 20);
    u16(locals, 0);
    u16(locals, entry.method ?? 0);
    u32(locals, 0);
    u32(locals, 0);
    u32(locals, data.length);
    u32(locals, data.length);
    u16(locals, name.length);
    u16(locals, 0);
    locals.push(...name, ...data);
    u32(central, 0x02014b50);
    u16(central, 20);
    u16(central, 20);
    u16(central, 0);
    u16(central, entry.method ?? 0);
    u32(central, 0);
    u32(central, 0);
    u32(central, data.length);
    u32(central, data.length);
    u16(central, name.length);
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u16(central, 0);
    u32(central, 0);
    u32(central, offset);
    central.push(...name);
  }
  const end: number[] = [];
  const commentBytes = encoder.encode(comment);
  u32(end, 0x06054b50);
  u16(end, 0);
  u16(end, 0);
  u16(end, entries.length);
  u16(end, entries.length);
  u32(end, central.length);
  u32(end, locals.length);
  u16(end, commentBytes.length);
  return new Uint8Array([...locals, ...central, ...end, ...commentBytes]);
}

describe("unzipNotes", () => {
  it("yields the files of a folder entry and two stored files with their paths", () => {
    const bytes = handMade([
      { name: "Work/", text: "" },
      { name: "Work/Plan.md", text: "# Plan" },
      { name: "Work/Sub/Notes.txt", text: "ünïcode ✓" },
    ]);
    expect(unzipNotes(bytes)).toEqual([
      { path: "Work/Plan.md", content: "# Plan" },
      { path: "Work/Sub/Notes.txt", content: "ünïcode ✓" },
    ]);
  });

  it("finds the end record behind a 100-byte archive comment", () => {
    const bytes = handMade([{ name: "a.md", text: "A" }], "x".repeat(100));
    expect(unzipNotes(bytes)).toEqual([{ path: "a.md", content: "A" }]);
  });

  it("reads deflated entries as fflate and the zip tool write them", () => {
    const bytes = zipSync({ "Notes/Long.md": strToU8("word ".repeat(500)) }, { level: 9 });
    expect(unzipNotes(bytes)).toEqual([{ path: "Notes/Long.md", content: "word ".repeat(500) }]);
  });

  it("leaves out entries of other methods and stops at a damaged record", () => {
    const bytes = handMade([
      { name: "one.md", text: "1" },
      { name: "odd.md", text: "?", method: 12 },
      { name: "two.md", text: "2" },
      { name: "three.md", text: "3" },
    ]);
    expect(unzipNotes(bytes).map((f) => f.path)).toEqual(["one.md", "two.md", "three.md"]);
    // Spoil the third central record's signature: the first two are kept.
    const view = new DataView(bytes.buffer);
    const end = bytes.length - 22;
    let at = view.getUint32(end + 16, true);
    for (let i = 0; i < 2; i++) at += 46 + view.getUint16(at + 28, true);
    bytes[at] = 0;
    expect(unzipNotes(bytes).map((f) => f.path)).toEqual(["one.md"]);
  });

  it("refuses bytes that hold no archive", () => {
    expect(() => unzipNotes(strToU8("not a zip at all, not even close"))).toThrow(
      NOT_A_ZIP_MESSAGE,
    );
    expect(() => unzipNotes(new Uint8Array(3))).toThrow(NOT_A_ZIP_MESSAGE);
  });
});

describe("readZip", () => {
  it("leaves out macOS resource forks", () => {
    const bytes = zipSync({ "Ideas.md": strToU8("x"), "__MACOSX/._Ideas.md": strToU8("y") });
    expect(readZip(bytes)).toEqual([{ path: "Ideas.md", content: "x" }]);
  });
});
