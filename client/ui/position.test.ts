import { computePosition, type Placement } from "./position";

const viewport = { width: 1000, height: 800 };
const size = { width: 200, height: 100 };
const anchorAt = (top: number, left: number) => ({ top, left, width: 80, height: 30 });

describe("computePosition", () => {
  it.each<
    [
      string,
      ReturnType<typeof anchorAt>,
      Placement,
      { top: number; left: number; placement: Placement },
    ]
  >([
    [
      "below, start-aligned",
      anchorAt(100, 100),
      "bottom-start",
      { top: 136, left: 100, placement: "bottom-start" },
    ],
    [
      "below, end-aligned",
      anchorAt(100, 400),
      "bottom-end",
      { top: 136, left: 280, placement: "bottom-end" },
    ],
    ["above, centred", anchorAt(300, 400), "top", { top: 194, left: 340, placement: "top" }],
    [
      "flipped up when there is no room below",
      anchorAt(740, 100),
      "bottom-start",
      { top: 634, left: 100, placement: "top-start" },
    ],
    [
      "flipped down when there is no room above",
      anchorAt(20, 100),
      "top-start",
      { top: 56, left: 100, placement: "bottom-start" },
    ],
    [
      "kept inside the right edge",
      anchorAt(100, 950),
      "bottom-start",
      { top: 136, left: 792, placement: "bottom-start" },
    ],
    [
      "kept inside the left edge",
      anchorAt(100, 0),
      "bottom-end",
      { top: 136, left: 8, placement: "bottom-end" },
    ],
    [
      "to the right, start-aligned",
      anchorAt(100, 100),
      "right-start",
      { top: 100, left: 186, placement: "right-start" },
    ],
    [
      "flipped left when there is no room right",
      anchorAt(100, 880),
      "right",
      { top: 65, left: 674, placement: "left" },
    ],
  ])("places %s", (_name, anchor, placement, expected) => {
    expect(computePosition(anchor, size, placement, viewport)).toEqual(expected);
  });

  it("stays on the preferred side when neither side has room, and keeps the margin", () => {
    const tall = { width: 200, height: 790 };
    const pos = computePosition(anchorAt(400, 100), tall, "bottom-start", viewport);
    expect(pos.top).toBe(8);
  });
});
