import { expect, it } from "vitest";
import { commitLabel, committedMessage, planHeading, shutdownNoteBody } from "./ritualText";

it("words the plan", () => {
  expect(planHeading(3, 250)).toBe("Proposed plan · 3 placed · 4.2h free");
  expect(planHeading(0, 0)).toBe("Proposed plan · 0 placed · 0h free");
  expect(commitLabel(4, false)).toBe("Commit plan (4)");
  expect(commitLabel(0, false)).toBe("Commit plan");
  expect(commitLabel(4, true)).toBe("Scheduling…");
  expect(committedMessage(1)).toBe("Plan committed — 1 task scheduled.");
  expect(committedMessage(3)).toBe("Plan committed — 3 tasks scheduled.");
});

it("sends only the shutdown fields that hold something", () => {
  expect(shutdownNoteBody("  A win  ", " ")).toEqual({ journal: "A win" });
  expect(shutdownNoteBody("", "")).toEqual({});
});
