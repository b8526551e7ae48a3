import { describe, expect, it } from "vitest";
import { attachmentFilesFrom, declaredType, isAllowedAttachment } from "./attachmentFiles";
import { thumbnailPlan } from "./thumbnail";
import { tileAspect, tileKind } from "./tiles";

/** A transfer as pastes and drops deliver it: a file list and an item list. */
function transfer(files: File[], itemFiles: (File | null)[] = [], strings = 0) {
  const items = [
    ...itemFiles.map((file) => ({ kind: "file", getAsFile: () => file })),
    ...Array.from({ length: strings }, () => ({ kind: "string", getAsFile: () => null })),
  ];
  return { files, items } as unknown as DataTransfer;
}

describe("allowed attachments", () => {
  it.each([
    ["image/png", "shot.png", true],
    ["image/heic", "IMG_0001.HEIC", true],
    ["application/pdf", "a.pdf", true],
    ["application/x-zip-compressed", "a.zip", true],
    ["", "BACKUP.ZIP", true],
    ["application/octet-stream", "Report.Pdf", true],
    ["text/plain", "notes.txt", false],
    ["", "", false],
    ["application/vnd.openxmlformats-officedocument.wordprocessingml.document", "a.docx", false],
  ])("%s %s → %s", (type, name, allowed) => {
    expect(isAllowedAttachment({ type, name })).toBe(allowed);
  });

  it("an archive or document without a type is declared by its name", () => {
    expect(declaredType({ type: "", name: "BACKUP.ZIP" })).toBe("application/zip");
    expect(declaredType({ type: "", name: "r.pdf" })).toBe("application/pdf");
    expect(declaredType({ type: "image/gif", name: "a.gif" })).toBe("image/gif");
  });
});

describe("files from a paste or drop", () => {
  const image = new File(["png"], "image.png", { type: "image/png" });
  const text = new File(["t"], "notes.txt", { type: "text/plain" });

  it("a clipboard image present as a file and as an item is staged once", () => {
    expect(attachmentFilesFrom(transfer([image], [image], 1))).toEqual([image]);
  });

  it("images delivered only as items are found; other kinds and strings are left", () => {
    const zip = new File(["PK"], "ARCHIVE.ZIP", { type: "" });
    expect(attachmentFilesFrom(transfer([text], [image, zip, null], 2))).toEqual([image, zip]);
    expect(attachmentFilesFrom(transfer([text], [], 1))).toEqual([]);
    expect(attachmentFilesFrom(null)).toEqual([]);
  });
});

describe("previews", () => {
  it.each([
    // [width, height, type, preview size or "none", or null when nothing is sent]
    [4000, 1000, "image/jpeg", [320, 80]],
    [1000, 4000, "image/png", [80, 320]],
    [1000, 1000, "image/gif", "none"],
    [100, 80, "image/png", "none"],
    [320, 200, "image/png", "none"],
    [321, 1, "image/webp", [320, 1]],
    [0, 50, "image/png", null],
  ] as const)("%i × %i %s", (width, height, type, expected) => {
    const plan = thumbnailPlan(width, height, type);
    if (expected === null) {
      expect(plan).toBeNull();
      return;
    }
    expect(plan?.width).toBe(width);
    expect(plan?.height).toBe(height);
    expect(plan?.thumb ? [plan.thumb.width, plan.thumb.height] : "none").toEqual(expected);
  });

  it("a tile keeps the image's shape between 0.45 and 2.2", () => {
    expect(tileAspect(10, 1000)).toBe(0.45);
    expect(tileAspect(4000, 1000)).toBe(2.2);
    expect(tileAspect(400, 300)).toBeCloseTo(4 / 3);
    expect(tileAspect(null, null)).toBe(1);
  });

  it("files that are not images show a glyph of their kind", () => {
    expect(tileKind({ mimeType: "application/pdf", filename: "a.pdf" })).toBe("pdf");
    expect(tileKind({ mimeType: "application/zip", filename: "a.zip" })).toBe("zip");
    expect(tileKind({ mimeType: "image/svg+xml", filename: "a.svg" })).toBe("image");
    expect(tileKind({ mimeType: "application/octet-stream", filename: "x" })).toBe("file");
  });
});
