import { act, render } from "@testing-library/react";
import { MemoryRouter, useLocation, useNavigate, useNavigationType } from "react-router";
import { describe, expect, it } from "vitest";
import { readBoolParam, readTextParam, withParam } from "./queryParams";
import { useBoolParam, useQueryParam } from "./useQueryParam";

const SORTS = ["manual", "modified-desc", "priority-desc"] as const;
type Sort = (typeof SORTS)[number];

describe("readTextParam", () => {
  it.each([
    ["", undefined, "manual"],
    ["?sort=priority-desc", undefined, "priority-desc"],
    ["?sort=anything", undefined, "anything"],
    ["?sort=anything", SORTS, "manual"],
    ["?sort=modified-desc", SORTS, "modified-desc"],
    ["?sort=", SORTS, "manual"],
    ["?other=1", SORTS, "manual"],
  ])("%s with %s reads %s", (search, allowed, expected) => {
    expect(readTextParam(search, "sort", "manual", allowed)).toBe(expected);
  });
});

describe("readBoolParam", () => {
  it.each([
    ["", false, false],
    ["", true, true],
    ["?completed=1", false, true],
    ["?completed=0", true, false],
    ["?completed=true", false, false],
    ["?completed=yes", true, true],
  ])("%s over default %s reads %s", (search, fallback, expected) => {
    expect(readBoolParam(search, "completed", fallback)).toBe(expected);
  });
});

describe("withParam", () => {
  it.each([
    ["", "sort", "modified-desc", "?sort=modified-desc"],
    ["?sort=modified-desc", "sort", null, ""],
    ["?task=t1&sort=manual", "sort", null, "?task=t1"],
    ["?task=t1", "sort", "priority-desc", "?task=t1&sort=priority-desc"],
    ["?sort=a&task=t1", "sort", "b", "?sort=b&task=t1"],
    ["?q=a+b", "completed", "1", "?q=a+b&completed=1"],
    ["", "sort", null, ""],
  ])("%s, %s = %s gives %s", (search, name, value, expected) => {
    expect(withParam(search, name, value)).toBe(expected);
  });
});

interface Seen {
  search: string;
  type: string;
  sort: Sort;
  completed: boolean;
  setSort: (value: Sort) => void;
  setCompleted: (value: boolean) => void;
  back: () => void;
}

function mount(path: string): Seen {
  const seen = {} as Seen;
  function Probe() {
    const location = useLocation();
    const navigate = useNavigate();
    seen.search = location.search;
    seen.type = useNavigationType();
    [seen.sort, seen.setSort] = useQueryParam<Sort>("sort", "manual", SORTS);
    [seen.completed, seen.setCompleted] = useBoolParam("completed", false);
    seen.back = () => void navigate(-1);
    return null;
  }
  render(
    <MemoryRouter initialEntries={["/dashboard", path]} initialIndex={1}>
      <Probe />
    </MemoryRouter>,
  );
  return seen;
}

describe("useQueryParam and useBoolParam", () => {
  it("read the address over their defaults", () => {
    const seen = mount("/filter/today?sort=priority-desc&completed=1");
    expect(seen.sort).toBe("priority-desc");
    expect(seen.completed).toBe(true);
  });

  it("read a disallowed value as the default", () => {
    const seen = mount("/filter/today?sort=sideways");
    expect(seen.sort).toBe("manual");
  });

  it("set a value, and remove it again when set to the default", () => {
    const seen = mount("/filter/today");
    act(() => seen.setSort("modified-desc"));
    expect(seen.search).toBe("?sort=modified-desc");
    act(() => seen.setSort("manual"));
    expect(seen.search).toBe("");
    act(() => seen.setCompleted(true));
    expect(seen.search).toBe("?completed=1");
    act(() => seen.setCompleted(false));
    expect(seen.search).toBe("");
  });

  it("keep two changes made one right after the other", () => {
    const seen = mount("/filter/today?task=t1");
    act(() => {
      seen.setSort("priority-desc");
      seen.setCompleted(true);
    });
    expect(new URLSearchParams(seen.search).get("task")).toBe("t1");
    expect(seen.sort).toBe("priority-desc");
    expect(seen.completed).toBe(true);
    act(() => {
      seen.setCompleted(false);
      seen.setSort("manual");
    });
    expect(seen.search).toBe("?task=t1");
  });

  it("replace the history entry instead of adding one", () => {
    const seen = mount("/filter/today");
    act(() => seen.setSort("modified-desc"));
    act(() => seen.setCompleted(true));
    expect(seen.type).toBe("REPLACE");
    act(() => seen.back());
    // Back leaves the filter page: the toggles made no entries of their own.
    expect(seen.search).toBe("");
    expect(seen.type).toBe("POP");
  });

  it("write nothing for a disallowed value but the default's removal", () => {
    const seen = mount("/filter/today?sort=priority-desc");
    act(() => seen.setSort("nonsense" as Sort));
    expect(seen.search).toBe("");
  });
});
