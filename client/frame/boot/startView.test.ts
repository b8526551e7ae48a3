import { describe, expect, it } from "vitest";
import { startingPathname } from "./startView";

describe("the screen a start lands on", () => {
  it.each([
    ["a routed address is itself", "/calendar", "/lists/a?task=t", "/calendar"],
    ["the host's index resumes the last location", "/index.html", "/lists/a?task=t", "/lists/a"],
    ["the browser's index too", "/", "/filter/today", "/filter/today"],
    ["with no last location, the home view", "/index.html", null, "/dashboard"],
  ])("%s", (_, pathname, lastLocation, expected) => {
    expect(startingPathname({ pathname, homeView: null, resumeLastView: true, lastLocation })).toBe(
      expected,
    );
  });

  it("follows the home view when resuming is off", () => {
    expect(
      startingPathname({
        pathname: "/index.html",
        homeView: "/notes",
        resumeLastView: false,
        lastLocation: "/lists/a",
      }),
    ).toBe("/notes");
  });
});
