import { describe, expect, it } from "vitest";
import { mergeNote, mergeText } from "./merge3";

const base = "Alpha\n\nBeta\n\nGamma";

describe("mergeText", () => {
  it.each([
    ["only mine changed", "Alpha A\n\nBeta\n\nGamma", base, "Alpha A\n\nBeta\n\nGamma", false],
    ["only theirs changed", base, "Alpha\n\nBeta\n\nGamma B", "Alpha\n\nBeta\n\nGamma B", false],
    [
      "different paragraphs",
      "Alpha A\n\nBeta\n\nGamma",
      "Alpha\n\nBeta\n\nGamma B",
      "Alpha A\n\nBeta\n\nGamma B",
      false,
    ],
    [
      "the same change on both",
      "Alpha X\n\nBeta\n\nGamma",
      "Alpha X\n\nBeta\n\nGamma",
      "Alpha X\n\nBeta\n\nGamma",
      false,
    ],
    [
      "the same line, differently: mine stays there, theirs elsewhere",
      "Alpha\n\nBeta mine\n\nGamma",
      "Alpha theirs\n\nBeta theirs\n\nGamma",
      "Alpha theirs\n\nBeta mine\n\nGamma",
      true,
    ],
  ])("%s", (_name, mine, theirs, text, conflict) => {
    expect(mergeText(base, mine, theirs)).toEqual({ text, conflict });
  });
});

describe("mergeNote", () => {
  it("takes a field changed on one side and keeps mine where both changed", () => {
    const fields = { title: "T", folder: "", content: "x", contextTags: ["a"] };
    const merged = mergeNote(
      fields,
      { ...fields, title: "Mine", contextTags: ["a", "b"] },
      { ...fields, title: "Theirs", folder: "Work" },
    );
    expect(merged.fields).toEqual({
      title: "Mine",
      folder: "Work",
      content: "x",
      contextTags: ["a", "b"],
    });
    expect(merged.conflict).toBe(false);
  });
});
