import { expect, it } from "vitest";
import { applyLabel, appliedMessage, moreText, suggestionCount } from "./organizeText";

const tag = { kind: "tag" as const, tag: "@phone", listName: null };
const group = { kind: "group" as const, tag: null, listName: "Garden" };

it("words the buttons and the toasts, singular and plural", () => {
  expect(applyLabel(tag)).toBe("Add @phone");
  expect(applyLabel(group)).toBe('Create "Garden"');
  expect(appliedMessage(tag, { applied: 1 })).toBe("Tagged 1 task @phone");
  expect(appliedMessage(tag, { applied: 3 })).toBe("Tagged 3 tasks @phone");
  expect(appliedMessage(group, { applied: 1, listId: "l" })).toBe('Filed 1 task into "Garden"');
  expect(appliedMessage(group, { applied: 10, listId: "l" })).toBe('Filed 10 tasks into "Garden"');
  expect(suggestionCount(1)).toBe("1 suggestion");
  expect(suggestionCount(2)).toBe("2 suggestions");
});

it("counts the tasks beyond the preview", () => {
  const preview = (n: number) =>
    Array.from({ length: n }, (_, i) => ({ id: `t${i}`, title: "", listName: null }));
  const ids = (n: number) => Array.from({ length: n }, (_, i) => `t${i}`);
  expect(moreText({ taskIds: ids(12), tasks: preview(5) })).toBe("+7 more");
  expect(moreText({ taskIds: ids(5), tasks: preview(5) })).toBeNull();
});
