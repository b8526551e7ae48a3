import { fireEvent, render, screen } from "@testing-library/react";
import { expect, it, vi } from "vitest";
import { SortMenu } from "./SortMenu";

it("offers every mode, ticks the current one and reports a choice", () => {
  const onChange = vi.fn();
  render(<SortMenu value="manual" onChange={onChange} />);
  const button = screen.getByRole("button", { name: "Sort tasks" });
  expect(button).toHaveTextContent("Manual order");
  fireEvent.click(button);
  const menu = screen.getByRole("menu", { name: "Sort tasks" });
  const items = [...menu.querySelectorAll("[role^=menuitem]")];
  expect(items.map((i) => i.textContent)).toEqual([
    "Last modified (newest)",
    "Last modified (oldest)",
    "Date created (newest)",
    "Date created (oldest)",
    "Manual order",
    "Priority (high → low)",
    "Priority (low → high)",
    "Time estimate ↑",
    "Time estimate ↓",
  ]);
  expect(
    items.filter((i) => i.getAttribute("aria-checked") === "true").map((i) => i.textContent),
  ).toEqual(["Manual order"]);
  fireEvent.click(items[5]);
  expect(onChange).toHaveBeenCalledWith("priority-desc");
});
