import { act, render, screen } from "@testing-library/react";
import { useRef, type RefObject } from "react";
import { MemoryRouter, useNavigate, type NavigateFunction } from "react-router";
import { KeepAliveRoutes } from "./KeepAliveRoutes";

const mounts = new Map<string, number>();

// Each routed view counts its builds under the path it was built for.
vi.mock("./viewModules", async () => {
  const { useLocation: useLoc } = await import("react-router");
  const { useState: useLocalState } = await import("react");
  function CountingView() {
    const { pathname, search } = useLoc();
    const [builtFor] = useLocalState(() => {
      mounts.set(pathname, (mounts.get(pathname) ?? 0) + 1);
      return pathname;
    });
    return <p data-testid={`view-${builtFor}`}>{`${pathname}${search}`}</p>;
  }
  const views = new Proxy({}, { get: () => CountingView });
  return { VIEW_COMPONENTS: views };
});

let navigate: NavigateFunction = () => {};

function Driver() {
  navigate = useNavigate();
  return null;
}

function Harness() {
  const scroller = useRef<HTMLElement>(null);
  return (
    <main ref={scroller as RefObject<HTMLElement>}>
      <KeepAliveRoutes scroller={scroller} />
    </main>
  );
}

function go(to: string) {
  act(() => {
    void navigate(to);
  });
}

beforeEach(() => mounts.clear());

describe("KeepAliveRoutes", () => {
  function mount(start: string) {
    render(
      <MemoryRouter initialEntries={[start]}>
        <Driver />
        <Harness />
      </MemoryRouter>,
    );
  }

  test("keeps the three most recent keyed views built and rebuilds the fourth one back", () => {
    mount("/lists/a");
    go("/lists/b");
    go("/lists/c");
    go("/lists/d");
    expect(screen.queryByTestId("view-/lists/a")).toBeNull();
    expect(document.querySelectorAll("[data-view-key]")).toHaveLength(3);
    go("/lists/a");
    expect(mounts.get("/lists/a")).toBe(2);
    expect(mounts.get("/lists/c")).toBe(1);
    expect(mounts.get("/lists/d")).toBe(1);
  });

  test("only the active view is shown; hidden ones keep their own address", () => {
    mount("/lists/a?view=board");
    go("/calendar");
    const list = screen.getByTestId("view-/lists/a");
    expect(list).toHaveTextContent("/lists/a?view=board");
    expect(list.closest("[data-view-key]")).toHaveAttribute("hidden");
    expect(screen.getByTestId("view-/calendar").closest("[data-view-key]")).not.toHaveAttribute(
      "hidden",
    );
    go("/lists/a?view=list");
    expect(screen.getByTestId("view-/lists/a")).toHaveTextContent("/lists/a?view=list");
    expect(mounts.get("/lists/a")).toBe(1);
  });

  test("views without a key are drawn live and discarded when left", () => {
    mount("/dashboard");
    go("/search");
    expect(screen.getByTestId("view-/search")).toBeVisible();
    go("/notes");
    expect(screen.queryByTestId("view-/search")).toBeNull();
    go("/search");
    expect(mounts.get("/search")).toBe(2);
    expect(mounts.get("/dashboard")).toBe(1);
  });
});
