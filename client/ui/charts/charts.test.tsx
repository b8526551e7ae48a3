import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { Ring, Sparkline } from ".";

describe("charts", () => {
  it("a sparkline draws its line, its area and one dot on the last point, in its colour", () => {
    const { container } = render(
      <Sparkline points={[0, 50, 100]} color="var(--color-warning)" label="Trend" />,
    );
    const frame = screen.getByRole("img", { name: "Trend" });
    expect(frame.style.color).toBe("var(--color-warning)");
    const dots = container.querySelectorAll("circle.ui-spark__dot");
    expect(dots).toHaveLength(1);
    // 68 × 20 with 2.5 px inside: the last point (100) sits at the top right.
    expect(Number(dots[0].getAttribute("cx"))).toBeCloseTo(65.5);
    expect(Number(dots[0].getAttribute("cy"))).toBeCloseTo(2.5);
    expect(container.querySelector(".recharts-area-curve")).not.toBeNull();
  });

  it("a ring shows its share and its middle", () => {
    const { container } = render(
      <Ring value={40} color="#16a34a" label="Overall progress 40%">
        <strong>40%</strong>
      </Ring>,
    );
    expect(screen.getByRole("img", { name: "Overall progress 40%" })).toHaveTextContent("40%");
    expect(container.querySelectorAll(".recharts-pie-sector")).toHaveLength(2);
  });
});
