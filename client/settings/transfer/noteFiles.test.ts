import { strToU8, zipSync } from "fflate";
import { describe, expect, it } from "vitest";
import { noteFilesFrom, pathInFolder, type ChosenFile } from "./noteFiles";

function chosen(name: string, content: string | Uint8Array, relative = ""): ChosenFile {
  const bytes = typeof content === "string" ? strToU8(content) : content;
  return {
    name,
    webkitRelativePath: relative,
    text: () => Promise.resolve(new TextDecoder().decode(bytes)),
    arrayBuffer: () => Promise.resolve(new Uint8Array(bytes).buffer as ArrayBuffer),
  };
}

describe("the files of a notes import", () => {
  it("takes paths within the chosen folder, hidden folders included", () => {
    expect(pathInFolder(chosen("a.md", "", "Vault/Projects/a.md"))).toBe("Projects/a.md");
    expect(pathInFolder(chosen("app.json", "", "Vault/.obsidian/app.json"))).toBe(
      ".obsidian/app.json",
    );
    expect(pathInFolder(chosen("loose.md", ""))).toBe("loose.md");
  });

  it("expands archives, reads notes' text and sends pictures without their bytes", async () => {
    const archive = zipSync({ "Notes/": new Uint8Array(), "Notes/One.md": strToU8("one") });
    const read: number[] = [];
    const files = await noteFilesFrom(
      [
        chosen("Export.ZIP", archive),
        chosen("Plan.md", "# Plan", "Vault/Plan.md"),
        chosen("photo.png", new Uint8Array([0x89, 0x50, 0x4e, 0x47]), "Vault/img/photo.png"),
      ],
      (done) => read.push(done),
    );
    expect(files).toEqual([
      { path: "Notes/One.md", content: "one" },
      { path: "Plan.md", content: "# Plan" },
      { path: "img/photo.png", content: "" },
    ]);
    expect(read).toEqual([1, 2, 3]);
  });

  it("fails on a file that calls itself an archive but is none", async () => {
    await expect(noteFilesFrom([chosen("broken.zip", "nope")])).rejects.toThrow(
      "Not a valid .zip file",
    );
  });
});
