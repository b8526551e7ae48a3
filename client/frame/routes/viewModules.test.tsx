import { act, render, screen } from "@testing-library/react";
import { Suspense } from "react";
import { describe, expect, it, vi } from "vitest";
import { preloadViewFor, VIEW_COMPONENTS } from "./viewModules";

vi.mock("../../views/ListPage", () => ({ default: () => <p>list view</p> }));
vi.mock("../../search/SearchPage", () => ({ default: () => <p>search view</p> }));
vi.mock("../../planning/DashboardPage", () => ({ default: () => <p>dashboard view</p> }));

async function settle(): Promise<void> {
  await vi.dynamicImportSettled();
  await act(async () => {});
}

function draw(view: keyof typeof VIEW_COMPONENTS) {
  const View = VIEW_COMPONENTS[view];
  return render(
    <Suspense fallback={<p>loading</p>}>
      <View />
    </Suspense>,
  );
}

describe("routed view modules", () => {
  it.each([
    ["a prewarmed view", "/lists/abc", "list" as const, "list view"],
    ["a view loaded on use", "/search", "search" as const, "search view"],
  ])("%s loaded ahead of its route draws at once", async (_case, path, view, text) => {
    preloadViewFor(path);
    await settle();
    draw(view);
    expect(screen.queryByText("loading")).toBeNull();
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("a view not loaded yet shows the fallback until its module arrives", async () => {
    draw("dashboard");
    expect(screen.getByText("loading")).toBeTruthy();
    expect(await screen.findByText("dashboard view")).toBeTruthy();
  });
});
