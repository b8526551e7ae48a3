import { MAX_ALIVE, aliveForRender, touchAlive, type AliveEntry } from "./aliveList";

const at = (pathname: string, search = "") => ({ pathname, search, hash: "" });

function visit(paths: string[]): readonly AliveEntry[] {
  return paths.reduce<readonly AliveEntry[]>(
    (list, path) => touchAlive(list, `list:${path}`, at(`/lists/${path}`)),
    [],
  );
}

describe("kept-alive list", () => {
  test("keeps the three most recent views, most recent first", () => {
    expect(MAX_ALIVE).toBe(3);
    const list = visit(["a", "b", "c", "d"]);
    expect(list.map((e) => e.key)).toEqual(["list:d", "list:c", "list:b"]);
  });

  test("returning to a kept view moves it to the front without dropping another", () => {
    const list = visit(["a", "b", "c", "a"]);
    expect(list.map((e) => e.key)).toEqual(["list:a", "list:c", "list:b"]);
  });

  test("a revisit records the new location of the view", () => {
    let list = visit(["a", "b"]);
    list = touchAlive(list, "list:a", at("/lists/a", "?view=board"));
    expect(list[0]).toEqual({ key: "list:a", location: at("/lists/a", "?view=board") });
    expect(list).toHaveLength(2);
  });

  test("an unchanged visit keeps the same list object", () => {
    const list = visit(["a"]);
    expect(touchAlive(list, "list:a", at("/lists/a"))).toBe(list);
  });

  test("the current key is drawn first before the list is updated", () => {
    const list = visit(["a", "b", "c"]);
    const drawn = aliveForRender(list, "dashboard", at("/dashboard"));
    expect(drawn.map((e) => e.key)).toEqual(["dashboard", "list:c", "list:b"]);
    expect(aliveForRender(list, null, at("/search"))).toBe(list);
  });
});
