import { describe, expect, it } from "vitest";
import {
  failureText,
  microsoftTodoResultText,
  notesResultText,
  serviceText,
  tickTickResultText,
  todoistResultText,
  uploadText,
  workspaceResultText,
} from "./importTexts";

describe("import texts", () => {
  it("say what each importer brought in", () => {
    expect(workspaceResultText({ lists: 2, statuses: 5, tasks: 40 })).toBe(
      "Imported 2 lists, 5 statuses, 40 tasks.",
    );
    expect(
      tickTickResultText({
        folders: 1,
        lists: 3,
        statuses: 3,
        tasks: 5,
        subtasks: 3,
        completed: 3,
        skippedClosed: 0,
        skippedNoList: 1,
      }),
    ).toBe("Imported 3 lists, 5 tasks (3 completed, +3 subtasks), 3 board columns.");
    expect(
      todoistResultText({
        lists: 3,
        sections: 2,
        tasks: 6,
        subtasks: 1,
        completed: 2,
        skippedArchived: 0,
        skippedNoList: 1,
      }),
    ).toBe("Imported 3 lists, 6 tasks (2 completed, +1 subtasks), 2 sections.");
    expect(
      microsoftTodoResultText({ lists: 1, tasks: 3, subtasks: 2, completed: 2, skippedNoList: 0 }),
    ).toBe("Imported 1 lists, 3 tasks (2 completed, +2 steps).");
  });

  it.each([
    [{ notes: 1, folders: 1, skipped: 0 }, "Imported 1 note across 1 folder."],
    [{ notes: 3, folders: 0, skipped: 4 }, "Imported 3 notes across 0 folders (4 files skipped)."],
    [{ notes: 0, folders: 2, skipped: 1 }, "Imported 0 notes across 2 folders (1 files skipped)."],
  ])("notes %o", (result, text) => {
    expect(notesResultText(result)).toBe(text);
  });

  it("say why an import failed", () => {
    expect(failureText(new Error("This is not a Todoist backup."), "invalid file")).toBe(
      "Import failed: This is not a Todoist backup.",
    );
    expect(failureText(undefined, "invalid files")).toBe("Import failed: invalid files");
  });

  it("follow a long import: the upload, then the service's count", () => {
    expect(uploadText(512, 2048)).toBe("Uploading… 25%");
    expect(uploadText(2048, 2048)).toBe("Uploaded; the service is reading the file…");
    expect(serviceText({ phase: "checking", done: 0, total: 12000 })).toBe("Checking the file…");
    expect(serviceText({ phase: "writing", done: 4200, total: 12000 })).toBe(
      "Importing… 4,200 of 12,000",
    );
    expect(serviceText({ phase: "done", done: 12000, total: 12000 })).toBeNull();
  });
});
