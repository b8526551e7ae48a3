import { homeDestination } from "./homeRedirect";

describe("homeDestination", () => {
  test.each([
    [
      "defaults to the dashboard",
      { homeView: "", resumeLastView: true, lastLocation: null },
      "/dashboard",
    ],
    [
      "uses the home view",
      { homeView: "/calendar", resumeLastView: true, lastLocation: null },
      "/calendar",
    ],
    [
      "resumes the last location",
      {
        homeView: "/calendar",
        resumeLastView: true,
        lastLocation: "/lists/abc?view=board&task=xyz",
      },
      "/lists/abc?view=board&task=xyz",
    ],
    [
      "ignores the last location when resuming is off",
      { homeView: "/notes", resumeLastView: false, lastLocation: "/lists/abc" },
      "/notes",
    ],
    ["never the index", { homeView: "/", resumeLastView: false, lastLocation: null }, "/dashboard"],
    [
      "never the index with a query",
      { homeView: "/?x=1", resumeLastView: false, lastLocation: null },
      "/dashboard",
    ],
    [
      "a last location of the index",
      { homeView: "/notes", resumeLastView: true, lastLocation: "/" },
      "/dashboard",
    ],
    [
      "a missing home view",
      { homeView: undefined, resumeLastView: false, lastLocation: null },
      "/dashboard",
    ],
  ])("%s", (_name, inputs, expected) => {
    expect(homeDestination(inputs)).toBe(expected);
  });
});
