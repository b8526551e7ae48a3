import { describe, expect, it } from "vitest";
import { createRenameRequests } from "./renameRequests";

describe("rename requests from a double-click the document received", () => {
  it.each([
    ["at the same spot soon after", 102, 51, 400, "w"],
    ["a few pixels away", 106, 45, 100, "w"],
    ["too late", 100, 50, 800, null],
    ["too far away", 120, 50, 100, null],
  ])("%s", (_, x, y, after, expected) => {
    let clock = 1000;
    const requests = createRenameRequests(() => clock);
    requests.pressed("w", 100, 50);
    clock += after;
    requests.documentDoubleClick(x, y, clock);
    expect(requests.requested()).toBe(expected);
  });

  it("belongs to one press only, and tells its listeners", () => {
    const requests = createRenameRequests(() => 0);
    let heard = 0;
    requests.subscribe(() => heard++);
    requests.documentDoubleClick(0, 0, 0);
    requests.pressed("w", 0, 0);
    requests.documentDoubleClick(0, 0, 10);
    requests.request(null);
    requests.documentDoubleClick(0, 0, 20);
    expect(requests.requested()).toBeNull();
    expect(heard).toBe(2);
  });
});
