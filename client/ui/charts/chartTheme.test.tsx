import { act, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { readChartTheme, useChartTheme } from "./chartTheme";

function Swatch() {
  const theme = useChartTheme();
  return <span data-testid="swatch">{theme.accent}</span>;
}

afterEach(() => {
  document.documentElement.removeAttribute("style");
  document.documentElement.removeAttribute("data-theme");
});

describe("chart theme", () => {
  it("reads the tokens, and the light palette where a token is missing", () => {
    const root = document.createElement("div");
    root.style.setProperty("--accent", "#0f766e");
    const theme = readChartTheme(root);
    expect(theme.accent).toBe("#0f766e");
    expect(theme.grid).toBe("#e6e6ea");
  });

  it("follows a change of theme", () => {
    render(<Swatch />);
    expect(screen.getByTestId("swatch")).toHaveTextContent("#4f46e5");
    act(() => {
      document.documentElement.style.setProperty("--accent", "#a78bfa");
      document.documentElement.setAttribute("data-theme", "dark");
    });
    return vi.waitFor(() => expect(screen.getByTestId("swatch")).toHaveTextContent("#a78bfa"));
  });
});
