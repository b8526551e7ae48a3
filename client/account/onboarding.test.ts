import { ONBOARDING_KEY, readOnboardingRecords, startOnboarding } from "./onboarding";

vi.mock("../services/settings", async (original) => {
  const actual = await original<typeof import("../services/settings")>();
  return { ...actual, pushServerPref: vi.fn() };
});

const { pushServerPref, hydrateServerPrefs, resetServerPrefs } =
  await import("../services/settings");
const { api } = await import("../protocol");

beforeEach(() => {
  localStorage.clear();
  resetServerPrefs();
  vi.mocked(pushServerPref).mockClear();
});

describe("startOnboarding", () => {
  test("records a fresh onboarding for the user", () => {
    startOnboarding("u1", 1234);
    expect(readOnboardingRecords()).toEqual({
      u1: { startedAt: 1234, welcomed: false, dismissed: false, steps: {} },
    });
  });

  test("never replaces an existing record, and keeps other users' records", () => {
    localStorage.setItem(
      ONBOARDING_KEY,
      JSON.stringify({
        u1: { startedAt: 1, welcomed: true, dismissed: false, steps: { kanban: true } },
      }),
    );
    startOnboarding("u1", 99);
    startOnboarding("u2", 100);
    const records = readOnboardingRecords();
    expect(records.u1).toEqual({
      startedAt: 1,
      welcomed: true,
      dismissed: false,
      steps: { kanban: true },
    });
    expect(records.u2.startedAt).toBe(100);
  });

  test("mirrors the records to the service once preferences are hydrated", async () => {
    vi.spyOn(api, "preferences").mockResolvedValue({});
    startOnboarding("u3", 5);
    expect(pushServerPref).not.toHaveBeenCalled();
    await hydrateServerPrefs();
    expect(pushServerPref).toHaveBeenCalledWith(ONBOARDING_KEY, {
      u3: { startedAt: 5, welcomed: false, dismissed: false, steps: {} },
    });
  });
});
