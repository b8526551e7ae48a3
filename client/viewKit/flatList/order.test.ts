import { describe, expect, it } from "vitest";
import { inOrder, moveId } from "./order";

describe("moveId", () => {
  it.each([
    [["a", "b", "c", "d"], "a", "c", ["b", "c", "a", "d"]],
    [["a", "b", "c", "d"], "d", "a", ["d", "a", "b", "c"]],
    [["a", "b", "c", "d"], "b", "c", ["a", "c", "b", "d"]],
    [["a", "b", "c", "d"], "c", "b", ["a", "c", "b", "d"]],
    [["a", "b", "c"], "b", "b", ["a", "b", "c"]],
    [["a", "b", "c"], "x", "b", ["a", "b", "c"]],
    [["a", "b", "c"], "a", "x", ["a", "b", "c"]],
  ])("%j: %s onto %s gives %j", (ids, id, to, expected) => {
    expect(moveId(ids, id, to)).toEqual(expected);
  });

  it("leaves its input alone", () => {
    const ids = ["a", "b"];
    moveId(ids, "a", "b");
    expect(ids).toEqual(["a", "b"]);
  });
});

describe("inOrder", () => {
  const tasks = ["a", "b", "c", "d"].map((id) => ({ id }));
  it.each([
    [
      ["d", "c", "b", "a"],
      ["d", "c", "b", "a"],
    ],
    [
      ["c", "a"],
      ["c", "a", "b", "d"],
    ],
    [
      ["x", "b", "a"],
      ["b", "a", "c", "d"],
    ],
    [[], ["a", "b", "c", "d"]],
  ])("%j lays out %j", (ids, expected) => {
    expect(inOrder(tasks, ids).map((t) => t.id)).toEqual(expected);
  });
});
